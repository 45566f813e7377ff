/*
 * Keeps a set of axes with a size and a background, gives each axes its box inside a target
 * rectangle and paints the result. The outputs share one path: to_image and save set up a paint
 * device and call render, which fills the background, runs layout and then draw. Layout writes its
 * result into the axes, so the boxes belong to the target laid out last, and whoever works with
 * pixel positions has to lay out for their own size first. Changes leave through set_stale, which
 * runs one callback.
 */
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
// The tight layout's pad around everything, in units of the font size.
constexpr double TIGHT_PAD = 1.08;

// An inch is 0.0254 m, so 100 pixels per inch come out as 3937 dots per metre.
int dots_per_meter() {
    return static_cast<int>(std::lround(Renderer::PIXELS_PER_INCH / 0.0254));
}

}  // namespace

// Width and height are checked separately: (-1, 3) gives 6.4 × 3 inches. The face colour is read
// from the member style_, which therefore has to stay declared before face_.
Figure::Figure(double width_in, double height_in, const Style& style)
    : Artist(0),
      width_in_(std::isfinite(width_in) && width_in > 0 ? width_in : 6.4),
      height_in_(std::isfinite(height_in) && height_in > 0 ? height_in : 4.8),
      style_(style),
      face_(style_.figure_face) {}

Figure::~Figure() = default;

Axes2D& Figure::add_axes() {
    return add_axes_of<Axes2D>();
}

// Takes ownership. The axes live behind pointers, so the reference add_axes_of returns stays valid
// when the vector grows.
void Figure::adopt(std::unique_ptr<Axes> axes) {
    axes_.push_back(std::move(axes));
    axes_.back()->set_parent(this);
    set_stale();
}

std::vector<Axes2D*> Figure::axes_2d() const {
    std::vector<Axes2D*> found;
    for (const auto& axes : axes_)
        if (auto* flat = dynamic_cast<Axes2D*>(axes.get()))
            found.push_back(flat);
    return found;
}

void Figure::tight_layout(bool on) {
    tight_ = on;
    set_stale();
}

void Figure::set_facecolor(QColor color) {
    face_ = color;
    set_stale();
}

QSize Figure::pixel_size() const {
    return {static_cast<int>(std::lround(width_in_ * Renderer::PIXELS_PER_INCH)),
            static_cast<int>(std::lround(height_in_ * Renderer::PIXELS_PER_INCH))};
}

namespace {

// The axes box of `cell` once a side bar has its strip at the right; places the bar.
QRectF split_cell(const QRectF& cell, AxesSideBar* bar) {
    if (!bar)
        return cell;
    QRectF box = cell;
    // The fraction includes the gap. With a cell 400 wide, fraction 0.15 and pad 0.05, the box
    // loses 60 pixels, and the strip starts 20 to its right and is 40 wide.
    box.setRight(cell.right() - bar->fraction() * cell.width());
    const QRectF strip(QPointF(box.right() + bar->pad() * cell.width(), cell.top()),
                       QPointF(cell.right(), cell.bottom()));
    bar->place(strip, box);
    return box;
}

// How far the side bar's labels reach right of `cell`.
double bar_overflow(const QRectF& cell, const AxesSideBar* bar) {
    // Measures the bar where it was last placed, so split_cell has to run for this cell first.
    return bar ? std::max(0.0, bar->outer_box().right() - cell.right()) : 0.0;
}

}  // namespace

