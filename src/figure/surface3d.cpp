/*
 * Turns a grid into shaded patches once, in the constructor, and redraws them for whatever view
 * the axes have. The constructor copies the vertices at the chosen rows and columns, scales the
 * mappable to the patch means, then stores colours with light and alpha already applied. draw()
 * projects the vertices, sorts the patches by depth and passes them to the renderer in one batch.
 * Because the colours are stored, a later change to the mappable shows in patch_base_color() but
 * not in the drawing.
 */
#include "figure/surface3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "figure/renderer.h"

namespace figure {

namespace {

using proj3d::Vec3;

// Every `stride`-th index from 0, and the last one.
std::vector<int> strided(int count, int stride) {
    std::vector<int> out;
    // A stride of 0 would never advance the loop.
    stride = std::max(1, stride);
    for (int i = 0; i < count; i += stride)
        out.push_back(i);
    // back() needs a non-empty list, so count must be at least 1. With count 10 and stride 4 the
    // loop gives 0, 4, 8 and this adds 9, so the surface reaches the grid's edge.
    if (out.back() != count - 1)
        out.push_back(count - 1);
    return out;
}

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 minus(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The light sits at azimuth 225° (measured clockwise from north) and 19.47° above the horizon.
constexpr double LIGHT_AZIMUTH_DEG = 225;
constexpr double LIGHT_ALTITUDE_DEG = 19.4712;
constexpr double DARKEST = 0.3;

}  // namespace

Vec3 Surface3D::light_direction() {
    // Turns a clockwise angle from north into a counter-clockwise one from +x: 90 - 225 = -135°.
    // The result is about (-0.667, -0.667, 0.333).
    const double az = (90 - LIGHT_AZIMUTH_DEG) * std::numbers::pi / 180;
    const double alt = LIGHT_ALTITUDE_DEG * std::numbers::pi / 180;
    return {std::cos(az) * std::cos(alt), std::sin(az) * std::cos(alt), std::sin(alt)};
}

Surface3D::Surface3D(Axes3D& axes, const GridData& grid, int rstride, int cstride,
                     std::shared_ptr<ScalarMappable> mappable, double alpha, bool antialiased)
    : Artist(SURFACE_ZORDER),
      axes_(axes),
      mappable_(mappable ? std::move(mappable) : std::make_shared<ScalarMappable>()),
      alpha_(std::clamp(alpha, 0.0, 1.0)),
      antialiased_(antialiased) {
    if (!grid.valid()) {
        // One index a side makes both patch counts 0, so draw() returns early; empty lists would
        // make them -1.
        row_index_ = col_index_ = {0};
        return;
    }
    row_index_ = strided(grid.rows, rstride);
    col_index_ = strided(grid.cols, cstride);
    const std::size_t nr = row_index_.size(), nc = col_index_.size();
    vertices_.reserve(nr * nc);
    for (int r : row_index_)
        for (int c : col_index_) {
            // The grid arrays are row-major over all their columns, not just the kept ones.
            const std::size_t k = static_cast<std::size_t>(r) * grid.cols + c;
            vertices_.push_back({grid.x[k], grid.y[k], grid.z[k]});
            DataLimits::widen(limits_.x, grid.x[k]);
            DataLimits::widen(limits_.y, grid.y[k]);
            DataLimits::widen(limits_.z, grid.z[k]);
        }

    const int pr = patch_rows(), pc = patch_cols();
    means_.resize(static_cast<std::size_t>(pr) * pc);
    std::vector<double> shades(means_.size());
    const Vec3 light = light_direction();
    for (int i = 0; i < pr; ++i)
        for (int j = 0; j < pc; ++j) {
            const Vec3& a = vertices_[i * nc + j];
            const Vec3& b = vertices_[i * nc + j + 1];
            const Vec3& c = vertices_[(i + 1) * nc + j + 1];
            const Vec3& d = vertices_[(i + 1) * nc + j];
            means_[index(i, j)] = (a.z + b.z + c.z + d.z) / 4;
            // Corners a, b, c, d run counter-clockwise seen from above when x grows along
            // columns and y along rows; the normal then points up.
            const Vec3 n = cross(minus(a, b), minus(b, c));
            // The normal comes from the edges a-b and b-c, so corner d does not affect the
            // shading.
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // A patch without area has no normal; a dot of 0 gives it the middle brightness, 0.3 +
            // 0.7 / 2 = 0.65.
            const double dot =
                length > 0 ? (n.x * light.x + n.y * light.y + n.z * light.z) / length : 0;
            shades[index(i, j)] = DARKEST + (1 - DARKEST) * (dot + 1) / 2;
        }
    // The colour scale spans the patches' mean heights (the colour bar shows the same range).
    mappable_->autoscale(means_);
    // Must follow autoscale(), because color() depends on the limits set there.
    colors_.resize(means_.size());
    for (std::size_t k = 0; k < means_.size(); ++k) {
        QColor color = mappable_->color(means_[k]);
        const double s = shades[k];
        // The light dims red, green and blue only; alpha_ multiplies whatever alpha the mapped
        // colour already has.
        color.setRgbF(color.redF() * s, color.greenF() * s, color.blueF() * s,
                      color.alphaF() * alpha_);
        colors_[k] = color.rgba();
    }
}

void Surface3D::draw(Renderer& renderer) const {
    const int pr = patch_rows(), pc = patch_cols();
    if (pr < 1 || pc < 1)
        return;
    const proj3d::Projection proj = axes_.projection();
    const Transform screen = axes_.screen_to_pixels();
    std::vector<QPointF>& points = points_;
    std::vector<float>& depth = depth_;
    // draw() is const but writes these member buffers, so one surface must not be drawn from two
    // threads at once.
    points.resize(vertices_.size());
    depth.resize(vertices_.size());
    for (std::size_t k = 0; k < vertices_.size(); ++k) {
        const Vec3 p = proj.project(vertices_[k]);
        points[k] = screen.map({p.x, p.y});
        depth[k] = static_cast<float>(p.z);
    }
    const std::size_t nc = col_index_.size();
    // Farthest patches first; the key is the sum of the corners' depths.
    auto& order = order_;
    order.resize(means_.size());
    for (int i = 0; i < pr; ++i)
        for (int j = 0; j < pc; ++j) {
            // a numbers vertices, nc to a row, while index() numbers patches, nc - 1 to a row.
            // With nc = 4, patch (1, 0) is number 3 and its first vertex is 4.
            const std::size_t a = i * nc + j;
            order[index(i, j)] = {depth[a] + depth[a + 1] + depth[a + nc] + depth[a + nc + 1],
                                  static_cast<std::uint32_t>(index(i, j))};
        }
    std::sort(order.begin(), order.end(),
              [](const auto& l, const auto& r) { return l.first > r.first; });

    quads_.resize(order.size() * 4);
    quad_colors_.resize(order.size());
    QPointF* q = quads_.data();
    for (std::size_t n = 0; n < order.size(); ++n) {
        const std::uint32_t k = order[n].second;
        // Undoes index() to find the first corner: with pc = 3 and nc = 4, patch 4 is row 1,
        // column 1, so a = 5.
        const std::size_t a = (k / pc) * nc + k % pc;
        *q++ = points[a];
        *q++ = points[a + 1];
        *q++ = points[a + nc + 1];
        *q++ = points[a + nc];
        // Quad n owns points 4n to 4n + 3, so colours must be stored in the same sorted order.
        quad_colors_[n] = colors_[k];
    }
    renderer.set_clip(axes_.box());
    renderer.fill_quads(quads_, quad_colors_, antialiased_);
    renderer.clear_clip();
}

}  // namespace figure
