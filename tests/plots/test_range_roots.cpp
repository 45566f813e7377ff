/*
 * Checks the numeric search for the zeros of a function over a range. Each test wraps a plain
 * function as a batch evaluator, hands it to roots_in_range with limits, and compares the sorted
 * positions. The table covers what must be found and what only looks like a root, such as poles,
 * jumps and gaps. Later tests cover precision, the touching flag, the cap on roots, the deadline
 * and empty ranges.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>
#include <vector>

#include "plots/range_roots.h"

namespace {

using plots::NumericRoot;
using plots::roots_in_range;

// Turns a function of one number into one that takes many points at once. The lambda holds its own
// copy of f, so the result may outlive the argument.
plots::BatchFunction batch(std::function<double(double)> f) {
    return [f](std::span<const double> xs) {
        std::vector<double> ys;
        for (double x : xs)
            ys.push_back(f(x));
        return ys;
    };
}

// The second value caps the number of roots, the third is the time allowed and the fourth the
// evaluations granted whatever the clock says. A minute and 2000 roots are far more than the table
// needs, so neither limit shapes its results.
constexpr plots::RootSearchLimits UNHURRIED{4001, 2000, std::chrono::seconds(60), 0};
constexpr double PI = std::numbers::pi;

struct RootCase {
    const char* name;
    std::function<double(double)> f;
    double lo, hi;
    std::vector<double> roots;
    double tolerance;  // relative
};

class RangeRoots : public testing::TestWithParam<RootCase> {};

TEST_P(RangeRoots, FindsEveryRootInTheRangeAndNothingElse) {
    const RootCase& c = GetParam();
    const std::vector<NumericRoot> found = roots_in_range(batch(c.f), c.lo, c.hi, UNHURRIED);
    // The counts must agree before the loop indexes both lists; a missed or an extra root ends the
    // case here.
    ASSERT_EQ(found.size(), c.roots.size());
    // The tolerance scales with the root but not below 1: for the root 30 and 1e-15 it is 3e-14,
    // and for a root at 0 it is 1e-15 itself.
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR(found[i].x, c.roots[i], c.tolerance * std::max(1.0, std::abs(c.roots[i])))
            << "root " << i;
}

std::vector<double> multiples_of_pi(int from, int to) {
    std::vector<double> out;
    for (int k = from; k <= to; ++k)
        out.push_back(k * PI);
    return out;
}

// The sine case has 31 roots, as 50 / pi is about 15.9. In the tangent case the poles at pi/2 and
// -pi/2 lie between the true roots. The gap case is NaN for |x| < 1 and is -1 at its edges, so its
// roots are where x * x = 2. Touching roots get the looser 1e-7, because near them the function is
// flat and rounding hides the exact place.
INSTANTIATE_TEST_SUITE_P(
    Functions, RangeRoots,
    testing::Values(
        RootCase{"line_far_out", [](double x) { return x - 30; }, 20, 40, {30}, 1e-15},
        RootCase{"sine_wide", [](double x) { return std::sin(x); }, -50, 50,
                 multiples_of_pi(-15, 15), 1e-14},
        // cos(x) = x/10 has no closed form; these are its seven real roots.
        RootCase{"cosine_minus_line",
                 [](double x) { return std::cos(x) - x / 10; },
                 -12,
                 12,
                 {-9.678884, -8.966016, -4.271095, -1.746329, 1.427552, 5.267116, 7.068891},
                 1e-6},
        // Poles of tan change sign but are no roots.
        RootCase{"tangent", [](double x) { return std::tan(x); }, -4, 4, {-PI, 0, PI}, 1e-14},
        RootCase{"reciprocal_has_none", [](double x) { return 1 / x; }, -3, 3, {}, 0},
        // A jump across 0 without a pole, and a gap in the domain, are no roots either.
        RootCase{"sign_jump", [](double x) { return x / std::abs(x); }, -1.3, 1.1, {}, 0},
        RootCase{"gap_in_domain",
                 [](double x) { return std::sqrt(x * x - 1) - 1; },
                 -3,
                 3,
                 {-std::sqrt(2.0), std::sqrt(2.0)},
                 1e-14},
        // Touching zero without changing sign: a double root, found to about 8 digits.
        RootCase{"double_root", [](double x) { return (x - 1.3) * (x - 1.3); }, -5, 5, {1.3}, 1e-7},
        RootCase{"sine_squared", [](double x) { return std::sin(x) * std::sin(x); }, -7, 7,
                 multiples_of_pi(-2, 2), 1e-7},
        RootCase{"positive_minimum_is_no_root",
                 [](double x) { return std::cos(x) + 1.001; },
                 -10,
                 10,
                 {},
                 0},
        RootCase{"constant", [](double) { return 2.0; }, -10, 10, {}, 0},
        // Zero everywhere: no isolated roots to mark.
        RootCase{"zero_everywhere", [](double) { return 0.0; }, -10, 10, {}, 0}),
    [](const testing::TestParamInfo<RootCase>& info) { return info.param.name; });

TEST(RangeRoots, SignChangeRootsAreLocatedToAdjacentDoubles) {
    const auto f = [](double x) { return std::cos(x) - x; };
    const std::vector<NumericRoot> found = roots_in_range(batch(f), -5, 5, UNHURRIED);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0].touching);
    // The value at r may not be exactly 0, so r is compared with the doubles on either side
    // instead of with a known root.
    const double r = found[0].x;
    // No double next to r has a smaller value.
    EXPECT_LE(std::abs(f(r)), std::abs(f(std::nextafter(r, 10))));
    EXPECT_LE(std::abs(f(r)), std::abs(f(std::nextafter(r, -10))));
}

TEST(RangeRoots, TouchingRootsAreMarkedAsSuch) {
    const std::vector<NumericRoot> found = roots_in_range(
        batch([](double x) { return x * (x - 1.7777) * (x - 1.7777); }), -1, 3, UNHURRIED);
    // The function changes sign at 0 but only touches zero at 1.7777, where the factor is squared.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FALSE(found[0].touching);
    EXPECT_TRUE(found[1].touching);
}

TEST(RangeRoots, RootCountIsCapped) {
    // The range from 0.5 to 200 holds 63 multiples of pi, well over the cap of 10. The first one
    // kept is still pi, the lowest.
    const plots::RootSearchLimits few{4001, 10, std::chrono::seconds(60), 0};
    const std::vector<NumericRoot> found =
        roots_in_range(batch([](double x) { return std::sin(x); }), 0.5, 200, few);
    ASSERT_EQ(found.size(), 10u);
    EXPECT_NEAR(found.front().x, PI, 1e-12);
}

// Past the deadline only roots already certain are kept: here the one on a grid point.
TEST(RangeRoots, DeadlineKeepsOnlyCertainRoots) {
    int batches = 0;
    const plots::BatchFunction slow = [&](std::span<const double> xs) {
        ++batches;
        // One batch takes longer than the 1 ms allowed, so the deadline has passed once the first
        // batch returns.
        std::this_thread::sleep_for(std::chrono::microseconds(1500));
        std::vector<double> ys;
        for (double x : xs)
            ys.push_back(x * (x - 0.123456789));
        return ys;
    };
    const std::vector<NumericRoot> found =
        roots_in_range(slow, -1, 1, {401, 10, std::chrono::milliseconds(1), 0});
    EXPECT_LE(batches, 3);
    // The function is exactly 0 at x = 0, which needs no refining. The root at 0.123456789 would
    // need more evaluations to pin down, so it is left out.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].x, 0);
    // Within the guaranteed evaluations the clock does not count.
    const std::vector<NumericRoot> all =
        roots_in_range(slow, -1, 1, {401, 10, std::chrono::milliseconds(1), 100000});
    // With 100000 evaluations granted, the same slow function and the same 1 ms now yield both
    // roots.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NEAR(all[1].x, 0.123456789, 1e-15);
}

TEST(RangeRoots, EmptyRangeHasNoRoots) {
    const auto f = batch([](double x) { return x; });
    // The function does have a root at 0, inside -1 to 1, yet a reversed range counts as empty and
    // is not swapped.
    EXPECT_TRUE(roots_in_range(f, 1, 1).empty());
    EXPECT_TRUE(roots_in_range(f, 1, -1).empty());
}

}  // namespace
