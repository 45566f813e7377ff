#pragma once
// The two drawings of a sampled surface, built as models without a window.
#include <QString>
#include <memory>

#include "plots/surface_sampling.h"

namespace figure {
class Figure;
}

namespace plots {

// "$z = {latex}$" and "Contour Plot of $z = {latex}$" for the surface's expression.
QString surface_title(const SampledSurface& surface);
QString contour_title(const SampledSurface& surface);
// Where the contour projection lies: min(Z) − 0.1 × |min(Z)|.
double projection_offset(const SampledSurface& surface);

// Selects the dark-background preset and builds the 10 × 8 inch 3-D figure: the viridis
// surface at stride 2 and opacity 0.8, its contour lines on the plane below, a colour bar, the
// labels, ticks, panes, grid and title of the 3-D style, seen from elevation 25° and azimuth
// 45°, in a tight layout.
std::unique_ptr<figure::Figure> make_surface_figure(const SampledSurface& surface);
// Selects the dark-background preset and builds the 8 × 6 inch filled contour map with 20
// levels, its colour bar, title and axis labels.
std::unique_ptr<figure::Figure> make_contour_figure(const SampledSurface& surface);

}  // namespace plots