void Figure::place(Axes& axes, const QRectF& target) const {
    const double w = target.width();
    const double h = target.height();
    AxesSideBar* bar = axes.side_bar();
    if (tight_) {
        // Start from the whole figure and give each side what its decorations need, a few
        // rounds because tick labels follow the box they are drawn for.
        const double pad = Renderer::points_to_pixels(TIGHT_PAD * style_.font_size);
        // The first guess leaves room for the pad only; at a 10 point font that is 10.8 points, or
        // 15 pixels.
        QRectF cell = target.adjusted(pad, pad, -pad, -pad);
        for (int round = 0; round < 3; ++round) {
            const QRectF box = split_cell(cell, bar);
            axes.set_box(box);
            const QMarginsF need = axes.decoration_margins();
            // Axes decorations and bar labels share the right side, so the larger need counts, not
            // the sum. The next cell is measured from the target again, which keeps margins from
            // adding up over the rounds.
            const double right_need = std::max(need.right(), bar_overflow(cell, bar));
            QRectF next(
                QPointF(target.left() + pad + need.left(), target.top() + pad + need.top()),
                QPointF(target.right() - pad - right_need, target.bottom() - pad - need.bottom()));
            // Too little room is left, so the last usable cell stays.
            if (next.width() < 10 || next.height() < 10)
                break;
            cell = next;
        }
        // The last round may have changed the cell after box and bar were placed, so both are
        // placed once more.
        axes.set_box(split_cell(cell, bar));
        return;
    }

    // The fractions count from the bottom, pixels from the top. A 640 × 480 target gives a cell at
    // (80, 57.6) of 496 × 369.6.
    QRectF cell(target.left() + LEFT * w, target.top() + (1 - TOP) * h, (RIGHT - LEFT) * w,
                (TOP - BOTTOM) * h);
    if (const auto fractions = axes.position())
        cell = QRectF(target.left() + fractions->left() * w,
                      target.top() + (1 - fractions->top() - fractions->height()) * h,
                      fractions->width() * w, fractions->height() * h);
    QRectF box = split_cell(cell, bar);
    axes.set_box(box);
    // Where labels need more room than the fixed layout leaves, the box gives way.
    const QMarginsF need = axes.decoration_margins();
    // Edges only move inwards here: with a box at 80 and labels needing 90, the left edge goes to
    // 94.
    double left = std::max(box.left(), target.left() + need.left() + EDGE);
    double top = std::max(box.top(), target.top() + need.top() + EDGE);
    double right = std::min(box.right(), target.right() - need.right() - EDGE);
    double bottom = std::min(box.bottom(), target.bottom() - need.bottom() - EDGE);
    // Bar labels first use the free space beside the cell. With the cell ending at 576 of 640, 60
    // pixels are free, so an overflow of 75 narrows the box by 15.
    right -= std::max(0.0, bar_overflow(cell, bar) - (target.right() - EDGE - cell.right()));
    // A box under 10 pixels is given up for the unshrunk one, in this direction only; labels may
    // then lack room.
    if (right - left < 10) {
        left = box.left();
        right = box.right();
    }
    if (bottom - top < 10) {
        top = box.top();
        bottom = box.bottom();
    }
    box = QRectF(QPointF(left, top), QPointF(right, bottom));
    if (bar) {
        // The bar keeps its gap to the axes and the strip's height.
        const double gap = bar->pad() * cell.width();
        bar->place(QRectF(QPointF(box.right() + gap, cell.top()),
                          QPointF(box.right() + (bar->fraction() * cell.width()), cell.bottom())),
                   box);
    }
    axes.set_box(box);
}

// Const covers the figure's own members; the axes behind the pointers do change.
void Figure::layout(const QRectF& target) const {
    for (const auto& axes : axes_)
        place(*axes, target);
}

void Figure::draw(Renderer& renderer) const {
    for (const auto& axes : axes_)
        axes->draw(renderer);
}

bool Figure::follow_views(const QRectF& target) {
    layout(target);
    // The caller is about to draw: changes made here need no further repaint.
    std::function<void()> callback = std::move(on_stale_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly to keep
    // set_stale silent.
    on_stale_ = {};
    bool changed = false;
    // The call stands before the || so that an earlier change does not skip it.
    for (const auto& axes : axes_)
        changed = axes->follow_view() || changed;
    on_stale_ = std::move(callback);
    return changed;
}

void Figure::render(QPainter& painter, const QRectF& target) const {
    Renderer renderer(painter);
    painter.save();
    // The clip confines the background to the target and is lifted before the axes are drawn.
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
        // Ending the painter finishes the output. A missing file has size 0, so it counts as a
        // failure too.
        return painter.end() && QFileInfo(path).size() > 0;
    }
    if (suffix == "pdf") {
        QPdfWriter writer(path);
        writer.setResolution(static_cast<int>(Renderer::PIXELS_PER_INCH));
        // Exact matching keeps the page from snapping to a standard paper size, and zero margins
        // let the viewport cover the whole page.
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
