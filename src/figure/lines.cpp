/*
 * Holds and paints the curves, point markers and straight reference lines of an axes. Values are
 * kept as given, in data coordinates; pieces and positions drop non-finite samples on demand, and
 * both limits and drawing of curves and markers build on them, so an undefined sample neither
 * shows nor stretches the view. Drawing maps to pixels, discards what lies well outside the box
 * and leaves the exact edge to the renderer's clip. Setters that affect the picture mark the
 * artist stale.
 */
#include "figure/lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "figure/axes2d.h"
#include "figure/detail/clip.h"
#include "figure/renderer.h"

namespace figure {

namespace {

bool finite(double x, double y) {
    return std::isfinite(x) && std::isfinite(y);
}

// Far enough outside the box that clipped ends and line caps never show.
QRectF clip_rect(const QRectF& box) {
    return box.adjusted(-20, -20, 20, 20);
}

}  // namespace

// `style` must be a valid C string. "-" and anything unrecognised fall through to a solid line.
Qt::PenStyle line_style(const char* style) {
    if (std::strcmp(style, "--") == 0)
        return Qt::DashLine;
    if (std::strcmp(style, ":") == 0)
        return Qt::DotLine;
    if (std::strcmp(style, "-.") == 0)
        return Qt::DashDotLine;
    return Qt::SolidLine;
}

Line2D::Line2D(Axes2D& axes, std::vector<double> x, std::vector<double> y, QColor color,
               QString label)
    : Artist(LINE_ZORDER),
      axes_(axes),
      x_(std::move(x)),
      y_(std::move(y)),
      color_(color),
      label_(std::move(label)),
      width_(axes.style().line_width) {}

void Line2D::set_data(std::vector<double> x, std::vector<double> y) {
    x_ = std::move(x);
    y_ = std::move(y);
    set_stale();
}

void Line2D::set_color(QColor color) {
    color_ = color;
    set_stale();
}

void Line2D::set_label(QString label) {
    label_ = std::move(label);
    set_stale();
}

void Line2D::set_width(double points) {
    width_ = points;
    set_stale();
}

void Line2D::set_style(Qt::PenStyle style) {
    style_ = style;
    set_stale();
}

void Line2D::set_break_at_poles(bool on) {
    break_at_poles_ = on;
    set_stale();
}

namespace {

// Splits a finite run between samples i and i + 1 where it jumps across a pole.
void split_at_poles(const QPolygonF& run, std::vector<QPolygonF>& out) {
    // The run must not be empty; pieces passes only runs with at least one sample.
    double lo = run[0].y(), hi = run[0].y();
    for (const QPointF& p : run) {
        lo = std::min(lo, p.y());
        hi = std::max(hi, p.y());
    }
    // Halving before subtracting keeps huge values finite: for 1e308 and -1e308 the plain
    // difference would overflow, while this gives 1e308.
    const double half_range = (hi / 2 - lo / 2);
    QPolygonF current;
    for (int i = 0; i < run.size(); ++i) {
        current.push_back(run[i]);
        // The test below reads one sample before the jump and one after it, so the first and last
        // segments of a run are never split.
        if (i < 1 || i + 2 >= run.size())
            continue;
        const double a = run[i].y(), b = run[i + 1].y();
        const bool sign_flip = (a < 0 && b > 0) || (a > 0 && b < 0);
        const bool growing =
            std::abs(a) > std::abs(run[i - 1].y()) && std::abs(b) > std::abs(run[i + 2].y());
        // A pole needs opposite signs, magnitudes that grow towards the gap from both sides, and a
        // jump above half the run's range. For 1, 10, -10, -1 the middle jump gives 10 > 5 and the
        // run splits into 1, 10 and -10, -1. A steep zero crossing such as -10, -1, 1, 10 stays
        // joined because its magnitudes shrink towards the gap.
        if (sign_flip && growing && std::abs(b / 2 - a / 2) > half_range / 2) {
            out.push_back(std::move(current));
            current = {};
        }
    }
    if (!current.isEmpty())
        out.push_back(std::move(current));
}

}  // namespace

// Cuts the samples at each non-finite one: y = 1, 2, NaN, 4 gives the runs 1, 2 and 4. Surplus
// values in the longer array are ignored. Runs of one sample are kept, so they count in the data
// limits although draw skips them.
std::vector<QPolygonF> Line2D::pieces() const {
    std::vector<QPolygonF> runs;
    QPolygonF current;
    const std::size_t n = std::min(x_.size(), y_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (finite(x_[i], y_[i])) {
            current.push_back({x_[i], y_[i]});
        } else if (!current.isEmpty()) {
            runs.push_back(std::move(current));
            current = {};
        }
    }
    if (!current.isEmpty())
        runs.push_back(std::move(current));
    if (!break_at_poles_)
        return runs;
    std::vector<QPolygonF> out;
    for (const QPolygonF& run : runs)
        split_at_poles(run, out);
    return out;
}

DataLimits Line2D::data_limits() const {
    DataLimits limits;
    for (const QPolygonF& piece : pieces())
        for (const QPointF& p : piece) {
            DataLimits::widen(limits.x, p.x());
            DataLimits::widen(limits.y, p.y());
        }
    return limits;
}

std::vector<LegendEntry> Line2D::legend_entries() const {
    if (!shows_in_legend(label_))
        return {};
    return {{label_, color_, false, width_, style_}};
}

void Line2D::draw(Renderer& renderer) const {
    const Transform t = axes_.data_to_pixels();
    const QRectF box = axes_.box();
    const QPen pen = Renderer::pen(color_, width_, style_);
    renderer.set_clip(box);
    for (const QPolygonF& piece : pieces()) {
        if (piece.size() < 2)
            continue;
        QPolygonF pixels;
        pixels.reserve(piece.size());
        for (const QPointF& p : piece)
            pixels.push_back(t.map(p));
        // Clipping in pixels first keeps far-off coordinates of a deep zoom away from the painter.
        // One piece can leave and re-enter the box, hence several visible parts.
        for (const QPolygonF& visible : detail::clip_polyline(pixels, clip_rect(box)))
            renderer.draw_polyline(visible, pen);
    }
    renderer.clear_clip();
}

Markers::Markers(Axes2D& axes, std::vector<double> x, std::vector<double> y, QColor color,
                 double zorder)
    : Artist(zorder),
      axes_(axes),
      x_(std::move(x)),
      y_(std::move(y)),
      color_(color),
      size_(axes.style().marker_size) {}

// Skipping non-finite points shifts the later ones, so an index into this result does not match
// hover_texts_.
std::vector<QPointF> Markers::positions() const {
    std::vector<QPointF> out;
    const std::size_t n = std::min(x_.size(), y_.size());
    for (std::size_t i = 0; i < n; ++i)
        if (finite(x_[i], y_[i]))
            out.push_back({x_[i], y_[i]});
    return out;
}

void Markers::set_data(std::vector<double> x, std::vector<double> y,
                       std::vector<QString> hover_texts) {
    // Texts are matched to points by index, so all three are replaced together.
    x_ = std::move(x);
    y_ = std::move(y);
    hover_texts_ = std::move(hover_texts);
    set_stale();
}

// Nothing is marked stale because draw does not use the texts.
void Markers::set_hover_texts(std::vector<QString> texts) {
    hover_texts_ = std::move(texts);
}

// Walks the raw arrays rather than positions() so that the index returned also fits hover_texts_.
// The radius is inclusive, and of equally near markers the last wins, which is the one painted on
// top.
std::optional<std::size_t> Markers::marker_near(QPointF pixel, double radius_px) const {
    const Transform t = axes_.data_to_pixels();
    std::optional<std::size_t> best;
    double best_distance = radius_px;
    const std::size_t n = std::min(x_.size(), y_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!finite(x_[i], y_[i]))
            continue;
        const QPointF d = t.map({x_[i], y_[i]}) - pixel;
        const double distance = std::hypot(d.x(), d.y());
        if (distance <= best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

DataLimits Markers::data_limits() const {
    DataLimits limits;
    for (const QPointF& p : positions()) {
        DataLimits::widen(limits.x, p.x());
        DataLimits::widen(limits.y, p.y());
    }
    return limits;
}

std::vector<LegendEntry> Markers::legend_entries() const {
    if (!shows_in_legend(label_))
        return {};
    return {{label_, color_, true}};
}

std::optional<HoverInfo> Markers::hover(QPointF pixel) const {
    if (hover_texts_.empty())
        return std::nullopt;
    // The pointer need not hit the disc itself: a few pixels around it count.
    const double reach = Renderer::points_to_pixels(size_) / 2 + 4;
    // For a disc 8 px across the reach is 4 + 4 = 8 px from its centre.
    const std::optional<std::size_t> i = marker_near(pixel, reach);
    // There may be fewer texts than markers, and a text may be empty. Only the nearest marker is
    // asked; a farther one with a text does not step in.
    if (!i || *i >= hover_texts_.size() || hover_texts_[*i].isEmpty())
        return std::nullopt;
    return HoverInfo{hover_texts_[*i], std::nullopt, {}, true};
}

void Markers::set_color(QColor color) {
    color_ = color;
    set_stale();
}

void Markers::set_size(double points) {
    size_ = points;
    set_stale();
}

void Markers::set_label(QString label) {
    label_ = std::move(label);
    set_stale();
}

void Markers::draw(Renderer& renderer) const {
    const Transform t = axes_.data_to_pixels();
    const QRectF box = axes_.box();
    const double diameter = Renderer::points_to_pixels(size_);
    // Grown by a full diameter, so a disc centred just outside the box still shows the part that
    // reaches in.
    const QRectF near_box = box.adjusted(-diameter, -diameter, diameter, diameter);
    renderer.set_clip(box);
    for (const QPointF& p : positions()) {
        const QPointF px = t.map(p);
        if (near_box.contains(px))
            renderer.draw_disc(px, diameter, color_);
    }
    renderer.clear_clip();
}

ReferenceLine::ReferenceLine(Axes2D& axes, Orientation orientation, double value, QColor color,
                             double width, Qt::PenStyle style, double alpha)
    : Artist(LINE_ZORDER),
      axes_(axes),
      orientation_(orientation),
      value_(value),
      color_(color),
      width_(width),
      style_(style),
      alpha_(alpha) {}

DataLimits ReferenceLine::data_limits() const {
    DataLimits limits;
    // Only the axis the value lies on is widened; the line spans the other one whatever its
    // limits, so it has no say there.
    DataLimits::widen(orientation_ == Orientation::vertical ? limits.x : limits.y, value_);
    return limits;
}

void ReferenceLine::draw(Renderer& renderer) const {
    if (!std::isfinite(value_))
        return;
    const Transform t = axes_.data_to_pixels();
    const QRectF box = axes_.box();
    QPointF a, b;
    const double w = Renderer::points_to_pixels(width_);
    if (orientation_ == Orientation::horizontal) {
        const double y = Renderer::snap(t.map_y(value_), w);
        a = {box.left(), y};
        b = {box.right(), y};
    } else {
        const double x = Renderer::snap(t.map_x(value_), w);
        a = {x, box.top()};
        b = {x, box.bottom()};
    }
    // A value mapped more than 20 px outside the box leaves nothing to draw. Returning before
    // set_clip keeps the set and clear calls paired.
    const auto inside = detail::clip_segment(a, b, clip_rect(box));
    if (!inside)
        return;
    renderer.set_clip(box);
    renderer.draw_line(inside->first, inside->second,
                       Renderer::pen(color_, width_, style_, alpha_));
    renderer.clear_clip();
}

}  // namespace figure
