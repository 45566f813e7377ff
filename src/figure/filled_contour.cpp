/*
 * Turns a grid of z samples into filled bands once, in the constructor, and paints them on each
 * draw. Levels computed from the range of z go into the mappable, the bands are cut at the levels
 * read back from it, and drawing pairs band i with the mappable's colour i. Outlines stay in data
 * coordinates, so a changed view needs only a new transform.
 */
#include "figure/filled_contour.h"

#include <algorithm>

#include "figure/axes2d.h"
#include "figure/detail/contour.h"
#include "figure/renderer.h"

namespace figure {

FilledContour::FilledContour(Axes2D& axes, const GridData& grid, int level_count,
                             std::shared_ptr<ScalarMappable> mappable)
    : Artist(FILLED_CONTOUR_ZORDER),
      axes_(axes),
      mappable_(mappable ? std::move(mappable) : std::make_shared<ScalarMappable>()) {
    if (!grid.valid())
        return;
    const std::vector<double> xs = grid.column_x();
    const std::vector<double> ys = grid.row_y();
    DataLimits::widen(limits_.x, xs);
    DataLimits::widen(limits_.y, ys);
    const auto [zmin, zmax] = std::minmax_element(grid.z.begin(), grid.z.end());
    mappable_->set_levels(detail::auto_levels(*zmin, *zmax, level_count, detail::LevelUse::filled));
    const detail::GridView view{xs, ys, grid.z};
    for (detail::FilledBand& band : detail::filled_contours(view, mappable_->levels()))
        bands_.push_back(std::move(band.path));
}

void FilledContour::draw(Renderer& renderer) const {
    const Transform t = axes_.data_to_pixels();
    const QTransform to_pixels(t.scale_x(), 0, 0, t.scale_y(), t.map_x(0), t.map_y(0));
    renderer.set_clip(axes_.box());
    // The mappable is shared, so its band count need not match the outlines held here; the loop
    // stops at the shorter.
    for (std::size_t i = 0; i < bands_.size() && i < mappable_->band_count(); ++i) {
        if (bands_[i].isEmpty())
            continue;
        // Without antialiasing neighbouring bands meet without a seam.
        renderer.fill_path(to_pixels.map(bands_[i]), mappable_->band_color(i), 1.0, false);
    }
    renderer.clear_clip();
}

}  // namespace figure
