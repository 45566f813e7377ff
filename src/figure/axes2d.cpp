#include "figure/axes2d.h"

#include <algorithm>
#include <cmath>

#include "figure/renderer.h"
#include "figure/ticks.h"

namespace figure {

namespace {

constexpr double TICK_PAD = 3.5;   // points between tick marks and their labels
constexpr double LABEL_PAD = 4.0;  // points between tick labels and axis labels
constexpr double TITLE_PAD = 6.0;  // points between the box and the title
constexpr double DECORATION_ZORDER = 2.5;

void widen(std::optional<Interval>& range, double v) {
    if (!range)
        range = Interval{v, v};
    else
        range = Interval{std::min(range->lo, v), std::max(range->hi, v)};
}

// Widens `view` around its centre so that it spans `span` (keeping its direction).
Interval widen_to(Interval view, double span) {
    const double centre = view.lo / 2 + view.hi / 2;
    const double half = view.hi >= view.lo ? span / 2 : -span / 2;
    return {centre - half, centre + half};
}

// Room for the tick labels: at most nine intervals, fewer when the axis is short.
int max_ticks_for(double length_px, double font_points, double labels_per_font) {
    const double length_points = length_px * 72.0 / Renderer::PIXELS_PER_INCH;
    const int space = static_cast<int>(std::floor(length_points / (font_points * labels_per_font)));
    return std::clamp(space, 2, 9) + 1;
}

}  // namespace

Axes2D::Axes2D(const Style& style)
    : Artist(0),
      style_(style),
      title_color_(style.text),
      xlabel_color_(style.text),
      ylabel_color_(style.text),
      face_(style.axes_face),
      edge_(style.axis_edge),
      tick_color_(style.tick),
      grid_color_(style.grid) {}

template <class T, class... Args>
T& Axes2D::add(Args&&... args) {
    auto artist = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *artist;
    ref.set_parent(this);
    artists_.push_back(std::move(artist));
    set_stale();
    return ref;
}

QColor Axes2D::next_cycle_color() {
    if (style_.color_cycle.empty())
        return style_.text;
    return style_.color_cycle[cycle_index_++ % style_.color_cycle.size()];
}

Line2D& Axes2D::plot(std::vector<double> x, std::vector<double> y, QColor color, QString label) {
    if (!color.isValid())
        color = next_cycle_color();
    return add<Line2D>(std::move(x), std::move(y), color, std::move(label));
}

Markers& Axes2D::scatter(std::vector<double> x, std::vector<double> y, QColor color,
                         double zorder) {
    if (!color.isValid())
        color = next_cycle_color();
    return add<Markers>(std::move(x), std::move(y), color, zorder);
}

ReferenceLine& Axes2D::axhline(double y, QColor color, double width, Qt::PenStyle style,
                               double alpha) {
    return add<ReferenceLine>(ReferenceLine::Orientation::horizontal, y, color, width, style,
                              alpha);
}

ReferenceLine& Axes2D::axvline(double x, QColor color, double width, Qt::PenStyle style,
                               double alpha) {
    return add<ReferenceLine>(ReferenceLine::Orientation::vertical, x, color, width, style, alpha);
}

Annotation& Axes2D::annotate(QString text, QPointF xy, QPointF xytext, QColor color,
                             double fontsize, ArrowProps arrow) {
    if (!color.isValid())
        color = style_.text;
    return add<Annotation>(std::move(text), xy, xytext, color, fontsize, std::move(arrow));
}

Legend& Axes2D::legend(LegendLocation location) {
    legend_ = std::make_unique<Legend>(*this, location);
    legend_->set_parent(this);
    set_stale();
    return *legend_;
}

void Axes2D::set_title(QString text, QColor color) {
    title_ = std::move(text);
    if (color.isValid())
        title_color_ = color;
    set_stale();
}

void Axes2D::set_xlabel(QString text, QColor color) {
    xlabel_ = std::move(text);
    if (color.isValid())
        xlabel_color_ = color;
    set_stale();
}

void Axes2D::set_ylabel(QString text, QColor color) {
    ylabel_ = std::move(text);
    if (color.isValid())
        ylabel_color_ = color;
    set_stale();
}

void Axes2D::set_facecolor(QColor color) {
    face_ = color;
    set_stale();
}

void Axes2D::set_edgecolor(QColor color) {
    edge_ = color;
    set_stale();
}

void Axes2D::tick_params(QColor color) {
    tick_color_ = color;
    set_stale();
}

void Axes2D::grid(bool on, QColor color) {
    grid_on_ = on;
    if (color.isValid())
        grid_color_ = color;
    set_stale();
}

void Axes2D::set_aspect_equal(bool on) {
    aspect_equal_ = on;
    set_stale();
}

void Axes2D::set_xlim(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi)
        return;
    xlim_ = Interval{lo, hi};
    set_stale();
}

