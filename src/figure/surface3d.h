#pragma once
#include <QColor>
#include <cstdint>
#include <memory>
#include <vector>

#include "figure/artist.h"
#include "figure/axes3d.h"
#include "figure/scalar_mappable.h"

namespace figure {

// Surfaces stack above contour lines drawn on a plane below them.
inline constexpr double SURFACE_ZORDER = 2;

// A surface over a grid, drawn as four-cornered patches between every `rstride`-th row and
// `cstride`-th column (the last row and column always kept: 100 samples at stride 2 give 50
// patches a side). Each patch takes the colour of the shared mappable at its mean corner
// height, shaded by a fixed light from the upper left: brightness 0.3 + 0.7 × (1 + n·l) / 2
// for the unit face normal n and light direction l, so the darkest faces keep 30 %. Patches
// are drawn back to front for the current view, without edge lines. The mappable's scale is
// set to the range of the patches' mean heights.
class Surface3D : public Artist {
  public:
    Surface3D(Axes3D& axes, const GridData& grid, int rstride, int cstride,
              std::shared_ptr<ScalarMappable> mappable, double alpha, bool antialiased);

    void draw(Renderer& renderer) const override;
    DataLimits data_limits() const override { return limits_; }

    // Patches per side (rows of patches, columns of patches).
    int patch_rows() const { return static_cast<int>(row_index_.size()) - 1; }
    int patch_cols() const { return static_cast<int>(col_index_.size()) - 1; }
    // Patch (i, j): its mean height, its colour before and after shading.
    double patch_mean(int i, int j) const { return means_[index(i, j)]; }
    QColor patch_base_color(int i, int j) const { return mappable_->color(patch_mean(i, j)); }
    QColor patch_color(int i, int j) const { return QColor::fromRgba(colors_[index(i, j)]); }
    double alpha() const { return alpha_; }
    bool antialiased() const { return antialiased_; }
    const std::shared_ptr<ScalarMappable>& mappable() const { return mappable_; }

    // The light's direction (towards the light), a unit vector in data coordinates.
    static proj3d::Vec3 light_direction();

  private:
    std::size_t index(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(patch_cols()) +
               static_cast<std::size_t>(j);
    }

    Axes3D& axes_;
    std::shared_ptr<ScalarMappable> mappable_;
    double alpha_;
    bool antialiased_;
    // The grid rows and columns the patches run between.
    std::vector<int> row_index_, col_index_;
    // Those vertices, row-major over row_index_ × col_index_.
    std::vector<proj3d::Vec3> vertices_;
    std::vector<double> means_;
    std::vector<QRgb> colors_;
    // Buffers of the last drawing, kept to spare allocations while the view turns.
    mutable std::vector<QPointF> points_, quads_;
    mutable std::vector<QRgb> quad_colors_;
    mutable std::vector<float> depth_;
    mutable std::vector<std::pair<float, std::uint32_t>> order_;
    DataLimits limits_;
};

}  // namespace figure
