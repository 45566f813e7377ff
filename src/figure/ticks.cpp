/*
 * Chooses tick positions, writes their labels and works out padded view limits, with no state
 * shared between calls. nice_ticks() tries steps from fine to coarse and keeps the first that fits
 * the allowed count. format_ticks() takes equally spaced ticks, removes a common offset, then a
 * power of ten, and only then picks the decimals, because each stage works on what the one before
 * leaves.
 */
#include "figure/ticks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace figure {

namespace {

// Views are kept within this magnitude so that their span stays finite.
constexpr double LIMIT = 1e307;

// A step written as mantissa × 10^exponent with an integer mantissa, so that tick values can
// be computed as k·mantissa / 10^-exponent, exact to the last decimal.
struct Step {
    double mantissa;
    int exponent;
    double value() const { return mantissa * std::pow(10.0, exponent); }
    // Dividing by a whole power of ten avoids the error of a rounded step: 3 / 10 gives 0.3,
    // whereas 3 × 0.1 gives 0.30000000000000004.
    double tick(double k) const {
        const double m = k * mantissa;
        return exponent < 0 ? m / std::pow(10.0, -exponent) : m * std::pow(10.0, exponent);
    }
};

// Candidates in increasing order around 10^e: 1, 2, 2.5, 5 (× 10^e).
Step candidate(int e, int i) {
    switch (i) {
        case 0:
            return {1, e};
        case 1:
            return {2, e};
        case 2:
            // 2.5 × 10^e written as 25 × 10^(e - 1), to keep the mantissa an integer.
            return {25, e - 1};
        default:
            return {5, e};
    }
}

std::string superscript(int n) {
    static const char* digits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string out = n < 0 ? "⁻" : "";
    const std::string plain = std::to_string(std::abs(n));
    for (char c : plain)
        out += digits[c - '0'];
    return out;
}

QString power_of_ten(int e) {
    return QString::fromStdString("×10" + superscript(e));
}

QString signed_number(double v, int decimals) {
    QString text = QString::number(std::abs(v), 'f', decimals);
    // The sign is decided on the rounded text: -0.004 at two decimals reads 0.00 and gets no
    // minus.
    const bool zero = text.toDouble() == 0;
    if (v < 0 && !zero)
        text.prepend(QChar(0x2212));
    return text;
}

// Fewest decimals that write `step` exactly (up to 15).
int decimals_for(double step) {
    step = std::abs(step);
    if (step == 0 || !std::isfinite(step))
        return 0;
    for (int d = 0; d < 15; ++d) {
        const double scaled = step * std::pow(10.0, d);
        // The tolerance is relative because scaling leaves rounding errors. A step of 0.25 gives
        // 0.25, 2.5, then 25, so it needs 2 decimals.
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled)
            return d;
    }
    return 15;
}

}  // namespace

std::vector<double> nice_ticks(Interval view, int max_ticks) {
    double lo = std::min(view.lo, view.hi);
    double hi = std::max(view.lo, view.hi);
    if (!std::isfinite(lo) || !std::isfinite(hi) || max_ticks < 2)
        return {};
    lo = std::clamp(lo, -LIMIT, LIMIT);
    hi = std::clamp(hi, -LIMIT, LIMIT);
    const double span = hi - lo;
    // Rejects an empty view and one so narrow for its magnitude that neighbouring ticks would be
    // close to the resolution of a double.
    if (!(span > 0) || span < std::max(std::abs(lo), std::abs(hi)) * 1e-14)
        return {};
    // Keeps a tick that lies on a limit when rounding puts it just outside.
    const double tolerance = span * 1e-10;
    // The search starts a decade below the rough step. For 0 to 10 with 6 ticks, e0 is 0: steps
    // 0.1 to 0.5 give 21 ticks or more, 1 gives 11, and 2 gives the 6 ticks 0 to 10.
    const int e0 = static_cast<int>(std::floor(std::log10(span / max_ticks)));
    for (int e = e0 - 1; e <= e0 + 2; ++e) {
        for (int i = 0; i < 4; ++i) {
            const Step step = candidate(e, i);
            const double size = step.value();
            const double first = std::ceil((lo - tolerance) / size);
            const double last = std::floor((hi + tolerance) / size);
            if (last - first + 1 > max_ticks)
                continue;
            std::vector<double> ticks;
            // k is a double because tick numbers exceed an int when a narrow view lies far from
            // zero.
            for (double k = first; k <= last; k += 1)
                ticks.push_back(step.tick(k));
            return ticks;
        }
    }
    return {lo, hi};
}

