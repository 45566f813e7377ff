#pragma once
#include <QPointF>
#include <QRectF>

namespace figure {

// A closed interval of one axis; `lo` may exceed `hi` for an inverted axis.
struct Interval {
    double lo = 0;
    double hi = 1;
    double span() const { return hi - lo; }
    bool contains(double v) const;
    friend bool operator==(const Interval&, const Interval&) = default;
};

// v -> scale * v + offset, one per axis; the chain data -> axes fraction -> pixels is built
// from these. Every transform is invertible (a zero scale is refused by the factories).
class Transform {
  public:
    Transform() = default;
    Transform(double sx, double tx, double sy, double ty);

    // Maps `from` onto `to` on each axis.
    static Transform between(Interval from_x, Interval from_y, Interval to_x, Interval to_y);

    QPointF map(QPointF p) const { return {sx_ * p.x() + tx_, sy_ * p.y() + ty_}; }
    double map_x(double x) const { return sx_ * x + tx_; }
    double map_y(double y) const { return sy_ * y + ty_; }
    QPointF inverted_map(QPointF p) const { return {(p.x() - tx_) / sx_, (p.y() - ty_) / sy_}; }
    Transform inverted() const;
    // First this, then `next`.
    Transform then(const Transform& next) const;

    double scale_x() const { return sx_; }
    double scale_y() const { return sy_; }

  private:
    double sx_ = 1, tx_ = 0, sy_ = 1, ty_ = 0;
};

}  // namespace figure