void Axes2D::set_ylim(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo == hi)
        return;
    ylim_ = Interval{lo, hi};
    set_stale();
}

void Axes2D::autoscale(bool x, bool y) {
    if (x)
        xlim_.reset();
    if (y)
        ylim_.reset();
    set_stale();
}

std::optional<Interval> Axes2D::data_xrange() const {
    std::optional<Interval> range;
    for (const auto& artist : artists_) {
        if (const auto* line = dynamic_cast<const Line2D*>(artist.get())) {
            for (const QPolygonF& piece : line->pieces())
                for (const QPointF& p : piece)
                    widen(range, p.x());
        } else if (const auto* markers = dynamic_cast<const Markers*>(artist.get())) {
            for (const QPointF& p : markers->positions())
                widen(range, p.x());
        } else if (const auto* ref = dynamic_cast<const ReferenceLine*>(artist.get())) {
            if (ref->orientation() == ReferenceLine::Orientation::vertical &&
                std::isfinite(ref->value()))
                widen(range, ref->value());
        }
    }
    return range;
}

std::optional<Interval> Axes2D::data_yrange() const {
    std::optional<Interval> range;
    for (const auto& artist : artists_) {
        if (const auto* line = dynamic_cast<const Line2D*>(artist.get())) {
            for (const QPolygonF& piece : line->pieces())
                for (const QPointF& p : piece)
                    widen(range, p.y());
        } else if (const auto* markers = dynamic_cast<const Markers*>(artist.get())) {
            for (const QPointF& p : markers->positions())
                widen(range, p.y());
        } else if (const auto* ref = dynamic_cast<const ReferenceLine*>(artist.get())) {
            if (ref->orientation() == ReferenceLine::Orientation::horizontal &&
                std::isfinite(ref->value()))
                widen(range, ref->value());
        }
    }
    return range;
}

Interval Axes2D::requested_xlim() const {
    if (xlim_)
        return *xlim_;
    const auto range = data_xrange();
    return range ? padded_limits(range->lo, range->hi) : Interval{0, 1};
}

Interval Axes2D::requested_ylim() const {
    if (ylim_)
        return *ylim_;
    const auto range = data_yrange();
    return range ? padded_limits(range->lo, range->hi) : Interval{0, 1};
}

Interval Axes2D::xlim() const {
    Interval x = requested_xlim();
    if (!aspect_equal_ || box_.width() <= 0 || box_.height() <= 0)
        return x;
    const Interval y = requested_ylim();
    const double sx = box_.width() / std::abs(x.span());
    const double sy = box_.height() / std::abs(y.span());
    return sx > sy ? widen_to(x, box_.width() / sy) : x;
}

Interval Axes2D::ylim() const {
    Interval y = requested_ylim();
    if (!aspect_equal_ || box_.width() <= 0 || box_.height() <= 0)
        return y;
    const Interval x = requested_xlim();
    const double sx = box_.width() / std::abs(x.span());
    const double sy = box_.height() / std::abs(y.span());
    return sy > sx ? widen_to(y, box_.height() / sx) : y;
}

void Axes2D::pan_pixels(QPointF from_px, QPointF to_px) {
    const QPointF from = to_data(from_px);
    const QPointF to = to_data(to_px);
    const Interval x = xlim();
    const Interval y = ylim();
    const double dx = from.x() - to.x();
    const double dy = from.y() - to.y();
    set_xlim(x.lo + dx, x.hi + dx);
    set_ylim(y.lo + dy, y.hi + dy);
}

void Axes2D::zoom_at(QPointF centre_px, double factor) {
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const QPointF c = to_data(centre_px);
    const Interval x = xlim();
    const Interval y = ylim();
    set_xlim(c.x() + (x.lo - c.x()) * factor, c.x() + (x.hi - c.x()) * factor);
    set_ylim(c.y() + (y.lo - c.y()) * factor, c.y() + (y.hi - c.y()) * factor);
}

