#pragma once
// Samples y = f(x) over a view densely enough that the polyline through the samples looks smooth
// at the view's size in pixels: more samples where the curve bends, bisection towards the edges
// of the domain and towards poles, and a break across each pole so that its two branches are
// not joined.
#include <chrono>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace figure::detail {

// f at each of a batch of x values, one y per x; NaN where f is undefined.
using BatchFunction = std::function<std::vector<double>(std::span<const double>)>;

// The region to sample and its size on screen.
struct SamplingView {
    double x_lo = 0, x_hi = 1;  // sampled from x_lo to x_hi, both included; x_lo < x_hi
    double y_lo = 0, y_hi = 1;  // the visible y range, which sets what "smooth" means
    double width_px = 640, height_px = 480;
};

// Refinement stops when either runs out; the even first grid is always evaluated, and the time
// limit applies only once `guaranteed_points` samples have been taken (so that a busy machine
// does not coarsen the curve of a quick function).
struct SamplingBudget {
    std::size_t max_points = 20000;
    std::chrono::steady_clock::duration max_time = std::chrono::milliseconds(8);
    std::size_t guaranteed_points = 4000;
};

struct SampledCurve {
    // Ascending x. A NaN y marks where the curve is undefined or broken across a pole.
    std::vector<double> x, y;
    // False when the budget ended the refinement before the curve was smooth everywhere.
    bool complete = true;
};

SampledCurve sample_adaptively(const BatchFunction& f, const SamplingView& view,
                               const SamplingBudget& budget = {});

}  // namespace figure::detail
