#pragma once
// The figure of the circle (x - h)² + (y - k)² = r², built as a model without a window.
#include <QString>
#include <memory>

namespace figure {
class Figure;
}

namespace plots {

// "(x - {h})² + (y - {k})² = {r2}" with r² computed in double precision.
QString circle_legend_text(double h, double k, double r);
// "Center ({h}, {k})"
QString circle_center_text(double h, double k);

// Selects the dark-background preset and builds the 6 × 6 inch figure: the circle through 300
// angles from 0 to 2π, its centre marked and annotated, the dark 2-D style, a legend and equal
// scaling. No title and no axis labels.
std::unique_ptr<figure::Figure> make_circle_figure(double h, double k, double r);

}  // namespace plots
