#pragma once
// The figure window's toolbar icons, drawn rather than loaded: a house for the home view, a
// four-way arrow for panning, a magnifying glass for zooming and a diskette for saving. Strokes
// only, in one colour, so that the icons follow the window's theme.
#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace figure {

enum class ToolIcon { home, pan, zoom, save };

// Draws `icon` into the square centred in `rect`.
void paint_tool_icon(QPainter& painter, ToolIcon icon, const QRectF& rect, QColor color);

// `icon` in `color` at the usual toolbar sizes (16 to 48 pixels, and twice that for high
// resolution screens).
QIcon tool_icon(ToolIcon icon, QColor color);

}  // namespace figure
