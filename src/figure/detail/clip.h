#pragma once
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <optional>
#include <utility>
#include <vector>

namespace figure::detail {

// The part of segment a-b inside `rect` (Liang-Barsky), or nothing.
std::optional<std::pair<QPointF, QPointF>> clip_segment(QPointF a, QPointF b, const QRectF& rect);

// Cuts a polyline to the parts inside `rect`. Keeps pixel coordinates small enough for any
// paint device even when the data lie far off the view.
std::vector<QPolygonF> clip_polyline(const QPolygonF& line, const QRectF& rect);

}  // namespace figure::detail
