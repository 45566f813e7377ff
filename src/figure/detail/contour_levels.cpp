// Automatic contour levels: at most `bins` + 1 nice values spanning the data, searched like a
// "max N" tick locator (smallest nice step that needs no more than `bins` intervals, then
// smaller ones until at least one level falls inside the data).
#include <algorithm>
#include <cmath>

#include "figure/detail/contour.h"
#include "figure/normalize.h"

namespace figure::detail {

namespace {

// Multiples allowed for a step, in tenths of a decade and extended one entry beyond each end
// so that the search never runs off the table: 0.1 × (1 ... 8), 1 ... 10, then 15.
constexpr int STEP_MANTISSAS[] = {10, 15, 20, 25, 30, 40, 50, 60, 80,       // × 10^(scale - 2)
                                  10, 15, 20, 25, 30, 40, 50, 60, 80, 100,  // × 10^(scale - 1)
                                  150};
constexpr int STEP_SHIFT[] = {-2, -2, -2, -2, -2, -2, -2, -2, -2, -1,
                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// mantissa × 10^exponent, so that multiples come out as the decimal values themselves.
struct Step {
    double mantissa;
    int exponent;
    double value() const { return multiple(1); }
    double multiple(double k) const {
        const double m = k * mantissa;
        return exponent < 0 ? m / std::pow(10.0, -exponent) : m * std::pow(10.0, exponent);
    }
};

// Floor division and remainder with the remainder taking the sign of the divisor.
std::pair<double, double> floor_divmod(double x, double y) {
    double mod = std::fmod(x, y);
    double div = (x - mod) / y;
    if (mod != 0 && ((y < 0) != (mod < 0))) {
        mod += y;
        div -= 1;
    }
    double floordiv = std::floor(div);
    if (div - floordiv > 0.5)
        floordiv += 1;
    return {floordiv, mod};
}

// Counting whole steps with a tolerance that grows when an offset eats into the precision.
struct EdgeCount {
    double step;
    double offset;
    bool close_to(double ms, double edge) const {
        double tolerance = 1e-10;
        if (offset > 0) {
            const double digits = std::log10(offset / step);
            tolerance = std::min(0.4999, std::max(1e-10, std::pow(10.0, digits - 12)));
        }
        return std::abs(ms - edge) < tolerance;
    }
    // Largest n with n × step <= x.
    double at_most(double x) const {
        const auto [d, m] = floor_divmod(x, step);
        return close_to(m / step, 1) ? d + 1 : d;
    }
    // Smallest n with n × step >= x.
    double at_least(double x) const {
        const auto [d, m] = floor_divmod(x, step);
        return close_to(m / step, 0) ? d : d + 1;
    }
};

std::vector<double> locate(double vmin, double vmax, int bins) {
    std::tie(vmin, vmax) = nonsingular_range(vmin, vmax);
    const double span = vmax - vmin;
    // Data far from zero compared with its span: steps are counted from a power of ten.
    const double mean = (vmin + vmax) / 2;
    double offset = 0;
    if (std::abs(mean) / span >= 100)
        offset = std::copysign(std::pow(10.0, std::floor(std::log10(std::abs(mean)))), mean);
    const int scale = static_cast<int>(std::floor(std::log10(span / bins)));
    const double lo = vmin - offset;
    const double hi = vmax - offset;
    const double raw_step = (hi - lo) / bins;

    const int count = static_cast<int>(std::size(STEP_MANTISSAS));
    int first = count - 1;
    for (int i = 0; i < count; ++i)
        if (Step{double(STEP_MANTISSAS[i]), scale + STEP_SHIFT[i]}.value() >= raw_step) {
            first = i;
            break;
        }
    std::vector<double> ticks;
    for (int i = first; i >= 0; --i) {
        const Step step{double(STEP_MANTISSAS[i]), scale + STEP_SHIFT[i]};
        const double size = step.value();
        const double best = floor_divmod(lo, size).first;
        const double best_vmin = best * size;
        const EdgeCount edge{size, std::abs(offset)};
        const double low = edge.at_most(lo - best_vmin);
        const double high = edge.at_least(hi - best_vmin);
        ticks.clear();
        int inside = 0;
        for (double k = low; k <= high; k += 1) {
            const double t = step.multiple(best + k);
            ticks.push_back(t);
            inside += t >= lo && t <= hi;
        }
        if (inside >= 1)
            break;
    }
    for (double& t : ticks)
        t += offset;
    return ticks;
}

}  // namespace

std::vector<double> auto_levels(double zmin, double zmax, int target_count, LevelUse use) {
    if (!std::isfinite(zmin) || !std::isfinite(zmax))
        return {};
    if (zmin > zmax)
        std::swap(zmin, zmax);
    std::vector<double> levels = locate(zmin, zmax, std::max(target_count, 1) + 1);

    // At most one level at or beyond each end of the data.
    std::size_t begin = 0;
    std::size_t end = levels.size();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] < zmin)
            begin = i;
    for (std::size_t i = levels.size(); i-- > 0;)
        if (levels[i] > zmax)
            end = i + 1;
    if (end - begin >= 3)
        levels = std::vector<double>(levels.begin() + begin, levels.begin() + end);

    if (use == LevelUse::lines) {
        std::erase_if(levels, [&](double level) { return !(level > zmin && level < zmax); });
        if (levels.empty())
            levels.push_back(zmin);
    }
    return levels;
}

}  // namespace figure::detail
