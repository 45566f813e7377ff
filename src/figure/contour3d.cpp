/*
 * Traces the contour lines once, at construction, and keeps them in data coordinates with one
 * colour per level. Drawing projects them again each time, so a turned or zoomed view needs no new
 * tracing. The axes are held by reference and must outlive this object.
 */
#include "figure/contour3d.h"

#include <algorithm>

#include "figure/detail/contour.h"
#include "figure/normalize.h"
#include "figure/renderer.h"

namespace figure {

namespace {
constexpr int LINE_LEVELS = 7;
}  // namespace

ContourLines3D::ContourLines3D(Axes3D& axes, const GridData& grid, double offset,
                               const Colormap& cmap, double alpha)
    : Artist(CONTOUR3D_ZORDER), axes_(axes), offset_(offset), alpha_(std::clamp(alpha, 0.0, 1.0)) {
    // Done before the validity check, so the plane counts towards the z limits even when the grid
    // gives no lines. The grid's own heights are not added.
    DataLimits::widen(limits_.z, offset);
    if (!grid.valid())
        return;
    const std::vector<double> xs = grid.column_x();
    const std::vector<double> ys = grid.row_y();
    DataLimits::widen(limits_.x, xs);
    DataLimits::widen(limits_.y, ys);

    const auto [zmin, zmax] = std::minmax_element(grid.z.begin(), grid.z.end());
    levels_ = detail::auto_levels(*zmin, *zmax, LINE_LEVELS, detail::LevelUse::lines);
    const detail::GridView view{xs, ys, grid.z};
    // front() and back() may not be called on an empty vector, hence the stand-by range 0 to 1.
    const Normalize norm(levels_.empty() ? 0.0 : levels_.front(),
                         levels_.empty() ? 1.0 : levels_.back());
    for (const detail::ContourLevel& level : detail::contour_lines(view, levels_)) {
        std::vector<QPolygonF> paths;
        for (const detail::ContourPath& path : level.paths) {
            QPolygonF line(QVector<QPointF>(path.points.begin(), path.points.end()));
            if (path.closed && !line.isEmpty())
                line << line.front();
            paths.push_back(std::move(line));
        }
        // Lines and colours are appended together, because draw() pairs them by index.
        lines_.push_back(std::move(paths));
        colors_.push_back(cmap.at(norm(level.level)));
    }
}

void ContourLines3D::draw(Renderer& renderer) const {
    // Fetched once per drawing, so all lines share the same view.
    const proj3d::Projection proj = axes_.projection();
    const Transform screen = axes_.screen_to_pixels();
    renderer.set_clip(axes_.box());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Bevel joins: the lines are dense polylines, whose round joins would cost more than
        // the lines themselves.
        QPen pen = Renderer::pen(colors_[i], width_, Qt::SolidLine, alpha_);
        pen.setJoinStyle(Qt::BevelJoin);
        pen.setCapStyle(Qt::FlatCap);
        for (const QPolygonF& line : lines_[i]) {
            QPolygonF pixels;
            pixels.reserve(line.size());
            for (const QPointF& p : line) {
                // Every point gets the same height, the plane's offset. Only the projected x and y
                // are used; depth plays no part within this artist.
                const proj3d::Vec3 s = proj.project({p.x(), p.y(), offset_});
                pixels << screen.map({s.x, s.y});
            }
            renderer.draw_polyline(pixels, pen);
        }
    }
    // Lifts the clip to the axes box so that it does not carry over to whatever is drawn next.
    renderer.clear_clip();
}

}  // namespace figure
