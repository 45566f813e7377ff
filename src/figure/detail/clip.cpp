/*
 * Cuts segments and polylines to a rectangle. Each polyline segment is clipped on its own, and
 * consecutive results are joined while they meet end to end, so a line that leaves and returns
 * yields several pieces in their original order.
 */
#include "figure/detail/clip.h"

#include <cmath>

namespace figure::detail {

std::optional<std::pair<QPointF, QPointF>> clip_segment(QPointF a, QPointF b, const QRectF& rect) {
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    // Negative p means the segment heads inwards across that edge and raises t0; positive p lowers
    // t1. For x from -5 to 15 and edges 0 and 10, t0 = 5/20 = 0.25 and t1 = 15/20 = 0.75.
    const double q[4] = {a.x() - rect.left(), rect.right() - a.x(), a.y() - rect.top(),
                         rect.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: dividing would fail, and only the side matters; q = 0 lies on the
        // edge and is kept.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return std::nullopt;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return std::nullopt;
            t1 = std::min(t1, t);
        }
    }
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return std::nullopt;
    return std::pair{QPointF(a.x() + t0 * dx, a.y() + t0 * dy),
                     QPointF(a.x() + t1 * dx, a.y() + t1 * dy)};
}

std::vector<QPolygonF> clip_polyline(const QPolygonF& line, const QRectF& rect) {
    std::vector<QPolygonF> out;
    // A lone point forms no segment, so the loop below would drop it.
    if (line.size() == 1) {
        if (rect.contains(line[0]))
            out.push_back(line);
        return out;
    }
    QPolygonF current;
    for (int i = 0; i + 1 < line.size(); ++i) {
        const auto piece = clip_segment(line[i], line[i + 1], rect);
        if (!piece) {
            if (!current.isEmpty())
                out.push_back(std::move(current));
            current = {};
            continue;
        }
        if (current.isEmpty() || current.back() != piece->first) {
            if (!current.isEmpty())
                out.push_back(std::move(current));
            current = QPolygonF();
            current.push_back(piece->first);
        }
        current.push_back(piece->second);
        // Leaving the rectangle ends this piece.
        if (piece->second != line[i + 1]) {
            out.push_back(std::move(current));
            current = {};
        }
    }
    if (!current.isEmpty())
        out.push_back(std::move(current));
    return out;
}

}  // namespace figure::detail
