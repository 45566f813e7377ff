#pragma once
// Real roots of a function over a range of x, found numerically from its values alone: the
// roots a graph shows for functions whose exact solutions cannot all be listed (sin(x) has one
// every pi, cos(x) - x/10 has several without a closed form).
#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace plots {

// f at each of a batch of x values, one y per x; NaN where f is undefined.
using BatchFunction = std::function<std::vector<double>(std::span<const double>)>;

struct NumericRoot {
    double x;
    // True for a root where f touches zero without changing sign; such a root is located only
    // to about half the digits of a double.
    bool touching;
};

struct RootSearchLimits {
    // Grid on which sign changes and minima are looked for; two roots within one grid step
    // may be missed.
    std::size_t grid_points = 4001;
    std::size_t max_roots = 500;
    // Refinement stops when this runs out, once `guaranteed_evaluations` values have been
    // taken (so that a busy machine does not lose the roots of a quick function); roots not
    // yet located then are left out.
    std::chrono::steady_clock::duration max_time = std::chrono::milliseconds(4);
    std::size_t guaranteed_evaluations = 30000;
};

// The roots of f in [lo, hi], ascending: every sign change on the grid narrowed to adjacent
// doubles by bisection (all brackets at once, one batch per step), and every local minimum of
// |f| narrowed by golden sections and kept when f vanishes there. A sign change across a pole
// or a jump is no root.
std::vector<NumericRoot> roots_in_range(const BatchFunction& f, double lo, double hi,
                                        const RootSearchLimits& limits = {});

}  // namespace plots
