#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

#include "figure/artist.h"

namespace figure {

class Axes2D;

// Where a legend sits inside the axes. `best` picks, among the other places, the one that
// hides the fewest data points and curve segments.
enum class LegendLocation {
    best,
    upper_right,
    upper_left,
    lower_left,
    lower_right,
    right,
    center_left,
    center_right,
    lower_center,
    upper_center,
    center
};

// The legend of an axes: one row per labelled curve or marker set, in drawing order.
class Legend : public Artist {
  public:
    using Entry = LegendEntry;

    Legend(Axes2D& axes, LegendLocation location);

    void draw(Renderer& renderer) const override;

    LegendLocation location() const { return location_; }
    // The entries taken from the axes' labelled artists.
    std::vector<Entry> entries() const;
    // The box in pixels under the current layout, after choosing the best place.
    QRectF box() const;
    // The place `best` resolves to (or the fixed place) under the current layout.
    LegendLocation resolved_location() const;

  private:
    QSizeF content_size(const std::vector<Entry>& entries) const;
    QRectF box_at(LegendLocation where, QSizeF size) const;

    Axes2D& axes_;
    LegendLocation location_;
};

}  // namespace figure
