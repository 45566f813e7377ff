/*
 * Runs the adaptive sampler on known functions and judges the returned polyline in pixels of the
 * view. Scalar functions are wrapped into batch functions, sampled, and then compared with the
 * function's true values, its poles or the edges of its domain. A NaN in y marks a gap in the
 * curve, so the checks treat it as a break and not as a point. Tests of shape use a budget too
 * large to matter, while separate tests set tight point and time limits and pass bad input.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

#include "figure/detail/adaptive_sampling.h"

namespace {

using figure::detail::BatchFunction;
using figure::detail::sample_adaptively;
using figure::detail::SampledCurve;
using figure::detail::SamplingBudget;
using figure::detail::SamplingView;

// The scalar function is copied into the returned lambda, so the batch stays usable after the
// argument is gone. It answers with one value per x, in the same order.
BatchFunction batch(std::function<double(double)> f) {
    return [f](std::span<const double> xs) {
        std::vector<double> ys;
        ys.reserve(xs.size());
        for (double x : xs)
            ys.push_back(f(x));
        return ys;
    };
}

// A budget that never ends refinement early, so that results do not depend on the machine.
constexpr SamplingBudget UNHURRIED{200000, std::chrono::seconds(60), 0};

double px_x(const SamplingView& v, double x) {
    return (x - v.x_lo) / (v.x_hi - v.x_lo) * v.width_px;
}
// Counts upwards from the bottom of the view, against the direction of image rows. Distances come
// from differences of these values, so the direction does not affect them.
double px_y(const SamplingView& v, double y) {
    return (y - v.y_lo) / (v.y_hi - v.y_lo) * v.height_px;
}
// Both bounds count as on the view. NaN fails both comparisons and so counts as off it, as do the
// infinities.
bool on_view(const SamplingView& v, double y) {
    return y >= v.y_lo && y <= v.y_hi;
}

// The order is strict, so duplicate x values fail too, and the ends must equal the view's limits
// exactly. A fatal failure leaves this helper but not the test that called it.
void expect_spans_view_in_order(const SampledCurve& c, const SamplingView& v) {
    ASSERT_FALSE(c.x.empty());
    ASSERT_EQ(c.x.size(), c.y.size());
    EXPECT_EQ(c.x.front(), v.x_lo);
    EXPECT_EQ(c.x.back(), v.x_hi);
    for (std::size_t i = 1; i < c.x.size(); ++i)
        ASSERT_LT(c.x[i - 1], c.x[i]) << "at " << i;
}

// The name becomes part of the test's name, so it may hold just letters, digits and underscores.
// The view is given as x range, y range and then size in pixels.
struct SmoothCase {
    const char* name;
    std::function<double(double)> f;
    SamplingView view;
};

class SmoothCurves : public testing::TestWithParam<SmoothCase> {};

// Between any two neighbouring samples the true curve stays within a pixel of the straight
// segment the polyline draws, and no two samples are more than a few pixels apart.
TEST_P(SmoothCurves, PolylineFollowsTheCurveToAPixel) {
    const SmoothCase& c = GetParam();
    const SampledCurve curve = sample_adaptively(batch(c.f), c.view, UNHURRIED);
    expect_spans_view_in_order(curve, c.view);
    EXPECT_TRUE(curve.complete);
    int checked = 0;
    for (std::size_t i = 1; i < curve.x.size(); ++i) {
        ASSERT_FALSE(std::isnan(curve.y[i])) << "x = " << curve.x[i];
        // The first grid has a point every 4 pixels, and the extra 0.01 absorbs rounding in the
        // conversion to pixels.
        EXPECT_LE(px_x(c.view, curve.x[i]) - px_x(c.view, curve.x[i - 1]), 4.01);
        if (!on_view(c.view, curve.y[i]) || !on_view(c.view, curve.y[i - 1]))
            continue;
        // Distance of the curve's midpoint from the drawn segment, in pixels.
        const double ax = px_x(c.view, curve.x[i - 1]), ay = px_y(c.view, curve.y[i - 1]);
        const double bx = px_x(c.view, curve.x[i]), by = px_y(c.view, curve.y[i]);
        // The midpoint is evaluated with the function itself, so the check does not depend on
        // values the sampler returned.
        const double xm = (curve.x[i - 1] + curve.x[i]) / 2;
        const double mx = px_x(c.view, xm) - ax, my = px_y(c.view, c.f(xm)) - ay;
        const double dx = bx - ax, dy = by - ay;
        // The cross product divided by the segment's length is the perpendicular distance. For a
        // segment (3, 4) and a midpoint offset (2, 1) it is |2*4 - 1*3| / 5 = 1 pixel. The length
        // cannot be 0 because x rises strictly.
        EXPECT_LE(std::abs(mx * dy - my * dx) / std::hypot(dx, dy), 1.0) << "x = " << xm;
        ++checked;
    }
    // Segments with an end off the view are skipped above, so this makes sure that enough of them
    // were really measured.
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Functions, SmoothCurves,
                         testing::Values(SmoothCase{"parabola_zoomed",
                                                    [](double x) { return x * x - 5 * x + 6; },
                                                    {2, 3, -0.3, 0.05, 800, 600}},
                                         SmoothCase{"parabola_wide",
                                                    [](double x) { return x * x - 5 * x + 6; },
                                                    {-10, 10, -10, 160, 800, 600}},
                                         SmoothCase{"sine_many_periods",
                                                    [](double x) { return std::sin(x); },
                                                    {-100, 100, -1.2, 1.2, 800, 600}},
                                         SmoothCase{"exponential_leaving_the_view",
                                                    [](double x) { return std::exp(x); },
                                                    {-5, 5, -1, 20, 640, 480}},
                                         SmoothCase{"tiny_interval",
                                                    [](double x) { return std::cos(x); },
                                                    {1, 1 + 1e-9, 0.5403023, 0.5403024, 640, 480}}),
                         [](const testing::TestParamInfo<SmoothCase>& info) {
                             return info.param.name;
                         });

TEST(AdaptiveSampling, BendsGetMoreSamplesThanStraightParts) {
    // Straight on both sides of one corner at x = c, between two grid points.
    const double c = 0.1234567;
    // 800 pixels give a first grid of 200 steps, each 0.01 wide here, so the corner lies between
    // the grid points 0.12 and 0.13.
    const SamplingView view{-1, 1, -0.1, 1.1, 800, 600};
    const SampledCurve curve =
        sample_adaptively(batch([c](double x) { return std::abs(x - c); }), view, UNHURRIED);
    int near_corner = 0, far_from_corner = 0;
    for (double x : curve.x) {
        // Both windows are 0.02 wide, so the counts can be compared directly. The first grid alone
        // puts about as many points in one as in the other, and the surplus at the corner comes
        // from refinement.
        near_corner += std::abs(x - c) < 0.01;
        far_from_corner += std::abs(x - 0.6) < 0.01;
    }
    EXPECT_GT(near_corner, far_from_corner);
    // A straight line needs no more than the first grid and one round of midpoints.
    const SampledCurve line =
        sample_adaptively(batch([](double x) { return 2 * x; }), view, UNHURRIED);
    // The first grid has 201 points and one round of midpoints adds 200, which makes 401 against a
    // limit of 403.
    EXPECT_LE(line.x.size(), 2 * 201u + 1);
}

// The poles listed are those inside the view, and the function changes sign across each of them.
struct PoleCase {
    const char* name;
    std::function<double(double)> f;
    SamplingView view;
    std::vector<double> poles;
};

class Poles : public testing::TestWithParam<PoleCase> {};

// The curve breaks at every pole, close to it and with both neighbours off the view; no drawn
// segment crosses a pole.
TEST_P(Poles, CurveBreaksAcrossEachPole) {
    const PoleCase& c = GetParam();
    const SampledCurve curve = sample_adaptively(batch(c.f), c.view, UNHURRIED);
    expect_spans_view_in_order(curve, c.view);
    const double per_px = (c.view.x_hi - c.view.x_lo) / c.view.width_px;
    for (std::size_t i = 1; i < curve.x.size(); ++i) {
        // A segment is drawn only between two finite samples, so pairs with a NaN or an infinity
        // cannot cross a pole.
        if (std::isnan(curve.y[i]) || std::isnan(curve.y[i - 1]) || std::isinf(curve.y[i]) ||
            std::isinf(curve.y[i - 1]))
            continue;
        // Both comparisons are strict, so a segment that merely ends on the pole's x is not a
        // crossing.
        for (double pole : c.poles)
            EXPECT_FALSE(curve.x[i - 1] < pole && pole < curve.x[i])
                << "segment " << curve.x[i - 1] << " .. " << curve.x[i] << " crosses " << pole;
    }
    for (double pole : c.poles) {
        std::size_t right = 0;
        // Relies on the ascending x checked above: it stops at the first sample beyond the pole.
        while (right < curve.x.size() && curve.x[right] <= pole)
            ++right;
        // Needs at least two samples on the left, because left may step back once more below, and
        // one spare sample on the right.
        ASSERT_GT(right, 1u);
        ASSERT_LT(right + 1, curve.x.size());
        // The last sample left of the pole and the first right of it.
        std::size_t left = right - 1;
        // The break can itself be a NaN sample just before or at the pole; the last drawn sample
        // is then one further back.
        if (std::isnan(curve.y[left]))
            --left;
        // For the reciprocal a pixel is 2.0043/800, about 0.0025, so the neighbours must lie
        // within 0.000025 of the pole. There |1/x| is about 40000 or more, far beyond the view's
        // limit of 10.
        EXPECT_LT(pole - curve.x[left], 0.01 * per_px) << pole;
        EXPECT_LT(curve.x[right] - pole, 0.01 * per_px) << pole;
        EXPECT_FALSE(on_view(c.view, curve.y[left])) << pole;
        EXPECT_FALSE(on_view(c.view, curve.y[right])) << pole;
    }
}

// The uneven limits of the reciprocal keep its pole off the first grid: with steps of about
// 0.01002, x = 0 falls 102.9 steps from the left end.
INSTANTIATE_TEST_SUITE_P(Functions, Poles,
                         testing::Values(PoleCase{"reciprocal",
                                                  [](double x) { return 1 / x; },
                                                  {-1.0312, 0.9731, -10, 10, 800, 600},
                                                  {0}},
                                         PoleCase{"tangent",
                                                  [](double x) { return std::tan(x); },
                                                  {-5, 5, -8, 8, 800, 600},
                                                  {-std::numbers::pi * 1.5, -std::numbers::pi / 2,
                                                   std::numbers::pi / 2, std::numbers::pi * 1.5}}),
                         [](const testing::TestParamInfo<PoleCase>& info) {
                             return info.param.name;
                         });

TEST(AdaptiveSampling, EvenPoleWithoutSignChangeNeedsNoBreakOnTheView) {
    // 1/x**2 goes off the top on both sides: whatever joins the branches lies off the view.
    const SamplingView view{-1.01, 0.99, -1, 50, 800, 600};
    const SampledCurve curve =
        sample_adaptively(batch([](double x) { return 1 / (x * x); }), view, UNHURRIED);
    expect_spans_view_in_order(curve, view);
    int crossings = 0;
    for (std::size_t i = 1; i < curve.x.size(); ++i) {
        // The right side includes 0, so a sample exactly at the pole is taken as the right
        // neighbour. A NaN on either side would fail the comparisons with 50, so a gap is not
        // accepted in this pair.
        if (curve.x[i - 1] < 0 && curve.x[i] >= 0) {
            ++crossings;
            EXPECT_GT(curve.y[i - 1], 50);
            EXPECT_GT(curve.y[i], 50);
        }
    }
    // Shows that the comparisons inside the loop really ran.
    EXPECT_EQ(crossings, 1);
}

struct EdgeCase {
    const char* name;
    std::function<double(double)> f;
    SamplingView view;
    std::vector<double> edges;  // where the domain begins or ends inside the view
};

class DomainEdges : public testing::TestWithParam<EdgeCase> {};

// Where the function is undefined the curve has a gap, and the defined part reaches to within
// a small fraction of a pixel of the domain's edge.
TEST_P(DomainEdges, CurveReachesTheEdgeOfTheDomain) {
    const EdgeCase& c = GetParam();
    const SampledCurve curve = sample_adaptively(batch(c.f), c.view, UNHURRIED);
    expect_spans_view_in_order(curve, c.view);
    const double per_px = (c.view.x_hi - c.view.x_lo) / c.view.width_px;
    for (double edge : c.edges) {
        // Starts at infinity, so a curve without one defined sample fails the distance check.
        double nearest_defined = INFINITY;
        for (std::size_t i = 0; i < curve.x.size(); ++i)
            if (!std::isnan(curve.y[i]))
                nearest_defined = std::min(nearest_defined, std::abs(curve.x[i] - edge));
        EXPECT_LT(nearest_defined, 0.01 * per_px) << edge;
    }
    // Checks gaps in both directions: no defined point may be turned into NaN and no undefined one
    // filled. The logarithm at 0 is minus infinity, which counts as defined.
    for (std::size_t i = 0; i < curve.x.size(); ++i)
        EXPECT_EQ(std::isnan(curve.y[i]), std::isnan(c.f(curve.x[i]))) << curve.x[i];
}

// The edge of the square root falls on a point of the first grid, 100 steps of 0.01 from the left.
// That of the logarithm falls between two, 2.03/0.0202 = 100.5 steps in.
INSTANTIATE_TEST_SUITE_P(Functions, DomainEdges,
                         testing::Values(EdgeCase{"square_root",
                                                  [](double x) { return std::sqrt(x); },
                                                  {-1, 1, -0.1, 1.1, 800, 600},
                                                  {0}},
                                         EdgeCase{"half_circle",
                                                  [](double x) { return std::sqrt(1 - x * x); },
                                                  {-2.1, 1.9, -0.1, 1.1, 800, 600},
                                                  {-1, 1}},
                                         EdgeCase{"logarithm",
                                                  [](double x) { return std::log(x); },
                                                  {-2.03, 2.01, -3, 3, 800, 600},
                                                  {0}}),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                             return info.param.name;
                         });

TEST(AdaptiveSampling, PointBudgetCapsAnEndlesslyWigglingCurve) {
    // sin(1/x) oscillates without end near 0: refinement stops at the cap.
    const SamplingView view{-0.1, 0.1, -1.2, 1.2, 800, 600};
    const auto f = batch([](double x) { return std::sin(1 / x); });
    // The budget is the largest number of points, the time limit and the number of points
    // guaranteed whatever the clock says. The cap of 500 includes the 201 points of the first
    // grid.
    const SampledCurve capped = sample_adaptively(f, view, {500, std::chrono::seconds(60), 0});
    EXPECT_FALSE(capped.complete);
    EXPECT_LE(capped.x.size(), 500u);
    expect_spans_view_in_order(capped, view);
    // Unhurried, it ends on its own, at the width of a fraction of a pixel.
    const SampledCurve full = sample_adaptively(f, view, UNHURRIED);
    EXPECT_TRUE(full.complete);
    // The bound is 16000 points, far below the cap of 200000, so passing it shows that the width
    // limit ended refinement and not the budget.
    EXPECT_LT(full.x.size(), 20 * 800u);
}

// One call takes at least 5 ms against a limit of 1 ms, so time has run out once the first batch
// returns. Counting the calls shows that the whole first grid is evaluated in a single batch.
TEST(AdaptiveSampling, TimeBudgetStopsASlowFunctionAfterTheFirstGrid) {
    int batches = 0;
    const BatchFunction slow = [&](std::span<const double> xs) {
        ++batches;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<double> ys;
        for (double x : xs)
            ys.push_back(x * x * x);
        return ys;
    };
    const SamplingView view{-2, 2, -8, 8, 400, 300};
    const SampledCurve curve =
        sample_adaptively(slow, view, {100000, std::chrono::milliseconds(1), 0});
    EXPECT_EQ(batches, 1);
    EXPECT_FALSE(curve.complete);
    // 400 pixels at one point every 4 pixels, plus the end point: 100 + 1.
    EXPECT_EQ(curve.x.size(), 101u);
    expect_spans_view_in_order(curve, view);
    // Within the guaranteed points the clock does not count.
    const SampledCurve guaranteed =
        sample_adaptively(slow, view, {100000, std::chrono::milliseconds(1), 100000});
    EXPECT_TRUE(guaranteed.complete);
    EXPECT_GT(guaranteed.x.size(), curve.x.size());
}

// A range of zero width, a reversed one and an unbounded one each give an empty curve instead of
// an error.
TEST(AdaptiveSampling, EmptyOrInvertedRangeGivesNothing) {
    const auto f = batch([](double x) { return x; });
    EXPECT_TRUE(sample_adaptively(f, {1, 1, 0, 1, 100, 100}).x.empty());
    EXPECT_TRUE(sample_adaptively(f, {2, 1, 0, 1, 100, 100}).x.empty());
    EXPECT_TRUE(sample_adaptively(f, {0, INFINITY, 0, 1, 100, 100}).x.empty());
}

// The function answers for half of the points it is asked about. The curve must keep x and y
// equally long, and the last point, which got no value, must be NaN.
TEST(AdaptiveSampling, ShortAnswerFromTheFunctionCountsAsUndefined) {
    const BatchFunction short_answer = [](std::span<const double> xs) {
        return std::vector<double>(xs.size() / 2, 1.0);
    };
    const SampledCurve curve = sample_adaptively(short_answer, {0, 1, 0, 2, 100, 100});
    ASSERT_EQ(curve.x.size(), curve.y.size());
    EXPECT_TRUE(std::isnan(curve.y.back()));
}

}  // namespace
