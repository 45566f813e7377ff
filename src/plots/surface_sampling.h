#pragma once
// Sampling z = f(x, y) over the square grid that the surface and contour figures draw.
#include <QString>
#include <ginac/ginac.h>

#include <variant>

#include "figure/grid_data.h"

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
std::variant<SampledSurface, SamplingFailure> sample_surface(const QString& function,
                                                             const QString& domain_start,
                                                             const QString& domain_end,
                                                             const QString& resolution);

}  // namespace plots
