#include "figure/figure.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

#include "figure/renderer.h"

namespace figure {

namespace {

// The single-cell layout: the axes box as fractions of the figure.
constexpr double LEFT = 0.125;
constexpr double RIGHT = 0.9;
constexpr double BOTTOM = 0.11;
constexpr double TOP = 0.88;
// Space kept between decorations and the figure's edge, in pixels.
constexpr double EDGE = 4;

int dots_per_meter() {
    return static_cast<int>(std::lround(Renderer::PIXELS_PER_INCH / 0.0254));
}

}  // namespace

Figure::Figure(double width_in, double height_in)
    : Artist(0),
      width_in_(std::isfinite(width_in) && width_in > 0 ? width_in : 6.4),
      height_in_(std::isfinite(height_in) && height_in > 0 ? height_in : 4.8),
      style_(current_style()),
      face_(style_.figure_face) {}

Figure::~Figure() = default;

Axes2D& Figure::add_axes() {
    axes_.push_back(std::make_unique<Axes2D>(style_));
    axes_.back()->set_parent(this);
    set_stale();
    return *axes_.back();
}

void Figure::set_facecolor(QColor color) {
    face_ = color;
    set_stale();
}

QSize Figure::pixel_size() const {
    return {static_cast<int>(std::lround(width_in_ * Renderer::PIXELS_PER_INCH)),
            static_cast<int>(std::lround(height_in_ * Renderer::PIXELS_PER_INCH))};
}

void Figure::layout(const QRectF& target) const {
    const double w = target.width();
    const double h = target.height();
    for (const auto& axes : axes_) {
        QRectF box(target.left() + LEFT * w, target.top() + (1 - TOP) * h, (RIGHT - LEFT) * w,
                   (TOP - BOTTOM) * h);
        axes->set_box(box);
        // Where labels need more room than the fixed layout leaves, the box gives way.
        const QMarginsF need = axes->decoration_margins();
        double left = std::max(box.left(), target.left() + need.left() + EDGE);
        double top = std::max(box.top(), target.top() + need.top() + EDGE);
        double right = std::min(box.right(), target.right() - need.right() - EDGE);
        double bottom = std::min(box.bottom(), target.bottom() - need.bottom() - EDGE);
        if (right - left < 10) {
            left = box.left();
            right = box.right();
        }
        if (bottom - top < 10) {
            top = box.top();
            bottom = box.bottom();
        }
        axes->set_box(QRectF(QPointF(left, top), QPointF(right, bottom)));
    }
}

void Figure::draw(Renderer& renderer) const {
    for (const auto& axes : axes_)
        axes->draw(renderer);
}

void Figure::render(QPainter& painter, const QRectF& target) const {
    Renderer renderer(painter);
    painter.save();
    painter.setClipRect(target);
    painter.fillRect(target, face_);
    painter.setClipping(false);
    layout(target);
    draw(renderer);
    painter.restore();
}

void Figure::clear_stale_all() {
    clear_stale();
    for (const auto& axes : axes_)
        axes->clear_stale_all();
}

void Figure::set_stale() {
    Artist::set_stale();
    if (on_stale_)
        on_stale_();
}

QImage Figure::to_image(QSize size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(dots_per_meter());
    image.setDotsPerMeterY(dots_per_meter());
    image.fill(face_);
    QPainter painter(&image);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

bool Figure::save(const QString& path) const {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QSize size = pixel_size();
    const QRectF target(QPointF(0, 0), QSizeF(size));
    if (suffix == "png")
        return to_image().save(path, "PNG");
    if (suffix == "svg") {
        QSvgGenerator generator;
        generator.setFileName(path);
        generator.setSize(size);
        generator.setViewBox(target);
        generator.setResolution(static_cast<int>(Renderer::PIXELS_PER_INCH));
        generator.setTitle("Figure");
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        render(painter, target);
        return painter.end() && QFileInfo(path).size() > 0;
    }
    if (suffix == "pdf") {
        QPdfWriter writer(path);
        writer.setResolution(static_cast<int>(Renderer::PIXELS_PER_INCH));
        writer.setPageSize(QPageSize(QSizeF(width_in_, height_in_), QPageSize::Inch, QString(),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        render(painter, QRectF(painter.viewport()));
        return painter.end() && QFileInfo(path).size() > 0;
    }
    return false;
}

}  // namespace figure