TickLabels format_ticks(const std::vector<double>& ticks) {
    TickLabels out;
    if (ticks.empty())
        return out;
    double max_abs = 0;
    for (double t : ticks)
        max_abs = std::max(max_abs, std::abs(t));
    const double step = ticks.size() > 1 ? std::abs(ticks[1] - ticks[0]) : 0;
    const double first = ticks.front();
    const double last = ticks.back();

    // Ticks sharing many leading digits: labels relative to a round common value.
    double offset = 0;
    if (ticks.size() > 1 && std::abs(last - first) < 1e-4 * max_abs) {
        // p is at least ten times the spread, and rounding down leaves remainders that are not
        // negative. Ticks 100000, 100001, 100002 give p = 100 and offset 100000, so the labels are
        // 0, 1, 2 beside +1×10⁵.
        const double p = std::pow(10.0, std::ceil(std::log10(std::abs(last - first))) + 1);
        offset = std::floor(std::min(first, last) / p) * p;
    }
    double rest_max = 0;
    for (double t : ticks)
        rest_max = std::max(rest_max, std::abs(t - offset));

    int exponent = 0;
    if (rest_max > 0) {
        const int order = static_cast<int>(std::floor(std::log10(rest_max)));
        // Plain numbers are kept between these bounds: 250000 is written out, 2500000 becomes 2.5
        // with ×10⁶.
        if (order >= 6 || order <= -5)
            exponent = order;
    }
    const double scale = std::pow(10.0, -exponent);
    // The step sets the decimals for all labels, so 0, 2.5, 5 read 0.0, 2.5, 5.0. Without a step,
    // the largest remainder sets them.
    const int decimals = step > 0 ? decimals_for(step * scale) : decimals_for(rest_max * scale);
    for (double t : ticks)
        out.labels.push_back(signed_number((t - offset) * scale, std::min(decimals, 12)));

    if (offset != 0) {
        const int oe = static_cast<int>(std::floor(std::log10(std::abs(offset))));
        const double mant = offset / std::pow(10.0, oe);
        QString m = QString::number(std::abs(mant), 'g', 12);
        out.corner_text = QString(offset < 0 ? QChar(0x2212) : QChar('+')) + m + power_of_ten(oe);
        // The factor goes before the offset, since a reader multiplies the label first and then
        // adds.
        if (exponent != 0)
            out.corner_text = power_of_ten(exponent) + out.corner_text;
    } else if (exponent != 0) {
        out.corner_text = power_of_ten(exponent);
    }
    return out;
}

Interval padded_limits(double lo, double hi, double margin) {
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return {0, 1};
    if (lo > hi)
        std::swap(lo, hi);
    lo = std::clamp(lo, -LIMIT, LIMIT);
    hi = std::clamp(hi, -LIMIT, LIMIT);
    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    if (hi - lo <= magnitude * 1e-12) {
        // A single value: widen by 5% of it, or to ±0.05 around zero.
        const double c = (lo + hi) / 2;
        if (c == 0 || magnitude < 1e-300) {
            lo = -0.05;
            hi = 0.05;
        } else {
            lo = c - 0.05 * std::abs(c);
            hi = c + 0.05 * std::abs(c);
        }
    }
    // The margin also applies to a widened single value: 5 becomes 4.75 to 5.25, then 4.725 to
    // 5.275 at margin 0.05.
    const double pad = margin * (hi / 2 - lo / 2) * 2;
    return {std::max(lo - pad, -LIMIT), std::min(hi + pad, LIMIT)};
}

QString coordinate_text(double value, double per_pixel) {
    // At 0.02 units a pixel, -log10 is about 1.7, giving 2 decimals; at 5 it is negative and
    // clamps to 0. An unusable per_pixel also leaves 0.
    int decimals = 0;
    if (per_pixel > 0 && std::isfinite(per_pixel))
        decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(per_pixel))), 0, 12);
    QString text = QString::number(std::abs(value), 'f', decimals);
    if (value < 0 && text.toDouble() != 0)
        text.prepend(QChar(0x2212));
    return text;
}

}  // namespace figure
