/*
 * Draws a 3-D data box seen from a given elevation and azimuth and fits its panes, edges, ticks
 * and labels around a pixel box. Data passes through the projection to screen coordinates and then
 * through a uniform scale to pixels. A frame holds both steps and the box corners for one pass;
 * the axis layout built from it chooses the edges and places the texts, and both the margins and
 * the drawing use that layout. Dragging and zooming change only the view angles and the zoom
 * factor, while the box follows the artists' data.
 */
#include "figure/axes3d.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "figure/contour3d.h"
#include "figure/normalize.h"
#include "figure/renderer.h"
#include "figure/surface3d.h"
#include "figure/ticks.h"

namespace figure {

namespace {

using proj3d::Vec3;

constexpr double TICK_PAD = 3.0;     // points between the edge and its tick labels
constexpr double LABEL_PAD = 4.0;    // default points between tick labels and the axis label
constexpr double TICK_LENGTH = 3.0;  // points, outwards from the edge
constexpr int MAX_TICKS = 6;
// Each axis of the data box extends beyond the data by this fraction of its span.
constexpr double BOX_MARGIN = 1.0 / 48;
// Zooming stops at these bounds, which keeps the factor positive and finite however often the
// wheel turns.
constexpr double MIN_ZOOM = 0.1;
constexpr double MAX_ZOOM = 10;

// Gives write access by axis number, so one loop can serve x, y and z. Anything other than 0 or 1
// means z.
double& coord(Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// An angle brought into (-180, 180].
double wrap_degrees(double a) {
    // fmod keeps the sign of its argument, hence the correction below: 190 gives 10 and then -170,
    // while -200 gives -20, is raised to 340 and ends as 160. Testing for <= 0 also turns -180
    // into 180.
    a = std::fmod(a + 180.0, 360.0);
    if (a <= 0)
        a += 360.0;
    return a - 180.0;
}

// Rounds to whole degrees and swaps the hyphen for a true minus sign, so -30.4 reads −30°.
// Rounding to an integer first means that -0.3 shows as 0 without a sign.
QString degrees(double a) {
    QString text = QString::number(std::lround(a));
    if (text.startsWith('-'))
        text.replace(0, 1, QChar(0x2212));
    return text + QChar(0x00B0);
}

// Half the extent of a w × h box along the unit direction n.
double half_extent(QPointF n, QSizeF size) {
    // For a box of 40 by 10 and the direction (0.6, 0.8) this is 12 + 4 = 16. Moving the box's
    // centre this far along n, plus a gap, keeps the whole box beyond the gap.
    return std::abs(n.x()) * size.width() / 2 + std::abs(n.y()) * size.height() / 2;
}

QRectF centred(QPointF centre, QSizeF size) {
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
            size.height()};
}

struct View3D {
    proj3d::ViewAngles view;
    double zoom;
};

}  // namespace

Axes3D::Axes3D(const Style& style)
    : Axes(style),
      tick_size_(style.font_size),
      tick_color_(style.tick),
      pane_fill_(QColor(128, 128, 128, 13)),
      pane_edge_(style.axis_edge),
      grid_color_(style.grid) {
    for (Label& label : labels_)
        label = {QString(), style.text, style.font_size, LABEL_PAD};
    // The default grid has a quarter of the style colour's opacity; a colour passed to grid()
    // later is used as given.
    grid_color_.setAlphaF(0.25 * grid_color_.alphaF());
}

Axes3D::~Axes3D() = default;

Surface3D& Axes3D::plot_surface(const GridData& grid, int rstride, int cstride,
                                std::shared_ptr<ScalarMappable> mappable, double alpha,
                                bool antialiased) {
    // The axes own the new artist, so the returned reference must not outlive them. Adopting it
    // also drops the cached data limits, and the box grows to include it.
    return adopt_artist(std::make_unique<Surface3D>(*this, grid, rstride, cstride,
                                                    std::move(mappable), alpha, antialiased));
}

ContourLines3D& Axes3D::contour(const GridData& grid, double offset, const Colormap& cmap,
                                double alpha) {
    return adopt_artist(std::make_unique<ContourLines3D>(*this, grid, offset, cmap, alpha));
}

// Contour planes above the eye's height move to the end and are drawn over the rest. With the eye
// at z = 5, a plane at 8 goes last and one at -2 keeps its place. The partition is stable, so the
// z-order survives within both groups.
void Axes3D::arrange(std::vector<const Artist*>& order) const {
    const double eye_z = projection().eye().z;
    std::stable_partition(order.begin(), order.end(), [eye_z](const Artist* artist) {
        const auto* plane = dynamic_cast<const ContourLines3D*>(artist);
        return !plane || plane->offset() <= eye_z;
    });
}

// Angles are stored as given; 400 stays 400 until a drag wraps it.
void Axes3D::view_init(double elev_deg, double azim_deg) {
    view_.elev_deg = elev_deg;
    view_.azim_deg = azim_deg;
    set_stale();
}

proj3d::DataBox Axes3D::data_box() const {
    const DataLimits& limits = artist_limits();
    auto axis = [](const std::optional<Interval>& range) {
        if (!range)
            return std::pair<double, double>{0.0, 1.0};
        // The range is made nonsingular before the margin is added, because a margin taken as a
        // fraction of a zero span would be zero too. A resulting range of 0 to 48 gets a margin of
        // 1 and becomes -1 to 49. An axis without data uses 0 to 1 with no margin.
        const auto [lo, hi] = nonsingular_range(range->lo, range->hi);
        const double margin = (hi - lo) * BOX_MARGIN;
        return std::pair<double, double>{lo - margin, hi + margin};
    };
    const auto [x0, x1] = axis(limits.x);
    const auto [y0, y1] = axis(limits.y);
    const auto [z0, z1] = axis(limits.z);
    return {x0, x1, y0, y1, z0, z1};
}

// Built afresh from the current data, angles and zoom on each call; loops over many points should
// take it once through frame().
proj3d::Projection Axes3D::projection() const {
    return proj3d::Projection(data_box(), view_, zoom_);
}

Transform Axes3D::screen_to_pixels() const {
    const auto limits = proj3d::Projection::screen_limits();
    const QRectF b = box();
    const double w = limits[1] - limits[0];
    const double h = limits[3] - limits[2];
    // The smaller scale fits the whole screen area without distortion. For an area of 2 by 2 in a
    // box of 600 by 400 the candidates are 300 and 200, so 200 is used and the spare width is
    // split between both sides.
    const double scale = std::min(b.width() / w, b.height() / h);
    const double mx = (limits[0] + limits[1]) / 2;
    const double my = (limits[2] + limits[3]) / 2;
    // The y scale is negative because pixel rows grow downwards. The offsets send the middle of
    // the screen area to the centre of the box.
    return Transform(scale, b.center().x() - scale * mx, -scale, b.center().y() + scale * my);
}

QPointF Axes3D::to_pixels(Vec3 data) const {
    const Vec3 p = projection().project(data);
    return screen_to_pixels().map({p.x, p.y});
}

// Axes are numbered 0 to 2 for x, y and z, and other numbers are ignored. An invalid colour, a
// size of zero or less, or a negative pad keeps the present value; a pad of 0 is a real setting.
void Axes3D::set_axis_label(int axis, QString text, QColor color, double size, double pad) {
    if (axis < 0 || axis > 2)
        return;
    Label& label = labels_[axis];
    label.text = std::move(text);
    if (color.isValid())
        label.color = color;
    if (size > 0)
        label.size = size;
    if (pad >= 0)
        label.pad = pad;
    set_stale();
}

void Axes3D::tick_params(double label_size, QColor label_color) {
    if (label_size > 0)
        tick_size_ = label_size;
    if (label_color.isValid())
        tick_color_ = label_color;
    set_stale();
}

// A fill with alpha 0 leaves only the outline, since draw_background() then skips the polygon.
void Axes3D::set_pane_colors(QColor fill, QColor edge) {
    pane_fill_ = fill;
    pane_edge_ = edge;
    set_stale();
}

// Width and line style are replaced on every call, whereas an invalid colour keeps the old one.
void Axes3D::grid(bool on, QColor color, double width, Qt::PenStyle style) {
    grid_on_ = on;
    if (color.isValid())
        grid_color_ = color;
    grid_width_ = width;
    grid_style_ = style;
    set_stale();
}

void Axes3D::drag_view(QPointF from_px, QPointF to_px) {
    const QRectF b = box();
    // The pixel distances are divided by the box size below, so a box without area can't be
    // dragged.
    if (b.width() <= 0 || b.height() <= 0)
        return;
    const double dx = to_px.x() - from_px.x();
    const double dy = to_px.y() - from_px.y();
    if (dx == 0 && dy == 0)
        return;
    // The view follows the pointer: dragging right turns the box to the right, dragging down
    // tips its top towards the viewer.
    view_.azim_deg = wrap_degrees(view_.azim_deg - dx / b.width() * 180.0);
    // Dragging across the full box turns the view by 180 degrees, so a third of the height adds
    // 60. The elevation wraps instead of stopping at the pole: 170 plus 30 becomes -160.
    view_.elev_deg = wrap_degrees(view_.elev_deg + dy / b.height() * 180.0);
    set_stale();
}

// The cursor position is ignored and the view scales as a whole. The factor is divided out because
// values below 1 zoom in: from 1, a factor of 0.8 gives 1.25.
void Axes3D::zoom_at(QPointF, double factor) {
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    zoom_ = std::clamp(zoom_ / factor, MIN_ZOOM, MAX_ZOOM);
    set_stale();
}

// Shows the view angles instead of coordinates, because a pixel stands for a whole line of sight
// and not for one data point.
QString Axes3D::cursor_text(QPointF) const {
    return QString("azimuth=%1, elevation=%2")
        .arg(degrees(view_.azim_deg), degrees(view_.elev_deg));
}

std::any Axes3D::saved_view() const {
    return View3D{view_, zoom_};
}

void Axes3D::restore_view(const std::any& view) {
    // A view saved by another kind of axes gives null here and is ignored.
    const auto* saved = std::any_cast<View3D>(&view);
    if (!saved)
        return;
    view_ = saved->view;
    zoom_ = saved->zoom;
    set_stale();
}

// Computes the projection once, so that all points of a pass share it. The result is a snapshot
// and must not be kept across a change of view, data or box.
Axes3D::Frame Axes3D::frame() const {
    const proj3d::Projection proj = projection();
    const proj3d::DataBox b = proj.box();
    return {proj,
            screen_to_pixels(),
            {b.xmin, b.ymin, b.zmin},
            {b.xmax, b.ymax, b.zmax},
            proj.back_panes_at_max()};
}

QPointF Axes3D::Frame::px(Vec3 v) const {
    // The projected z is dropped; only the position on screen matters here.
    const Vec3 p = proj.project(v);
    return screen.map({p.x, p.y});
}

std::array<Axes3D::AxisLayout, 3> Axes3D::axis_layouts() const {
    return axis_layouts(frame());
}

// Chooses one edge of the box per axis, finds which way is outward on screen, and measures and
// places the texts in pixels. Drawing and margins both read the result, so the room reserved
// matches what is drawn.
std::array<Axes3D::AxisLayout, 3> Axes3D::axis_layouts(const Frame& f) const {
    auto px = [&](Vec3 v) { return f.px(v); };
    const std::array<double, 3>& lo = f.lo;
    const std::array<double, 3>& hi = f.hi;
    const std::array<bool, 3>& back_at_max = f.back_at_max;
    std::array<double, 3> back{}, front{};
    for (int k = 0; k < 3; ++k) {
        // back holds the coordinate of each axis' rear pane and front the opposite side; the edges
        // below are picked by mixing the two.
        back[k] = back_at_max[k] ? hi[k] : lo[k];
        front[k] = back_at_max[k] ? lo[k] : hi[k];
    }
    const QPointF centre = px({(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2});

    // The entry of `at` for the axis itself is a placeholder, overwritten by the low end and then
    // the high end.
    auto edge_for = [&](int axis, std::array<double, 3> at) {
        std::array<Vec3, 2> edge;
        for (int end = 0; end < 2; ++end) {
            Vec3 v{at[0], at[1], at[2]};
            coord(v, axis) = end == 0 ? lo[axis] : hi[axis];
            edge[end] = v;
        }
        return edge;
    };

    std::array<AxisLayout, 3> out;
    // x and y along the front edges of the floor pane; z up the side edge further left.
    out[0].edge = edge_for(0, {0, front[1], back[2]});
    out[1].edge = edge_for(1, {front[0], 0, back[2]});
    // The two candidates each join one back side with one front side. Comparing the sums of their
    // end points' x picks the one further left on average; a tie goes to the first.
    const auto z_a = edge_for(2, {back[0], front[1], 0});
    const auto z_b = edge_for(2, {front[0], back[1], 0});
    out[2].edge = px(z_a[0]).x() + px(z_a[1]).x() <= px(z_b[0]).x() + px(z_b[1]).x() ? z_a : z_b;

    const QFont tick_font = Renderer::font(style().font_family, tick_size_);
    const double pad = Renderer::points_to_pixels(TICK_PAD + TICK_LENGTH);
    for (int axis = 0; axis < 3; ++axis) {
        AxisLayout& layout = out[axis];
        const QPointF a = px(layout.edge[0]);
        const QPointF e = px(layout.edge[1]);
        const QPointF mid = (a + e) / 2;
        QPointF d = e - a;
        const double length = std::hypot(d.x(), d.y());
        // A quarter turn of the edge's direction: (30, 40) has length 50 and gives (-0.8, 0.6). An
        // edge seen end-on has no direction, so down the screen is used instead of dividing by
        // zero.
        QPointF n = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 1);
        // Of the two normals, the one pointing away from the projected middle of the box is kept,
        // so labels land outside it.
        if (QPointF::dotProduct(n, mid - centre) < 0)
            n = -n;
        layout.outward = n;

        // Ticks beyond the box are dropped, as they would be drawn past the ends of the edge.
        // Formatting comes after this so that labels and ticks share their indices.
        for (double t : nice_ticks({lo[axis], hi[axis]}, MAX_TICKS))
            if (t >= lo[axis] && t <= hi[axis])
                layout.ticks.push_back(t);
        layout.labels = format_ticks(layout.ticks).labels;
        double reach = 0;
        for (std::size_t i = 0; i < layout.ticks.size(); ++i) {
            Vec3 v = layout.edge[0];
            coord(v, axis) = layout.ticks[i];
            const QSizeF size = Renderer::text_size(layout.labels[i], tick_font);
            const double extent = half_extent(n, size);
            // Adding half the label's extent puts its near side at the pad: with n straight down,
            // a pad of 8 and a height of 10, the centre lies 13 from the edge and the text covers
            // 8 to 18.
            layout.label_boxes.push_back(centred(px(v) + n * (pad + extent), size));
            // Keeps the full depth of the deepest tick label, here measured along the normal, so
            // the axis label can start beyond all of them.
            reach = std::max(reach, 2 * extent);
        }
        const Label& label = labels_[axis];
        if (!label.text.isEmpty()) {
            const QFont font = Renderer::font(style().font_family, label.size);
            const QSizeF size = Renderer::text_size(label.text, font);
            const double distance =
                pad + reach + Renderer::points_to_pixels(label.pad) + half_extent(n, size);
            // Stays a null rectangle for an axis without label text, which decoration_margins()
            // tests for.
            layout.axis_label_box = centred(mid + n * distance, size);
        }
    }
    return out;
}

QMarginsF Axes3D::decoration_margins() const {
    const QRectF b = box();
    // Starting from the box itself keeps the margins from going negative when all labels lie
    // inside it.
    QRectF reach = b;
    for (const AxisLayout& layout : axis_layouts()) {
        for (const QRectF& r : layout.label_boxes)
            reach = reach.united(r);
        if (!layout.axis_label_box.isNull())
            reach = reach.united(layout.axis_label_box);
    }
    double top = b.top() - reach.top();
    if (!title().isEmpty()) {
        const QFont font = Renderer::font(style().font_family, title_size());
        // The larger of the two is taken, not the sum, since the title is placed from the top of
        // the box regardless of the labels.
        top = std::max(top, Renderer::points_to_pixels(title_pad()) +
                                Renderer::text_size(title(), font).height());
    }
    return {b.left() - reach.left(), top, reach.right() - b.right(), reach.bottom() - b.bottom()};
}

// Draws panes, grid, axis lines, ticks and axis labels in that order, all of it beneath the
// artists.
void Axes3D::draw_background(Renderer& renderer) const {
    renderer.fill_rect(box(), facecolor());
    const Frame f = frame();
    auto px = [&](Vec3 v) { return f.px(v); };
    const std::array<double, 3>& lo = f.lo;
    const std::array<double, 3>& hi = f.hi;
    const std::array<bool, 3>& back_at_max = f.back_at_max;

    // The panes behind the data, one per axis.
    const QPen edge_pen = Renderer::pen(pane_edge_, style().edge_width);
    for (int k = 0; k < 3; ++k) {
        // The two axes that span the pane of axis k; for k = 1 they are 2 and 0.
        const int u = (k + 1) % 3, w = (k + 2) % 3;
        QPolygonF pane;
        // The corners go round the rectangle, as any other order would make the polygon cross
        // itself.
        for (const auto& [cu, cw] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            Vec3 v;
            coord(v, k) = back_at_max[k] ? hi[k] : lo[k];
            coord(v, u) = cu ? hi[u] : lo[u];
            coord(v, w) = cw ? hi[w] : lo[w];
            pane << px(v);
        }
        if (pane_fill_.alpha() > 0)
            renderer.fill_polygon(pane, pane_fill_);
        // A polyline doesn't close itself, so the first corner is repeated to draw the fourth
        // side.
        pane << pane.front();
        renderer.draw_polyline(pane, edge_pen);
    }

    const std::array<AxisLayout, 3> layouts = axis_layouts(f);
    if (grid_on_) {
        const QPen pen = Renderer::pen(grid_color_, grid_width_, grid_style_);
        for (int i = 0; i < 3; ++i)
            for (double t : layouts[i].ticks)
                for (int k = 0; k < 3; ++k) {
                    if (k == i)
                        continue;
                    // Axis numbers add up to 3, which leaves the remaining one: i = 0 and k = 2
                    // give m = 1. Each tick thus gets two lines, one on the rear pane of either
                    // other axis, running along m.
                    const int m = 3 - i - k;
                    Vec3 a, e;
                    coord(a, i) = coord(e, i) = t;
                    coord(a, k) = coord(e, k) = back_at_max[k] ? hi[k] : lo[k];
                    coord(a, m) = lo[m];
                    coord(e, m) = hi[m];
                    renderer.draw_line(px(a), px(e), pen);
                }
    }

    const QFont tick_font = Renderer::font(style().font_family, tick_size_);
    const QPen axis_pen = Renderer::pen(style().axis_edge, style().edge_width);
    const QPen tick_pen = Renderer::pen(tick_color_, style().edge_width);
    const double tick = Renderer::points_to_pixels(TICK_LENGTH);
    for (int axis = 0; axis < 3; ++axis) {
        const AxisLayout& layout = layouts[axis];
        renderer.draw_line(px(layout.edge[0]), px(layout.edge[1]), axis_pen);
        for (std::size_t i = 0; i < layout.ticks.size(); ++i) {
            Vec3 v = layout.edge[0];
            coord(v, axis) = layout.ticks[i];
            const QPointF p = px(v);
            renderer.draw_line(p, p + layout.outward * tick, tick_pen);
            // Centring on the measured box reproduces the placement from axis_layouts(), so the
            // font has to be the one used there.
            renderer.draw_text(layout.labels[i], tick_font, tick_color_,
                               layout.label_boxes[i].center(), HAlign::center, VAlign::center);
        }
        const Label& label = labels_[axis];
        if (!label.text.isEmpty())
            renderer.draw_text(label.text, Renderer::font(style().font_family, label.size),
                               label.color, layout.axis_label_box.center(), HAlign::center,
                               VAlign::center);
    }
}

// Only the title is left to draw here, because the axis labels are part of the background.
void Axes3D::draw_labels(Renderer& renderer) const {
    if (title().isEmpty())
        return;
    const QFont font = Renderer::font(style().font_family, title_size());
    renderer.draw_text(title(), font, title_color(),
                       {box().center().x(), box().top() - Renderer::points_to_pixels(title_pad())},
                       HAlign::center, VAlign::bottom);
}

}  // namespace figure
