/*
 * Builds, inverts and chains scale-and-offset maps, one axis independent of the other, and tests
 * intervals whose ends may be in either order.
 */
#include "figure/transform.h"

#include <algorithm>

namespace figure {

bool Interval::contains(double v) const {
    return std::min(lo, hi) <= v && v <= std::max(lo, hi);
}

Transform::Transform(double sx, double tx, double sy, double ty)
    : sx_(sx), tx_(tx), sy_(sy), ty_(ty) {}

Transform Transform::between(Interval from_x, Interval from_y, Interval to_x, Interval to_y) {
    // A zero-length source would not be invertible; treat it as one unit long.
    const double fx = from_x.span() != 0 ? from_x.span() : 1.0;
    const double fy = from_y.span() != 0 ? from_y.span() : 1.0;
    const double sx = to_x.span() / fx;
    const double sy = to_y.span() / fy;
    // The offset puts from.lo on to.lo: mapping 0..10 onto 100..300 gives scale 20 and offset 100.
    return Transform(sx, to_x.lo - sx * from_x.lo, sy, to_y.lo - sy * from_y.lo);
}

Transform Transform::inverted() const {
    return Transform(1 / sx_, -tx_ / sx_, 1 / sy_, -ty_ / sy_);
}

Transform Transform::then(const Transform& next) const {
    // Expands next(this(v)), so this map's offset is scaled by next too.
    return Transform(next.sx_ * sx_, next.sx_ * tx_ + next.tx_, next.sy_ * sy_,
                     next.sy_ * ty_ + next.ty_);
}

}  // namespace figure
