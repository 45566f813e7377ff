#pragma once
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <optional>

namespace figure {

class Axes;
class FigureWindow;

// The drawing area of a figure window: paints the figure and turns mouse input into view
// changes of the axes under the cursor (pan or rotate by dragging, zoom to a rectangle, wheel
// zoom).
class FigureCanvas : public QWidget {
    Q_OBJECT
  public:
    enum class Mode { none, pan, zoom };

    explicit FigureCanvas(FigureWindow& window);

    QSize sizeHint() const override;
    Mode mode() const { return mode_; }
    void set_mode(Mode mode);
    // The rectangle being dragged in zoom mode, in canvas pixels.
    std::optional<QRectF> rubber_band() const { return rubber_; }
    // The axes under a canvas point (under the layout of the current size), or none.
    Axes* axes_at(QPointF pixel) const;
    // A dot that follows a curve under the pointer, drawn over the figure; none hides it.
    void set_tracking_dot(std::optional<QPointF> at, QColor color = {});
    std::optional<QPointF> tracking_dot() const { return dot_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void relayout() const;

    FigureWindow& window_;
    Mode mode_ = Mode::none;
    Axes* dragged_ = nullptr;
    bool dragging_view_ = false;
    QPointF drag_start_;
    QPointF last_;
    std::optional<QRectF> rubber_;
    std::optional<QPointF> dot_;
    QColor dot_color_;
};

}  // namespace figure