void Axes2D::zoom_to_pixel_rect(const QRectF& rect_px) {
    const QRectF r = rect_px.normalized().intersected(box_);
    if (r.width() < 3 || r.height() < 3)
        return;
    const QPointF a = to_data(r.bottomLeft());
    const QPointF b = to_data(r.topRight());
    set_xlim(std::min(a.x(), b.x()), std::max(a.x(), b.x()));
    set_ylim(std::min(a.y(), b.y()), std::max(a.y(), b.y()));
}

void Axes2D::set_box(const QRectF& box_px) {
    box_ = box_px;
}

void Axes2D::clear_stale_all() {
    clear_stale();
    for (const auto& artist : artists_)
        artist->clear_stale();
    if (legend_)
        legend_->clear_stale();
}

Transform Axes2D::data_to_axes() const {
    return Transform::between(xlim(), ylim(), {0, 1}, {0, 1});
}

Transform Axes2D::axes_to_pixels() const {
    // Axes fraction 0 is the bottom of the box: pixel rows grow downwards.
    return Transform::between({0, 1}, {0, 1}, {box_.left(), box_.right()},
                              {box_.bottom(), box_.top()});
}

Transform Axes2D::data_to_pixels() const {
    return data_to_axes().then(axes_to_pixels());
}

namespace {

struct AxisTicks {
    std::vector<double> values;
    TickLabels labels;
};

AxisTicks ticks_for(Interval view, double length_px, double font_points, double per_font) {
    AxisTicks t;
    t.values = nice_ticks(view, max_ticks_for(length_px, font_points, per_font));
    t.labels = format_ticks(t.values);
    return t;
}

}  // namespace

QMarginsF Axes2D::decoration_margins() const {
    const QFont tick_font = Renderer::font(style_.font_family, style_.font_size);
    const double tick = Renderer::points_to_pixels(style_.tick_length);
    const double pad = Renderer::points_to_pixels(TICK_PAD);
    const double line_height = Renderer::text_size("0", tick_font).height();

    const AxisTicks yt = ticks_for(ylim(), box_.height(), style_.font_size, 2);
    double label_width = 0;
    for (const QString& label : yt.labels.labels)
        label_width = std::max(label_width, Renderer::text_size(label, tick_font).width());
    double left = tick + pad + label_width;
    if (!ylabel_.isEmpty())
        left += Renderer::points_to_pixels(LABEL_PAD) + line_height;

    double bottom = tick + pad + line_height;
    if (!xlabel_.isEmpty())
        bottom += Renderer::points_to_pixels(LABEL_PAD) + line_height;

    double top = yt.labels.corner_text.isEmpty() ? 0 : line_height;
    if (!title_.isEmpty()) {
        const QFont title_font = Renderer::font(style_.font_family, style_.title_size);
        top += Renderer::points_to_pixels(TITLE_PAD) +
               Renderer::text_size(title_, title_font).height();
    }
    const AxisTicks xt = ticks_for(xlim(), box_.width(), style_.font_size, 3);
    double right = 0;
    if (!xt.labels.labels.empty())
        right = Renderer::text_size(xt.labels.labels.back(), tick_font).width() / 2;
    return {left, top, right, bottom};
}

