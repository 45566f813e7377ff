/*
 * Fits the normalisation's limits to data or to band boundaries, and colours a band by sending its
 * middle value through color().
 */
#include "figure/scalar_mappable.h"

#include <algorithm>
#include <cmath>

namespace figure {

ScalarMappable::ScalarMappable(const Colormap& cmap, Normalize norm) : cmap_(&cmap), norm_(norm) {}

void ScalarMappable::autoscale(std::span<const double> values) {
    double lo = INFINITY;
    double hi = -INFINITY;
    for (double v : values)
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    // With no finite value lo is still +infinity and hi -infinity, so the norm keeps its limits.
    if (lo <= hi)
        autoscale(lo, hi);
}

void ScalarMappable::set_levels(std::vector<double> levels) {
    levels_ = std::move(levels);
    if (!levels_.empty())
        autoscale(levels_.front(), levels_.back());
}

QColor ScalarMappable::band_color(std::size_t band) const {
    // Three levels make bands 0 and 1; band 2 comes back fully transparent.
    if (band + 1 >= levels_.size())
        return QColor(0, 0, 0, 0);
    return color((levels_[band] + levels_[band + 1]) / 2);
}

}  // namespace figure
