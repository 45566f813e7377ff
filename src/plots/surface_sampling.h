#pragma once
// Sampling z = f(x, y) over the square grid that the surface and contour figures draw.
#include <ginac/ginac.h>
#include <QString>

#include <variant>

#include "figure/grid_data.h"

namespace cas {
class NumericFunction;
}

namespace plots {

inline constexpr int MIN_RESOLUTION = 2;
inline constexpr int MAX_RESOLUTION = 1000;

// The sampled surface: res × res grids X, Y, Z (row i, column j: X = s(j), Y = s(i),
// Z = f(s(j), s(i)) for the res values s evenly spaced from start to end), and the parsed
// expression.
struct SampledSurface {
    figure::GridData grid;
    GiNaC::ex expression;
    int resolution = 0;
};

// A failure described for the user.
struct SamplingFailure {
    QString message;
};

// Parses the function (names x and y), compiles it, reads the domain ends as numbers and the
// resolution as a decimal integer from 2 to 1000, and samples. Values that are not finite
// become 0; a function without x and y gives a constant grid. Every failure is returned as a
// message naming what to change.
// The n × n grid of `f` (a function of x and y) over start..end on both axes, non-finite
// values set to 0; a function that gives one value gives a constant grid.
figure::GridData sample_grid(const cas::NumericFunction& f, double start, double end, int n);

std::variant<SampledSurface, SamplingFailure> sample_surface(const QString& function,
                                                             const QString& domain_start,
                                                             const QString& domain_end,
                                                             const QString& resolution);

}  // namespace plots
