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
#include "figure/axes.h"
#include "figure/axes2d.h"
#include "figure/style.h"

class QPainter;

namespace figure {

// A figure: a size in inches, a background and its axes. It is a model without a window;
// render() draws it onto any QPainter (widget, image, SVG, PDF). One inch is 100 pixels.
// The style it is made with gives the defaults of everything in it.
class Figure : public Artist {
  public:
    Figure(double width_in, double height_in, const Style& style = classic_style());
    ~Figure() override;

    // One set of 2-D axes filling a single-cell layout (the figure less room for labels).
    Axes2D& add_axes();
    // Axes of any kind, made with the figure's style and taking a single cell.
    template <class T>
    T& add_axes_of() {
        auto axes = std::make_unique<T>(style_);
        T& ref = *axes;
        adopt(std::move(axes));
        return ref;
    }
    const std::vector<std::unique_ptr<Axes>>& axes() const { return axes_; }
    // The 2-D axes among them, in the order they were added.
    std::vector<Axes2D*> axes_2d() const;

    // From now on the layout fits each axes with its labels, title and side bar into the
    // figure with a small pad, instead of the fixed single-cell fractions.
    void tight_layout(bool on = true);
    bool tight() const { return tight_; }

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
    // Lays out for `target`, then lets every artist follow its axes' view (a window does this
    // before each paint); true when anything changed. Does not call the stale callback.
    bool follow_views(const QRectF& target);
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
    void adopt(std::unique_ptr<Axes> axes);
    void place(Axes& axes, const QRectF& target) const;

    bool tight_ = false;
    std::vector<std::unique_ptr<Axes>> axes_;
    QRectF last_target_;
    std::function<void()> on_stale_;
};

}  // namespace figure
