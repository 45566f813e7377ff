/*
 * Turns drawing requests into QPainter calls on one borrowed painter. Shape methods set the pen
 * and brush they depend on just before drawing, and several leave them set, so no caller should
 * count on the painter's former pen or brush. Methods that change render hints or the coordinate
 * system wrap the work in save and restore. Text is measured first, as plain font metrics or as a
 * math layout, then placed by one shared helper, so that measuring and drawing agree.
 */
#include "figure/renderer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "figure/mathtext/math_text.h"

namespace figure {

// The painter is kept by reference and must outlive the renderer.
Renderer::Renderer(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

double Renderer::snap(double v, double width_px) {
    // Widths below one pixel count as 1. An odd width needs its centre line in the middle of a
    // pixel: v = 10.3 at width 1 gives 10.5, covering 10 to 11. An even width needs it on a pixel
    // edge: 10.3 at width 2 gives 10, covering 9 to 11.
    const long w = std::max(1L, std::lround(width_px));
    return w % 2 ? std::floor(v) + 0.5 : std::round(v);
}

QPen Renderer::pen(QColor color, double width_points, Qt::PenStyle style, double alpha) {
    // The clamp keeps the product within the colour's own opacity: 0.4 with alpha 1.5 stays 0.4.
    color.setAlphaF(color.alphaF() * std::clamp(alpha, 0.0, 1.0));
    QPen pen(color, points_to_pixels(width_points));
    pen.setJoinStyle(Qt::RoundJoin);
    // Dash lengths in units of the line width, the proportions plotting users are used to.
    switch (style) {
        case Qt::DashLine:
            // Flat caps keep the pattern's proportions. Square caps would lengthen each dash by a
            // whole line width, and the dotted gap of 1.65 would shrink to 0.65.
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(QVector<qreal>{3.7, 1.6});
            break;
        case Qt::DotLine:
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(QVector<qreal>{1.0, 1.65});
            break;
        case Qt::DashDotLine:
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(QVector<qreal>{6.4, 1.6, 1.0, 1.6});
            break;
        case Qt::NoPen:
            pen.setStyle(Qt::NoPen);
            break;
        default:
            // Reached by every style without a case above, which therefore comes out solid. The
            // square cap carries the line half its width past its end points.
            pen.setCapStyle(Qt::SquareCap);
            break;
    }
    return pen;
}

QFont Renderer::font(const QString& family, double size_points) {
    QFont font(family);
    // Pixel sizes are whole numbers and must be positive: 10 points is 13.89 pixels and becomes
    // 14, and tiny sizes stop at 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points_to_pixels(size_points)))));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void Renderer::fill_rect(const QRectF& rect, QColor color, double alpha) {
    color.setAlphaF(color.alphaF() * alpha);
    painter_.fillRect(rect, color);
}

void Renderer::stroke_rect(const QRectF& rect, const QPen& pen) {
    painter_.setPen(pen);
    // A brush left by an earlier fill would otherwise paint the inside.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(rect);
}

void Renderer::draw_line(QPointF a, QPointF b, const QPen& pen) {
    painter_.setPen(pen);
    painter_.drawLine(a, b);
}

void Renderer::draw_polyline(const QPolygonF& points, const QPen& pen) {
    if (points.size() < 2)
        return;
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(points);
}

void Renderer::draw_disc(QPointF centre, double diameter_px, QColor color) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    const double r = diameter_px / 2;
    painter_.drawEllipse(centre, r, r);
}

void Renderer::fill_polygon(const QPolygonF& polygon, QColor color, double alpha) {
    if (polygon.size() < 3)
        return;
    color.setAlphaF(color.alphaF() * std::clamp(alpha, 0.0, 1.0));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawPolygon(polygon);
}

void Renderer::fill_path(const QPainterPath& path, QColor color, double alpha, bool antialiased) {
    color.setAlphaF(color.alphaF() * std::clamp(alpha, 0.0, 1.0));
    // Restoring also brings back the caller's pen, brush and antialiasing.
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, antialiased);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawPath(path);
    painter_.restore();
}

void Renderer::fill_polygons(const std::vector<QPolygonF>& polygons, QColor color, double alpha) {
    color.setAlphaF(color.alphaF() * std::clamp(alpha, 0.0, 1.0));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    // Each polygon is painted separately, so translucent ones darken where they overlap.
    for (const QPolygonF& polygon : polygons)
        if (polygon.size() >= 3)
            painter_.drawPolygon(polygon);
}

