/*
 * Maps data values linearly onto [0, 1] and back. The constructor first passes its limits through
 * the widening function, so that later divisions have a usable span.
 */
#include "figure/normalize.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace figure {

std::pair<double, double> nonsingular_range(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return {lo, hi};
    const double magnitude = std::max(std::abs(lo), std::abs(hi));
    // The comparison is strict, so two zero limits fall through and are widened. Reversed limits
    // with a real span are returned as they are.
    if (std::abs(hi - lo) > magnitude * 1e-12)
        return {lo, hi};
    const double centre = lo / 2 + hi / 2;
    // Limits 5 and 5 give a half-width of 0.5, hence the range 4.5 to 5.5.
    const double half = centre == 0 ? 0.1 : 0.1 * std::abs(centre);
    return {centre - half, centre + half};
}

Normalize::Normalize(double vmin, double vmax) {
    std::tie(vmin_, vmax_) = nonsingular_range(vmin, vmax);
    widened_ = vmin_ != vmin || vmax_ != vmax;
    centre_ = vmin / 2 + vmax / 2;
}

double Normalize::operator()(double value) const {
    if (!std::isfinite(value) || !std::isfinite(vmin_) || !std::isfinite(vmax_))
        return NAN;
    // Measured from the centre, so that rounding in the widened limits cannot move the centre
    // off 0.5.
    if (widened_)
        return 0.5 + (value - centre_) / (vmax_ - vmin_);
    return (value - vmin_) / (vmax_ - vmin_);
}

double Normalize::inverse(double t) const {
    return vmin_ + t * (vmax_ - vmin_);
}

}  // namespace figure