void Axes2D::draw_ticks_and_grid(Renderer& renderer, bool grid_pass) const {
    const Transform t = data_to_pixels();
    const AxisTicks xt = ticks_for(xlim(), box_.width(), style_.font_size, 3);
    const AxisTicks yt = ticks_for(ylim(), box_.height(), style_.font_size, 2);

    if (grid_pass) {
        if (!grid_on_)
            return;
        const QPen pen = Renderer::pen(grid_color_, style_.grid_width);
        const double w = pen.widthF();
        renderer.set_clip(box_);
        for (double v : xt.values) {
            const double x = Renderer::snap(t.map_x(v), w);
            renderer.draw_line({x, box_.top()}, {x, box_.bottom()}, pen);
        }
        for (double v : yt.values) {
            const double y = Renderer::snap(t.map_y(v), w);
            renderer.draw_line({box_.left(), y}, {box_.right(), y}, pen);
        }
        renderer.clear_clip();
        return;
    }

    const QFont font = Renderer::font(style_.font_family, style_.font_size);
    const double tick = Renderer::points_to_pixels(style_.tick_length);
    const double pad = Renderer::points_to_pixels(TICK_PAD);
    const QPen pen = Renderer::pen(tick_color_, style_.edge_width);
    QPen tick_pen = pen;
    tick_pen.setCapStyle(Qt::FlatCap);
    for (std::size_t i = 0; i < xt.values.size(); ++i) {
        const double x = Renderer::snap(t.map_x(xt.values[i]), tick_pen.widthF());
        renderer.draw_line({x, box_.bottom()}, {x, box_.bottom() + tick}, tick_pen);
        renderer.draw_text(xt.labels.labels[i], font, tick_color_, {x, box_.bottom() + tick + pad},
                           HAlign::center, VAlign::top);
    }
    for (std::size_t i = 0; i < yt.values.size(); ++i) {
        const double y = Renderer::snap(t.map_y(yt.values[i]), tick_pen.widthF());
        renderer.draw_line({box_.left() - tick, y}, {box_.left(), y}, tick_pen);
        renderer.draw_text(yt.labels.labels[i], font, tick_color_, {box_.left() - tick - pad, y},
                           HAlign::right, VAlign::center);
    }
    const double line_height = renderer.text_size("0", font).height();
    renderer.draw_text(xt.labels.corner_text, font, tick_color_,
                       {box_.right(), box_.bottom() + tick + pad + line_height}, HAlign::right,
                       VAlign::top);
    renderer.draw_text(yt.labels.corner_text, font, tick_color_, {box_.left(), box_.top()},
                       HAlign::left, VAlign::bottom);
}

void Axes2D::draw_labels(Renderer& renderer) const {
    const QFont font = Renderer::font(style_.font_family, style_.font_size);
    const double tick = Renderer::points_to_pixels(style_.tick_length);
    const double pad = Renderer::points_to_pixels(TICK_PAD);
    const double label_pad = Renderer::points_to_pixels(LABEL_PAD);
    const double line_height = renderer.text_size("0", font).height();

    if (!xlabel_.isEmpty())
        renderer.draw_text(
            xlabel_, font, xlabel_color_,
            {box_.center().x(), box_.bottom() + tick + pad + line_height + label_pad},
            HAlign::center, VAlign::top);
    if (!ylabel_.isEmpty()) {
        const AxisTicks yt = ticks_for(ylim(), box_.height(), style_.font_size, 2);
        double label_width = 0;
        for (const QString& label : yt.labels.labels)
            label_width = std::max(label_width, renderer.text_size(label, font).width());
        renderer.draw_text(ylabel_, font, ylabel_color_,
                           {box_.left() - tick - pad - label_width - label_pad, box_.center().y()},
                           HAlign::center, VAlign::bottom, 90);
    }
    if (!title_.isEmpty()) {
        const QFont title_font = Renderer::font(style_.font_family, style_.title_size);
        double top = box_.top() - Renderer::points_to_pixels(TITLE_PAD);
        const AxisTicks yt = ticks_for(ylim(), box_.height(), style_.font_size, 2);
        if (!yt.labels.corner_text.isEmpty())
            top -= line_height;
        renderer.draw_text(title_, title_font, title_color_, {box_.center().x(), top},
                           HAlign::center, VAlign::bottom);
    }
}

void Axes2D::draw_frame(Renderer& renderer) const {
    const QPen pen = Renderer::pen(edge_, style_.edge_width);
    const double w = pen.widthF();
    renderer.stroke_rect(
        QRectF(QPointF(Renderer::snap(box_.left(), w), Renderer::snap(box_.top(), w)),
               QPointF(Renderer::snap(box_.right(), w), Renderer::snap(box_.bottom(), w))),
        pen);
}

void Axes2D::draw(Renderer& renderer) const {
    if (!visible())
        return;
    renderer.fill_rect(box_, face_);
    draw_ticks_and_grid(renderer, true);

    std::vector<const Artist*> order;
    for (const auto& artist : artists_)
        if (artist->visible())
            order.push_back(artist.get());
    if (legend_ && legend_->visible())
        order.push_back(legend_.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const Artist* a, const Artist* b) { return a->zorder() < b->zorder(); });

    bool decorated = false;
    for (const Artist* artist : order) {
        if (!decorated && artist->zorder() >= DECORATION_ZORDER) {
            draw_frame(renderer);
            draw_ticks_and_grid(renderer, false);
            decorated = true;
        }
        artist->draw(renderer);
    }
    if (!decorated) {
        draw_frame(renderer);
        draw_ticks_and_grid(renderer, false);
    }
    draw_labels(renderer);
}

}  // namespace figure
