#pragma once
#include <QPainterPath>
#include <memory>
#include <vector>

#include "figure/artist.h"
#include "figure/grid_data.h"
#include "figure/scalar_mappable.h"

namespace figure {

class Axes2D;

// Filled contours stack with curves (below the frame and ticks).
inline constexpr double FILLED_CONTOUR_ZORDER = 1;

// The regions of a grid between consecutive levels as filled polygons, one colour per band
// from the shared mappable (whose levels these are). About `level_count` nice levels span the
// data; bands neither overlap nor leave gaps.
class FilledContour : public Artist {
  public:
    FilledContour(Axes2D& axes, const GridData& grid, int level_count,
                  std::shared_ptr<ScalarMappable> mappable);

    void draw(Renderer& renderer) const override;
    DataLimits data_limits() const override { return limits_; }

    const std::vector<double>& levels() const { return mappable_->levels(); }
    // Band i lies between levels i and i + 1; its outline in data coordinates.
    const std::vector<QPainterPath>& bands() const { return bands_; }
    const std::shared_ptr<ScalarMappable>& mappable() const { return mappable_; }

  private:
    Axes2D& axes_;
    std::shared_ptr<ScalarMappable> mappable_;
    std::vector<QPainterPath> bands_;
    DataLimits limits_;
};

}  // namespace figure
