/*
 * Grows data extents value by value and passes staleness up the parent chain. Setters return early
 * when the value is unchanged, so repeating one notifies no parent.
 */
#include "figure/artist.h"

#include <algorithm>
#include <cmath>

namespace figure {

void DataLimits::widen(std::optional<Interval>& range, double v) {
    if (!std::isfinite(v))
        return;
    // The first finite value gives a zero-width interval: 3 then -1 makes [3, 3], then [-1, 3].
    if (!range)
        range = Interval{v, v};
    else
        range = Interval{std::min(range->lo, v), std::max(range->hi, v)};
}

void DataLimits::widen(std::optional<Interval>& range, std::span<const double> values) {
    for (double v : values)
        widen(range, v);
}

void DataLimits::merge(const DataLimits& other) {
    auto join = [](std::optional<Interval>& into, const std::optional<Interval>& from) {
        if (!from)
            return;
        widen(into, from->lo);
        widen(into, from->hi);
    };
    join(x, other.x);
    join(y, other.y);
    join(z, other.z);
}

bool shows_in_legend(const QString& label) {
    return !label.isEmpty() && !label.startsWith('_');
}

void Artist::set_visible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    set_stale();
}

void Artist::set_zorder(double z) {
    if (zorder_ == z)
        return;
    zorder_ = z;
    set_stale();
}

// Climbs even if this artist is stale already, so its parent hears of each change.
void Artist::set_stale() {
    stale_ = true;
    if (parent_) {
        parent_->child_changed();
        parent_->set_stale();
    }
}

}  // namespace figure
