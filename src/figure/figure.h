#pragma once
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "figure/artist.h"
#include "figure/axes2d.h"
#include "figure/style.h"

class QPainter;

namespace figure {

// A figure: a size in inches, a background and its axes. It is a model without a window;
// render() draws it onto any QPainter (widget, image, SVG, PDF). One inch is 100 pixels.
class Figure : public Artist {
  public:
    Figure(double width_in, double height_in);
    ~Figure() override;

    // One set of axes filling a single-cell layout (the figure less room for labels).
    Axes2D& add_axes();
    const std::vector<std::unique_ptr<Axes2D>>& axes() const { return axes_; }

    void set_facecolor(QColor color);
    QColor facecolor() const { return face_; }
    const Style& style() const { return style_; }

    double width_inches() const { return width_in_; }
    double height_inches() const { return height_in_; }
    // The size in pixels at 100 pixels per inch.
    QSize pixel_size() const;

    // Places the axes for a drawing of `target`'s size (fonts keep their size in points).
    void layout(const QRectF& target) const;
    void draw(Renderer& renderer) const override;
    // Lays out for `target`, then draws everything into it.
    void render(QPainter& painter, const QRectF& target) const;
    // Marks the figure and every artist as drawn.
    void clear_stale_all();

    QImage to_image(QSize size) const;
    QImage to_image() const { return to_image(pixel_size()); }
    // Writes PNG, SVG or PDF by the file's suffix (case-insensitive); false on failure or on
    // an unknown suffix.
    bool save(const QString& path) const;

    // Called whenever an artist of the figure changes (a window repaints on it).
    void set_stale_callback(std::function<void()> callback) { on_stale_ = std::move(callback); }
    void set_stale() override;

  private:
    double width_in_, height_in_;
    Style style_;
    QColor face_;
    std::vector<std::unique_ptr<Axes2D>> axes_;
    QRectF last_target_;
    std::function<void()> on_stale_;
};

}  // namespace figure
