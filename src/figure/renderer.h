#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <vector>

namespace figure {

enum class HAlign { left, center, right };
enum class VAlign { top, center, baseline, bottom };

// The drawing primitives artists use. One renderer over a QPainter serves widgets, images, SVG
// and PDF alike; sizes in points are turned into pixels at 100 pixels per inch.
class Renderer {
  public:
    explicit Renderer(QPainter& painter);

    static constexpr double PIXELS_PER_INCH = 100;
    static double points_to_pixels(double points) { return points * PIXELS_PER_INCH / 72.0; }

    QPainter& painter() { return painter_; }

    // A pen of `width_points` with dash patterns scaled to the width, as plotting users know.
    // Moves a coordinate of an axis-parallel line of `width_px` to where it covers whole pixel
    // rows or columns, so that thin lines look crisp.
    static double snap(double v, double width_px);
    static QPen pen(QColor color, double width_points, Qt::PenStyle style = Qt::SolidLine,
                    double alpha = 1.0);
    static QFont font(const QString& family, double size_points);

    void fill_rect(const QRectF& rect, QColor color, double alpha = 1.0);
    void stroke_rect(const QRectF& rect, const QPen& pen);
    void draw_line(QPointF a, QPointF b, const QPen& pen);
    void draw_polyline(const QPolygonF& points, const QPen& pen);
    void draw_disc(QPointF centre, double diameter_px, QColor color);
    // Filled shapes without an outline. `alpha` multiplies the colour's own opacity.
    void fill_polygon(const QPolygonF& polygon, QColor color, double alpha = 1.0);
    void fill_path(const QPainterPath& path, QColor color, double alpha = 1.0);
    // Many polygons of one colour in one call (a colour band, patches of equal shade).
    void fill_polygons(const std::vector<QPolygonF>& polygons, QColor color, double alpha = 1.0);
    void stroke_path(const QPainterPath& path, const QPen& pen);
    // A rectangle filled with a gradient along its longer side (`stops` from 0 to 1).
    void fill_gradient(const QRectF& rect, const QGradientStops& stops, bool vertical);

    static QSizeF text_size(const QString& text, const QFont& font);
    // The box that draw_text would fill.
    static QRectF text_box(const QString& text, const QFont& font, QPointF anchor, HAlign h,
                           VAlign v);
    // `rotation_deg` turns counter-clockwise around the anchor.
    void draw_text(const QString& text, const QFont& font, QColor color, QPointF anchor, HAlign h,
                   VAlign v, double rotation_deg = 0);

    void set_clip(const QRectF& rect);
    void clear_clip();

  private:
    QPainter& painter_;
};

}  // namespace figure
