#pragma once
#include <QColor>
#include <span>
#include <vector>

#include "figure/colormap.h"
#include "figure/normalize.h"

namespace figure {

// Data values to colours through a normalisation and a colour map. One object is shared by
// the artists that colour by value (a surface, filled contours) and the colour bar that
// explains them. With levels set, the values are banded: band i runs from levels[i] to
// levels[i + 1] and takes the colour of its middle value.
class ScalarMappable {
  public:
    explicit ScalarMappable(const Colormap& cmap = Colormap::viridis(), Normalize norm = {});

    QColor color(double value) const { return cmap_->at(norm_(value)); }

    const Colormap& cmap() const { return *cmap_; }
    void set_cmap(const Colormap& cmap) { cmap_ = &cmap; }
    Normalize& norm() { return norm_; }
    const Normalize& norm() const { return norm_; }

    // Limits of the normalisation: from `lo` to `hi`, or the finite range of `values`
    // (unchanged when none is finite).
    void autoscale(double lo, double hi) { norm_ = Normalize(lo, hi); }
    void autoscale(std::span<const double> values);

    // Increasing band boundaries; setting them also scales the norm to their first and last
    // value. Empty: a continuous mapping.
    void set_levels(std::vector<double> levels);
    const std::vector<double>& levels() const { return levels_; }
    std::size_t band_count() const { return levels_.size() < 2 ? 0 : levels_.size() - 1; }
    QColor band_color(std::size_t band) const;

  private:
    const Colormap* cmap_;
    Normalize norm_;
    std::vector<double> levels_;
};

}  // namespace figure