void Renderer::fill_quads(const std::vector<QPointF>& corners, const std::vector<QRgb>& colors,
                          bool antialiased) {
    // Four consecutive corners go with one colour; leftovers on either side are ignored. Ten
    // corners and three colours give two quads.
    const std::size_t n = std::min(corners.size() / 4, colors.size());
    if (n == 0)
        return;
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, antialiased);
    painter_.setPen(Qt::NoPen);
    QRgb current = 0;
    for (std::size_t k = 0; k < n; ++k) {
        // The brush changes only when the colour does, which makes runs of equal colour cheaper.
        // The test for k == 0 is needed because 0 is itself a valid colour, and a first quad of
        // that colour would otherwise get the painter's old brush.
        if (k == 0 || colors[k] != current) {
            current = colors[k];
            painter_.setBrush(QColor::fromRgba(current));
        }
        // Corners must run in order around a convex outline. Later quads cover earlier ones, so
        // the caller's order decides what is in front.
        painter_.drawConvexPolygon(&corners[4 * k], 4);
    }
    painter_.restore();
}

void Renderer::stroke_path(const QPainterPath& path, const QPen& pen) {
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
}

void Renderer::fill_gradient(const QRectF& rect, const QGradientStops& stops, bool vertical) {
    // Vertical gradients run from the bottom (0) to the top (1).
    QLinearGradient gradient(vertical ? rect.bottomLeft() : rect.topLeft(),
                             vertical ? rect.topLeft() : rect.topRight());
    gradient.setStops(stops);
    painter_.fillRect(rect, QBrush(gradient));
}

namespace {

// The box of a text `width` wide reaching `ascent` above its baseline and `descent` below it.
QRectF place_text(double width, double ascent, double descent, QPointF anchor, HAlign h, VAlign v) {
    // With y growing downward, width 40, ascent 10, descent 4 and anchor (100, 50) centred both
    // ways give left 80 and top 43. With baseline alignment the top is 40, which puts the baseline
    // on the anchor at 50.
    const double height = ascent + descent;
    double left = anchor.x();
    if (h == HAlign::center)
        left -= width / 2;
    else if (h == HAlign::right)
        left -= width;
    double top = anchor.y();
    switch (v) {
        case VAlign::top:
            break;
        case VAlign::center:
            top -= height / 2;
            break;
        case VAlign::baseline:
            top -= ascent;
            break;
        case VAlign::bottom:
            top -= height;
            break;
    }
    return {left, top, width, height};
}

}  // namespace

// Texts with dollar signs go through the math-text layout, which measures them the way it
// draws them; others are measured by the font alone.
QSizeF Renderer::text_size(const QString& text, const QFont& font) {
    if (!mathtext::MathText::is_plain(text)) {
        const mathtext::Box& box = mathtext::MathText::layout(text, font)->box;
        return {box.width, box.height + box.depth};
    }
    const QFontMetricsF metrics(font);
    // The height comes from the font and not from the characters, so plain texts in one font are
    // equally high.
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

// Gives the box before any rotation. Its measures must stay the same as those in draw_text.
QRectF Renderer::text_box(const QString& text, const QFont& font, QPointF anchor, HAlign h,
                          VAlign v) {
    if (!mathtext::MathText::is_plain(text)) {
        const mathtext::Box& box = mathtext::MathText::layout(text, font)->box;
        return place_text(box.width, box.height, box.depth, anchor, h, v);
    }
    const QFontMetricsF metrics(font);
    return place_text(metrics.horizontalAdvance(text), metrics.ascent(), metrics.descent(), anchor,
                      h, v);
}

void Renderer::draw_text(const QString& text, const QFont& font, QColor color, QPointF anchor,
                         HAlign h, VAlign v, double rotation_deg) {
    if (text.isEmpty())
        return;
    // Stays null for plain text, which later selects the drawing branch.
    std::shared_ptr<const mathtext::TextLayout> layout;
    double ascent = 0;
    QRectF box;
    // The box relative to the anchor, then turned around it.
    if (mathtext::MathText::is_plain(text)) {
        const QFontMetricsF metrics(font);
        ascent = metrics.ascent();
        box = place_text(metrics.horizontalAdvance(text), ascent, metrics.descent(), {0, 0}, h, v);
    } else {
        layout = mathtext::MathText::layout(text, font);
        ascent = layout->box.height;
        box = place_text(layout->box.width, ascent, layout->box.depth, {0, 0}, h, v);
    }
    painter_.save();
    // Moving the origin to the anchor must come before the rotation; in the other order the anchor
    // itself would swing around the old origin.
    painter_.translate(anchor);
    if (rotation_deg != 0)
        painter_.rotate(-rotation_deg);
    // Drawing starts at the left end of the baseline, not at the box's top, so the ascent is added
    // back.
    const QPointF origin(box.left(), box.top() + ascent);
    if (layout) {
        mathtext::MathText::draw(painter_, *layout, origin, color);
    } else {
        painter_.setFont(font);
        painter_.setPen(color);
        painter_.drawText(origin, text);
    }
    painter_.restore();
}

void Renderer::set_clip(const QRectF& rect) {
    // Replaces any earlier clip, and the rectangle is read in the painter's current coordinates.
    painter_.setClipRect(rect);
}

void Renderer::clear_clip() {
    // Switches clipping off entirely; a clip that was active before set_clip does not come back.
    painter_.setClipping(false);
}

}  // namespace figure
