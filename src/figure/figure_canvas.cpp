/*
 * Paints the window's figure and turns mouse input into calls on the axes under the cursor. A
 * press picks the axes and decides between dragging the view and drawing a zoom rectangle; moves
 * and the release follow that choice until dragged_ is cleared. Pixel positions mean something
 * only under the layout for this widget's size, so the handlers lay out again before using them.
 */
#include "figure/figure_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "figure/figure_window.h"

namespace figure {

namespace {
// One wheel notch zooms by this factor.
constexpr double WHEEL_ZOOM = 0.85;
}  // namespace

FigureCanvas::FigureCanvas(FigureWindow& window) : QWidget(&window), window_(window) {
    // Without tracking, moves arrive only while a button is down, and the coordinate readout needs
    // them all the time.
    setMouseTracking(true);
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize FigureCanvas::sizeHint() const {
    return window_.figure().pixel_size();
}

void FigureCanvas::set_mode(Mode mode) {
    mode_ = mode;
    setCursor(mode == Mode::pan    ? Qt::OpenHandCursor
              : mode == Mode::zoom ? Qt::CrossCursor
                                   : Qt::ArrowCursor);
}

// Saving the figure lays out the same axes for another size, so the boxes cannot be assumed to fit
// this widget.
void FigureCanvas::relayout() const {
    window_.figure().layout(QRectF(rect()));
}

// Where boxes overlap, the axes added first win.
Axes* FigureCanvas::axes_at(QPointF pixel) const {
    relayout();
    for (const auto& axes : window_.figure().axes())
        if (axes->box().contains(pixel))
            return axes.get();
    return nullptr;
}

void FigureCanvas::set_tracking_dot(std::optional<QPointF> at, QColor color) {
    // Pointer moves that leave the dot unchanged cause no repaint.
    if (at == dot_ && color == dot_color_)
        return;
    dot_ = at;
    dot_color_ = color;
    update();
}

void FigureCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Curves that follow the view sample themselves for this view and size first.
    window_.figure().follow_views(QRectF(rect()));
    window_.figure().render(painter, QRectF(rect()));
    window_.figure().clear_stale_all();
    if (dot_) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
        painter.setBrush(dot_color_.isValid() ? dot_color_ : QColor(Qt::gray));
        painter.drawEllipse(*dot_, 4.5, 4.5);
    }
    if (rubber_) {
        // The zoom rectangle and the tracking dot are all the window draws itself.
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::gray, 1, Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(QColor(128, 128, 128, 40));
        painter.drawRect(rubber_->normalized());
    }
}

void FigureCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void FigureCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    dragged_ = axes_at(event->localPos());
    if (!dragged_)
        return;
    // Pan mode drags every kind of axes; axes that turn when dragged do so in any mode but zoom.
    dragging_view_ = mode_ == Mode::pan || (mode_ == Mode::none && dragged_->drags_without_mode());
    if (!dragging_view_ && mode_ != Mode::zoom) {
        dragged_ = nullptr;
        return;
    }
    drag_start_ = last_ = event->localPos();
    if (mode_ == Mode::pan)
        setCursor(Qt::ClosedHandCursor);
}

void FigureCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (dragged_ && dragging_view_) {
        relayout();
        // Passes the step since the last event, not the whole drag, so last_ has to advance with
        // it.
        dragged_->drag_view(last_, event->localPos());
        last_ = event->localPos();
    }
    window_.show_coordinates(event->localPos());
    if (!dragged_)
        return;
    if (!dragging_view_ && mode_ == Mode::zoom) {
        // Dragging left or up gives a negative width or height; paintEvent normalizes it for
        // drawing only.
        rubber_ = QRectF(drag_start_, event->localPos());
        update();
    }
}

void FigureCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragged_)
        return;
    if (dragging_view_) {
        relayout();
        // Covers the stretch between the last move event and the release.
        dragged_->drag_view(last_, event->localPos());
        if (mode_ == Mode::pan)
            setCursor(Qt::OpenHandCursor);
    } else if (mode_ == Mode::zoom) {
        relayout();
        dragged_->zoom_to_pixel_rect(QRectF(drag_start_, event->localPos()));
        rubber_.reset();
        update();
    }
    dragged_ = nullptr;
}

void FigureCanvas::wheelEvent(QWheelEvent* event) {
    Axes* axes = axes_at(event->position());
    if (!axes)
        return;
    // A usual notch is 120 units: 240 gives a factor of 0.85² = 0.7225, and -120 gives about 1.18.
    // Purely horizontal scrolling gives 0 and does not zoom.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    axes->zoom_at(event->position(), std::pow(WHEEL_ZOOM, notches));
    event->accept();
}

void FigureCanvas::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // A point far outside the boxes finds no axes, which clears the readout, the dot and the
    // tooltip.
    window_.show_coordinates({-1e9, -1e9});
}

}  // namespace figure
