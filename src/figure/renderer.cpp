/*
 * Draws shapes and text through a QPainter owned by the caller. Static helpers turn point sizes
 * into pens and fonts and measure text, and the drawing methods take those results with pixel
 * coordinates. Methods that need a pen or brush set it themselves and leave it set afterwards,
 * whereas text drawing restores the painter. The clip stays in force for later calls until it is
 * replaced or cleared.
 */
#include "figure/renderer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QVector>
#include <algorithm>
#include <cmath>

namespace figure {

Renderer::Renderer(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

double Renderer::snap(double v, double width_px) {
    const long w = std::max(1L, std::lround(width_px));
    // An odd width is centred on a pixel and an even one on a pixel boundary. At 10.3, a width of
    // 1 gives 10.5 and covers pixel 10, while a width of 2 gives 10 and covers pixels 9 and 10.
    return w % 2 ? std::floor(v) + 0.5 : std::round(v);
}

QPen Renderer::pen(QColor color, double width_points, Qt::PenStyle style, double alpha) {
    color.setAlphaF(color.alphaF() * std::clamp(alpha, 0.0, 1.0));
    QPen pen(color, points_to_pixels(width_points));
    pen.setJoinStyle(Qt::RoundJoin);
    // Dash lengths in units of the line width, the proportions plotting users are used to.
    switch (style) {
        case Qt::DashLine:
            // Other caps would lengthen each dash by half the line width at both ends and eat into
            // the gaps. The dotted pattern's gap of 1.65 would shrink to 0.65.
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
            // The pen was constructed solid, so the style has to be set explicitly to draw
            // nothing.
            pen.setStyle(Qt::NoPen);
            break;
        // Styles without a case above, Qt::DashDotDotLine among them, come out as solid lines.
        default:
            pen.setCapStyle(Qt::SquareCap);
            break;
    }
    return pen;
}

QFont Renderer::font(const QString& family, double size_points) {
    QFont font(family);
    // Sizing in pixels keeps the text independent of the device's own resolution. Qt takes whole
    // pixels above zero, so 10 points, or 13.89 pixels, become 14, and tiny sizes stop at 1.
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
    // drawRect also fills with the current brush, so one left by an earlier fill has to be
    // removed.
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
    // Without an outline the disc keeps exactly the requested diameter.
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

void Renderer::fill_path(const QPainterPath& path, QColor color, double alpha) {
    color.setAlphaF(color.alphaF() * std::clamp(alpha, 0.0, 1.0));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    painter_.drawPath(path);
}

void Renderer::fill_polygons(const std::vector<QPolygonF>& polygons, QColor color, double alpha) {
    color.setAlphaF(color.alphaF() * std::clamp(alpha, 0.0, 1.0));
    // Pen and brush are the same for the whole batch, so they are set once before the loop.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(color);
    for (const QPolygonF& polygon : polygons)
        if (polygon.size() >= 3)
            painter_.drawPolygon(polygon);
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

QSizeF Renderer::text_size(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

QRectF Renderer::text_box(const QString& text, const QFont& font, QPointF anchor, HAlign h,
                          VAlign v) {
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text);
    // Leading is left out because the box holds a single line.
    const double height = metrics.ascent() + metrics.descent();
    double left = anchor.x();
    if (h == HAlign::center)
        left -= w / 2;
    else if (h == HAlign::right)
        left -= w;
    double top = anchor.y();
    switch (v) {
        case VAlign::top:
            break;
        case VAlign::center:
            top -= height / 2;
            break;
        case VAlign::baseline:
            // Moves the top up by the ascent, so the anchor lies on the baseline and labels of one
            // font line up whatever their letters.
            top -= metrics.ascent();
            break;
        case VAlign::bottom:
            top -= height;
            break;
    }
    return {left, top, w, height};
}

void Renderer::draw_text(const QString& text, const QFont& font, QColor color, QPointF anchor,
                         HAlign h, VAlign v, double rotation_deg) {
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    // The box relative to the anchor, then turned around it.
    const QRectF box = text_box(text, font, {0, 0}, h, v);
    // Keeps the translation, rotation, font and pen below from leaking into later drawing.
    painter_.save();
    painter_.translate(anchor);
    // Translating first makes the anchor the pivot. QPainter turns clockwise for positive angles
    // because y points down, hence the minus sign.
    if (rotation_deg != 0)
        painter_.rotate(-rotation_deg);
    painter_.setFont(font);
    painter_.setPen(color);
    // drawText places the baseline at the given point, so the ascent is added to the top of the
    // box.
    painter_.drawText(QPointF(box.left(), box.top() + metrics.ascent()), text);
    painter_.restore();
}

void Renderer::set_clip(const QRectF& rect) {
    // This replaces an earlier clip instead of intersecting with it, and switches clipping on
    // again after clear_clip.
    painter_.setClipRect(rect);
}

void Renderer::clear_clip() {
    painter_.setClipping(false);
}

}  // namespace figure
