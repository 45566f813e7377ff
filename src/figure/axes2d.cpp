/*
 * Turns view limits and a pixel box into a drawn 2-D plot. Each axis takes its limits from a fixed
 * interval or, without one, from the artists' data; equal scaling may then widen one of them, and
 * the result feeds the transform used for ticks, grid and mouse positions. Ticks and transforms
 * are computed anew on each call, so the margins and the drawing steps agree as long as they use
 * the same pads and tick arguments. Face and grid go down first, frame and ticks come at their own
 * z-order, and axis labels and title follow. Mouse actions end up as changes to the fixed limits.
 */
#include "figure/axes2d.h"

#include <algorithm>
#include <cmath>

#include "figure/renderer.h"
#include "figure/ticks.h"

namespace figure {

namespace {

constexpr double TICK_PAD = 3.5;   // points between tick marks and their labels
constexpr double LABEL_PAD = 4.0;  // points between tick labels and axis labels
// Lies between curves at 2 and markers at 3, so the frame and ticks cover curves while a point on
// the border stays whole.
constexpr double DECORATION_ZORDER = 2.5;

// Widens `view` around its centre so that it spans `span` (keeping its direction).
Interval widen_to(Interval view, double span) {
    // Halving before adding keeps the sum from overflowing when both limits are huge.
    const double centre = view.lo / 2 + view.hi / 2;
    // A reversed view gets a negative half: {10, 0} widened to 20 has centre 5 and half -10, which
    // gives {15, -5}.
    const double half = view.hi >= view.lo ? span / 2 : -span / 2;
    return {centre - half, centre + half};
}

// Room for the tick labels: at most nine intervals, fewer when the axis is short.
int max_ticks_for(double length_px, double font_points, double labels_per_font) {
    // Font sizes are in points, so the length is converted before the two are compared.
    const double length_points = length_px * 72.0 / Renderer::PIXELS_PER_INCH;
    const int space = static_cast<int>(std::floor(length_points / (font_points * labels_per_font)));
    // The clamp counts intervals and the added one turns them into ticks. An axis of 100 points
    // with a 10-point font and factor 3 has room for 3 intervals, so 4 ticks; the result stays
    // between 3 and 10 for short and long axes.
    return std::clamp(space, 2, 9) + 1;
}

// The limits of a 2-D view: fixed ones, or none where they follow the data.
struct View2D {
    std::optional<Interval> x, y;
};

}  // namespace

Axes2D::Axes2D(const Style& style)
    : Axes(style),
      xlabel_color_(style.text),
      ylabel_color_(style.text),
      tick_color_(style.tick),
      grid_color_(style.grid) {}

Axes2D::~Axes2D() = default;

// The index moves on only when a colour is handed out, and it wraps: with three colours the fourth
// call returns the first again. The check for an empty cycle also keeps the modulo from dividing
// by zero.
QColor Axes2D::next_cycle_color() {
    if (style().color_cycle.empty())
        return style().text;
    return style().color_cycle[cycle_index_++ % style().color_cycle.size()];
}

// A curve with an explicit colour leaves the cycle where it was, so the next automatic curve still
// gets the next unused entry.
Line2D& Axes2D::plot(std::vector<double> x, std::vector<double> y, QColor color, QString label) {
    if (!color.isValid())
        color = next_cycle_color();
    return add<Line2D>(std::move(x), std::move(y), color, std::move(label));
}

Markers& Axes2D::scatter(std::vector<double> x, std::vector<double> y, QColor color,
                         double zorder) {
    // Shares its counter with plot(), so automatic curves and markers don't repeat a colour until
    // the cycle wraps.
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
        color = style().text;
    return add<Annotation>(std::move(text), xy, xytext, color, fontsize, std::move(arrow));
}

Legend& Axes2D::legend(LegendLocation location) {
    // The legend is held apart from the artist list and reaches the draw loop through
    // extra_artists(). Assigning here destroys an earlier legend, so references returned by
    // previous calls become invalid.
    legend_ = std::make_unique<Legend>(*this, location);
    legend_->set_parent(this);
    set_stale();
    return *legend_;
}

void Axes2D::set_xlabel(QString text, QColor color) {
    xlabel_ = std::move(text);
    // An invalid colour keeps the one set before, so a text can be changed alone.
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

// Non-finite or equal limits are ignored and the old view stays, because the scales divide by the
// span. lo > hi is accepted and gives a reversed axis.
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

// A false argument leaves that axis as it is; it doesn't fix an automatic one.
void Axes2D::autoscale(bool x, bool y) {
    if (x)
        xlim_.reset();
    if (y)
        ylim_.reset();
    set_stale();
}

std::optional<Interval> Axes2D::data_xrange() const {
    return artist_limits().x;
}

std::optional<Interval> Axes2D::data_yrange() const {
    return artist_limits().y;
}

void Axes2D::set_tight_autoscale(bool on) {
    tight_autoscale_ = on;
    set_stale();
}

// Fixed limits win, then the padded data range, and axes without usable data show 0 to 1. This
// must not call xlim() or ylim(), which build on it.
Interval Axes2D::requested_xlim() const {
    if (xlim_)
        return *xlim_;
    const auto range = data_xrange();
    return range ? padded_limits(range->lo, range->hi, tight_autoscale_ ? 0 : 0.05)
                 : Interval{0, 1};
}

Interval Axes2D::requested_ylim() const {
    if (ylim_)
        return *ylim_;
    const auto range = data_yrange();
    return range ? padded_limits(range->lo, range->hi, tight_autoscale_ ? 0 : 0.05)
                 : Interval{0, 1};
}

// Under equal scaling the axis with more pixels per unit is widened to match the other. In a box
// of 600 by 300 with both requests 0 to 10, sx is 60 and sy is 30, so x spans 600 / 30 = 20 and
// becomes -5 to 15, while ylim() leaves y alone. A box without area skips this, as its scales
// would be zero.
Interval Axes2D::xlim() const {
    Interval x = requested_xlim();
    if (!aspect_equal_ || box().width() <= 0 || box().height() <= 0)
        return x;
    const Interval y = requested_ylim();
    const double sx = box().width() / std::abs(x.span());
    const double sy = box().height() / std::abs(y.span());
    return sx > sy ? widen_to(x, box().width() / sy) : x;
}

// Mirrors xlim() with the comparison turned round. Both start from the requested limits and
// compare strictly, so at most one axis widens and equal scales leave both unchanged.
Interval Axes2D::ylim() const {
    Interval y = requested_ylim();
    if (!aspect_equal_ || box().width() <= 0 || box().height() <= 0)
        return y;
    const Interval x = requested_xlim();
    const double sx = box().width() / std::abs(x.span());
    const double sy = box().height() / std::abs(y.span());
    return sy > sx ? widen_to(y, box().height() / sx) : y;
}

void Axes2D::pan_pixels(QPointF from_px, QPointF to_px) {
    // Both points are converted under the old view; after a limit changes, the same pixel would
    // mean other data.
    const QPointF from = to_data(from_px);
    const QPointF to = to_data(to_px);
    // Both drawn limits are read before either is set, since under equal scaling a new x range can
    // change what ylim() returns.
    const Interval x = xlim();
    const Interval y = ylim();
    // Dragging from data x 3 to 5 shifts a view of 0 to 10 by -2, to -2 to 8, and 3 then sits
    // where 5 was. Setting the limits also ends autoscaling on both axes.
    const double dx = from.x() - to.x();
    const double dy = from.y() - to.y();
    set_xlim(x.lo + dx, x.hi + dx);
    set_ylim(y.lo + dy, y.hi + dy);
}

void Axes2D::zoom_at(QPointF centre_px, double factor) {
    // Written as a negation so that NaN is rejected along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const QPointF c = to_data(centre_px);
    const Interval x = xlim();
    const Interval y = ylim();
    // Distances from the centre are scaled, so the point under the cursor stays put: with centre 4
    // and factor 0.5, 0 to 10 becomes 2 to 7, and 4 is still 40% of the way along.
    set_xlim(c.x() + (x.lo - c.x()) * factor, c.x() + (x.hi - c.x()) * factor);
    set_ylim(c.y() + (y.lo - c.y()) * factor, c.y() + (y.hi - c.y()) * factor);
}

void Axes2D::zoom_to_pixel_rect(const QRectF& rect_px) {
    // Normalizing accepts a rectangle dragged in any direction, and clipping ignores the part
    // outside the box. What remains must be at least 3 pixels each way, so a click or a thin
    // sliver doesn't zoom.
    const QRectF r = rect_px.normalized().intersected(box());
    if (r.width() < 3 || r.height() < 3)
        return;
    // Both corners are converted before set_xlim() alters the transform that to_data() uses.
    const QPointF a = to_data(r.bottomLeft());
    const QPointF b = to_data(r.topRight());
    set_xlim(std::min(a.x(), b.x()), std::max(a.x(), b.x()));
    set_ylim(std::min(a.y(), b.y()), std::max(a.y(), b.y()));
}

QString Axes2D::cursor_text(QPointF pixel) const {
    const QPointF data = to_data(pixel);
    const Transform t = data_to_pixels();
    // The inverse scale is the data step of one pixel: 10 units over 500 pixels give 0.02. abs()
    // is needed because the y scale is negative for an axis that grows upwards.
    return QString("x=%1  y=%2")
        .arg(coordinate_text(data.x(), std::abs(1 / t.scale_x())),
             coordinate_text(data.y(), std::abs(1 / t.scale_y())));
}

std::any Axes2D::saved_view() const {
    // Stores the fixed limits, not the drawn ones, so an axis that follows its data does so again
    // after restoring.
    return View2D{xlim_, ylim_};
}

void Axes2D::restore_view(const std::any& view) {
    // The pointer form of any_cast yields null for a view saved by another kind of axes, which is
    // then ignored instead of throwing.
    const auto* saved = std::any_cast<View2D>(&view);
    if (!saved)
        return;
    xlim_ = saved->x;
    ylim_ = saved->y;
    set_stale();
}

// Hands out a borrowed pointer; the axes keep ownership, and legend() may replace the object.
std::vector<Artist*> Axes2D::extra_artists() const {
    if (legend_)
        return {legend_.get()};
    return {};
}

double Axes2D::decoration_zorder() const {
    return DECORATION_ZORDER;
}

Transform Axes2D::data_to_axes() const {
    // Uses the drawn limits, so equal scaling reaches everything that is mapped through here.
    return Transform::between(xlim(), ylim(), {0, 1}, {0, 1});
}

Transform Axes2D::axes_to_pixels() const {
    // Axes fraction 0 is the bottom of the box: pixel rows grow downwards.
    return Transform::between({0, 1}, {0, 1}, {box().left(), box().right()},
                              {box().bottom(), box().top()});
}

Transform Axes2D::data_to_pixels() const {
    return data_to_axes().then(axes_to_pixels());
}

namespace {

// values[i] belongs to labels.labels[i]; the drawing loops index both with the same i.
struct AxisTicks {
    std::vector<double> values;
    TickLabels labels;
};

// Margins and drawing must pass the same arguments for an axis, or the room reserved won't fit the
// labels drawn. The x axis uses factor 3 and the y axis 2, since labels side by side need more
// room than stacked ones.
AxisTicks ticks_for(Interval view, double length_px, double font_points, double per_font) {
    AxisTicks t;
    t.values = nice_ticks(view, max_ticks_for(length_px, font_points, per_font));
    t.labels = format_ticks(t.values);
    return t;
}

}  // namespace

// Adds up the same distances that the drawing functions use, so a change to an offset there has to
// be made here too. The tick labels depend on the current box, so a new box size can change the
// result.
QMarginsF Axes2D::decoration_margins() const {
    const QFont tick_font = Renderer::font(style().font_family, style().font_size);
    const double tick = Renderer::points_to_pixels(style().tick_length);
    const double pad = Renderer::points_to_pixels(TICK_PAD);
    const double line_height = Renderer::text_size("0", tick_font).height();

    const AxisTicks yt = ticks_for(ylim(), box().height(), style().font_size, 2);
    double label_width = 0;
    for (const QString& label : yt.labels.labels)
        label_width = std::max(label_width, Renderer::text_size(label, tick_font).width());
    double left = tick + pad + label_width;
    // Labels may hold math text taller than a line: reserve their measured height.
    if (!ylabel_.isEmpty())
        left += Renderer::points_to_pixels(LABEL_PAD) +
                std::max(line_height, Renderer::text_size(ylabel_, tick_font).height());

    double bottom = tick + pad + line_height;
    if (!xlabel_.isEmpty())
        bottom += Renderer::points_to_pixels(LABEL_PAD) +
                  std::max(line_height, Renderer::text_size(xlabel_, tick_font).height());

    // The y axis' corner text sits on top of the box and the title above that, so their heights
    // add up.
    double top = yt.labels.corner_text.isEmpty() ? 0 : line_height;
    if (!title().isEmpty()) {
        const QFont title_font = Renderer::font(style().font_family, title_size());
        top += Renderer::points_to_pixels(title_pad()) +
               Renderer::text_size(title(), title_font).height();
    }
    // The last x label is centred on its tick, which may lie at the right edge, so half its width
    // can stick out: 15 pixels for a label of 30.
    const AxisTicks xt = ticks_for(xlim(), box().width(), style().font_size, 3);
    double right = 0;
    if (!xt.labels.labels.empty())
        right = Renderer::text_size(xt.labels.labels.back(), tick_font).width() / 2;
    return {left, top, right, bottom};
}

// Runs twice per draw: the grid pass belongs to the background, below the artists, and the other
// pass draws tick marks and texts at the decoration's z-order.
void Axes2D::draw_ticks_and_grid(Renderer& renderer, bool grid_pass) const {
    const Transform t = data_to_pixels();
    const AxisTicks xt = ticks_for(xlim(), box().width(), style().font_size, 3);
    const AxisTicks yt = ticks_for(ylim(), box().height(), style().font_size, 2);

    if (grid_pass) {
        if (!grid_on_)
            return;
        const QPen pen = Renderer::pen(grid_color_, style().grid_width);
        const double w = pen.widthF();
        // The clip has to be cleared before returning, or it would also cut off what is drawn
        // outside the box later.
        renderer.set_clip(box());
        for (double v : xt.values) {
            const double x = Renderer::snap(t.map_x(v), w);
            renderer.draw_line({x, box().top()}, {x, box().bottom()}, pen);
        }
        for (double v : yt.values) {
            const double y = Renderer::snap(t.map_y(v), w);
            renderer.draw_line({box().left(), y}, {box().right(), y}, pen);
        }
        renderer.clear_clip();
        return;
    }

    const QFont font = Renderer::font(style().font_family, style().font_size);
    const double tick = Renderer::points_to_pixels(style().tick_length);
    const double pad = Renderer::points_to_pixels(TICK_PAD);
    const QPen pen = Renderer::pen(tick_color_, style().edge_width);
    QPen tick_pen = pen;
    // A flat cap ends the mark exactly at its end points; a square one would extend it by half the
    // pen width into the box.
    tick_pen.setCapStyle(Qt::FlatCap);
    for (std::size_t i = 0; i < xt.values.size(); ++i) {
        const double x = Renderer::snap(t.map_x(xt.values[i]), tick_pen.widthF());
        renderer.draw_line({x, box().bottom()}, {x, box().bottom() + tick}, tick_pen);
        renderer.draw_text(xt.labels.labels[i], font, tick_color_, {x, box().bottom() + tick + pad},
                           HAlign::center, VAlign::top);
    }
    for (std::size_t i = 0; i < yt.values.size(); ++i) {
        const double y = Renderer::snap(t.map_y(yt.values[i]), tick_pen.widthF());
        renderer.draw_line({box().left() - tick, y}, {box().left(), y}, tick_pen);
        renderer.draw_text(yt.labels.labels[i], font, tick_color_, {box().left() - tick - pad, y},
                           HAlign::right, VAlign::center);
    }
    const double line_height = renderer.text_size("0", font).height();
    // The x text goes one line below the tick labels at the right end, the y text directly above
    // the top left corner.
    renderer.draw_text(xt.labels.corner_text, font, tick_color_,
                       {box().right(), box().bottom() + tick + pad + line_height}, HAlign::right,
                       VAlign::top);
    renderer.draw_text(yt.labels.corner_text, font, tick_color_, {box().left(), box().top()},
                       HAlign::left, VAlign::bottom);
}

// Offsets repeat the sums in decoration_margins(), which reserved the room for these texts.
void Axes2D::draw_labels(Renderer& renderer) const {
    const QFont font = Renderer::font(style().font_family, style().font_size);
    const double tick = Renderer::points_to_pixels(style().tick_length);
    const double pad = Renderer::points_to_pixels(TICK_PAD);
    const double label_pad = Renderer::points_to_pixels(LABEL_PAD);
    const double line_height = renderer.text_size("0", font).height();

    if (!xlabel_.isEmpty())
        renderer.draw_text(
            xlabel_, font, xlabel_color_,
            {box().center().x(), box().bottom() + tick + pad + line_height + label_pad},
            HAlign::center, VAlign::top);
    if (!ylabel_.isEmpty()) {
        // The widest tick label decides how far left the axis label goes, so the ticks are worked
        // out again here.
        const AxisTicks yt = ticks_for(ylim(), box().height(), style().font_size, 2);
        double label_width = 0;
        for (const QString& label : yt.labels.labels)
            label_width = std::max(label_width, renderer.text_size(label, font).width());
        renderer.draw_text(
            ylabel_, font, ylabel_color_,
            {box().left() - tick - pad - label_width - label_pad, box().center().y()},
            HAlign::center, VAlign::bottom, 90);
    }
    if (!title().isEmpty()) {
        const QFont title_font = Renderer::font(style().font_family, title_size());
        double top = box().top() - Renderer::points_to_pixels(title_pad());
        const AxisTicks yt = ticks_for(ylim(), box().height(), style().font_size, 2);
        // Lifts the title by one line so that it clears the corner text drawn at the top of the
        // box.
        if (!yt.labels.corner_text.isEmpty())
            top -= line_height;
        renderer.draw_text(title(), title_font, title_color(), {box().center().x(), top},
                           HAlign::center, VAlign::bottom);
    }
}

void Axes2D::draw_frame(Renderer& renderer) const {
    const QPen pen = Renderer::pen(edgecolor(), style().edge_width);
    const double w = pen.widthF();
    // Edges are snapped with the same pen width as the tick marks, so a tick at a limit lines up
    // with the frame.
    renderer.stroke_rect(
        QRectF(QPointF(Renderer::snap(box().left(), w), Renderer::snap(box().top(), w)),
               QPointF(Renderer::snap(box().right(), w), Renderer::snap(box().bottom(), w))),
        pen);
}

void Axes2D::draw_background(Renderer& renderer) const {
    // The fill must come first, as it would cover the grid.
    renderer.fill_rect(box(), facecolor());
    draw_ticks_and_grid(renderer, true);
}

void Axes2D::draw_decoration(Renderer& renderer) const {
    draw_frame(renderer);
    draw_ticks_and_grid(renderer, false);
}

}  // namespace figure
