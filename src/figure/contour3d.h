#pragma once
#include <QColor>
#include <QPolygonF>
#include <vector>

#include "figure/artist.h"
#include "figure/axes3d.h"
#include "figure/colormap.h"

namespace figure {

// Contour lines sit on their plane below a surface drawn over them.
inline constexpr double CONTOUR3D_ZORDER = 1;

// The contour lines of a grid at automatic levels (about seven nice values), laid on the
// horizontal plane z = offset of 3-D axes. Each level takes the colour map's colour for its
// place between the lowest and the highest level.
class ContourLines3D : public Artist {
  public:
    ContourLines3D(Axes3D& axes, const GridData& grid, double offset, const Colormap& cmap,
                   double alpha);

    void draw(Renderer& renderer) const override;
    DataLimits data_limits() const override { return limits_; }

    double offset() const { return offset_; }
    double alpha() const { return alpha_; }
    const std::vector<double>& levels() const { return levels_; }
    QColor level_color(std::size_t i) const { return colors_[i]; }
    // The lines of each level in data coordinates (x, y).
    const std::vector<std::vector<QPolygonF>>& lines() const { return lines_; }
    double width() const { return width_; }  // points

  private:
    Axes3D& axes_;
    double offset_;
    double alpha_;
    double width_ = 1.5;
    std::vector<double> levels_;
    std::vector<QColor> colors_;
    std::vector<std::vector<QPolygonF>> lines_;
    DataLimits limits_;
};

}  // namespace figure
