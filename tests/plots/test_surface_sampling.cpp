/*
 * Checks how four text fields, a function, two domain ends and a resolution, become a grid of x, y
 * and z values or a failure message. The same domain serves both axes, and the resolution is the
 * number of points along each. Good input goes through sample_ok, which unpacks the grid; bad
 * input goes through a table that looks for a telling part of the message. Values that are not
 * finite are stored as 0, so a grid can be drawn whatever the function does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "plots/surface_sampling.h"

namespace {

using plots::SampledSurface;
using plots::SamplingFailure;

// Samples with the defaults unless told otherwise. On a failure the message is recorded first,
// then std::get throws and ends the test, so callers can use the grid without a check.
SampledSurface sample_ok(const char* function, const char* start = "-5", const char* end = "5",
                         const char* res = "100") {
    auto result = plots::sample_surface(function, start, end, res);
    if (auto* failure = std::get_if<SamplingFailure>(&result))
        ADD_FAILURE() << function << ": " << failure->message.toStdString();
    return std::get<SampledSurface>(std::move(result));
}

// The grids are stored row by row: row i, column j is at i * cols + j, so (99, 0) in a 100 by 100
// grid is element 9900. The cast makes the product use size_t.
double at(const std::vector<double>& grid, const SampledSurface& s, int i, int j) {
    return grid[static_cast<std::size_t>(i) * s.grid.cols + j];
}

TEST(SampleSurface, DefaultsGiveTheHundredByHundredGrid) {
    const SampledSurface s = sample_ok("sin(x)*cos(y)");
    ASSERT_EQ(s.grid.rows, 100);
    ASSERT_EQ(s.grid.cols, 100);
    ASSERT_TRUE(s.grid.valid());
    EXPECT_EQ(at(s.grid.x, s, 0, 0), -5);
    EXPECT_EQ(at(s.grid.x, s, 0, 99), 5);
    EXPECT_EQ(at(s.grid.y, s, 99, 0), 5);
    // Rows follow y, columns follow x.
    for (const auto& [i, j] : {std::pair{0, 0}, {3, 71}, {50, 2}, {99, 99}}) {
        // A hundred points have 99 steps between them, so the last index lands on the end itself:
        // -5 + 10 * 99 / 99 = 5.
        const double x = -5 + 10.0 * j / 99, y = -5 + 10.0 * i / 99;
        EXPECT_NEAR(at(s.grid.x, s, i, j), x, 1e-12);
        EXPECT_NEAR(at(s.grid.y, s, i, j), y, 1e-12);
        EXPECT_NEAR(at(s.grid.z, s, i, j), std::sin(x) * std::cos(y), 1e-12);
    }
}

TEST(SampleSurface, FallingDomainSamplesInFallingOrder) {
    const SampledSurface s = sample_ok("x + 2*y", "5", "-5");
    EXPECT_EQ(at(s.grid.x, s, 0, 0), 5);
    EXPECT_EQ(at(s.grid.x, s, 0, 99), -5);
    EXPECT_EQ(at(s.grid.y, s, 99, 0), -5);
    // Row 99, column 0 has x = 5 and y = -5, so z = 5 + 2 * -5 = -5. Both axes fall, and the ends
    // are not swapped into order.
    EXPECT_NEAR(at(s.grid.z, s, 99, 0), 5 - 10, 1e-12);
}

TEST(SampleSurface, NonFiniteValuesBecomeZero) {
    const SampledSurface inverse = sample_ok("1/x");
    double largest = 0;
    for (double z : inverse.grid.z) {
        ASSERT_TRUE(std::isfinite(z));
        largest = std::max(largest, std::abs(z));
    }
    // The samples next to 0 lie at ±5/99: the two branches reach 19.8.
    EXPECT_NEAR(largest, 99.0 / 5, 1e-9);

    const SampledSurface log = sample_ok("log(x)");
    // Each row has the same x values, so every seventh row is enough.
    for (int i = 0; i < 100; i += 7)
        for (int j = 0; j < 100; ++j) {
            const double x = at(log.grid.x, log, i, j);
            const double z = at(log.grid.z, log, i, j);
            // The logarithm is NaN below 0 and would be minus infinity at 0; both are stored as 0.
            if (x <= 0)
                EXPECT_EQ(z, 0) << x;
            else
                EXPECT_NEAR(z, std::log(x), 1e-12);
        }
}

TEST(SampleSurface, ExtremeButFiniteDomainsGiveFiniteGrids) {
    struct Case {
        const char* start;
        const char* end;
    };
    // In the first case x*y reaches 1e614, which overflows and must be stored as a finite value.
    // The second has steps far below 1e-300, the third starts at text that reads as 0, and the
    // last falls between two ends near the largest double.
    for (const Case c : {Case{"-1e307", "1e307"}, Case{"1e-300", "2e-300"}, Case{"1e-400", "1"},
                         Case{"1.7e308", "1e308"}}) {
        const SampledSurface s = sample_ok("x*y + sin(x)", c.start, c.end, "7");
        // Seven points along each axis give 49 samples.
        ASSERT_EQ(s.grid.z.size(), 49u) << c.start;
        for (std::size_t k = 0; k < s.grid.z.size(); ++k) {
            EXPECT_TRUE(std::isfinite(s.grid.x[k]) && std::isfinite(s.grid.y[k]) &&
                        std::isfinite(s.grid.z[k]))
                << c.start << " .. " << c.end << " at " << k;
        }
    }
}

TEST(SampleSurface, FunctionWithoutXAndYGivesAConstantGrid) {
    const SampledSurface s = sample_ok("3", "-1", "1", "7");
    // The value does not depend on x or y, but the grid must still be filled at full size, not
    // left with a single number.
    ASSERT_EQ(s.grid.z.size(), 49u);
    for (double z : s.grid.z)
        EXPECT_EQ(z, 3);
}

struct Refusal {
    const char* name;
    const char* function;
    const char* start;
    const char* end;
    const char* res;
    const char* says;  // a part of the message
};

class SampleRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SampleRefusal, NamesWhatToChange) {
    const Refusal& c = GetParam();
    const auto result = plots::sample_surface(c.function, c.start, c.end, c.res);
    const auto* failure = std::get_if<SamplingFailure>(&result);
    // This stops the test when sampling succeeded, since the next line reads through the pointer.
    ASSERT_NE(failure, nullptr);
    // Only a part of the message is compared, so most wording can change without touching the
    // table.
    EXPECT_TRUE(failure->message.contains(c.says)) << failure->message.toStdString();
}

// Numbers are compared by value, not by text: "2" and "2.0" are equal ends, and so are 1e-400 and
// -0.0, which both read as zero. Digits too long for any integer type are still reported as out of
// range and quoted without the spaces around them. In the too_wide case each end is a valid
// double, but their distance of 2e308 is not.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SampleRefusal,
    testing::Values(
        Refusal{"decimal_resolution", "sin(x)", "-5", "5", "100.0", "resolution"},
        Refusal{"letters_resolution", "sin(x)", "-5", "5", "abc", "resolution"},
        Refusal{"resolution_one", "sin(x)", "-5", "5", "1", "from 2 to 1000"},
        Refusal{"resolution_too_large", "sin(x)", "-5", "5", "1001", "1001"},
        Refusal{"start_letters", "sin(x)", "left", "5", "100", "domain start"},
        Refusal{"end_empty", "sin(x)", "-5", "", "100", "domain end"},
        Refusal{"equal_ends", "sin(x)", "2", "2.0", "100", "equal"},
        Refusal{"third_symbol", "a*x + y", "-5", "5", "100", "symbol a"},
        Refusal{"unknown_function", "foo(x)", "-5", "5", "100", "foo"},
        Refusal{"syntax_error", "x +* y", "-5", "5", "100", "*"},
        // The function is read first: its failure wins over a bad field.
        Refusal{"function_first", "sin(", "x", "5", "0", "end of input"},
        // Values no grid can use: the message quotes them as typed.
        Refusal{"resolution_billion", "sin(x)", "-5", "5", "1000000000",
                "the resolution must be from 2 to 1000, not 1000000000"},
        Refusal{"resolution_thirty_digits", "sin(x)", "-5", "5", " 123456789012345678901234567890 ",
                "from 2 to 1000, not 123456789012345678901234567890"},
        Refusal{"resolution_negative_digits", "sin(x)", "-5", "5", "-99999999999999999999",
                "not -99999999999999999999"},
        Refusal{"resolution_exponent", "sin(x)", "-5", "5", "1e9",
                "the resolution '1e9' is not a whole number"},
        Refusal{"start_nan", "sin(x)", "nan", "5", "100", "the domain start 'nan' is not a number"},
        Refusal{"end_inf", "sin(x)", "-5", "inf", "100", "the domain end 'inf' is not a number"},
        Refusal{"start_huge", "sin(x)", "-1e400", "5", "100",
                "the domain start '-1e400' is too large"},
        Refusal{"end_huge", "sin(x)", "0", "9e99999", "100",
                "the domain end '9e99999' is too large"},
        Refusal{"too_wide", "sin(x)", "-1e308", "1e308", "100",
                "the domain from -1e308 to 1e308 is too wide"},
        // Too small to be a double reads as 0.
        Refusal{"tiny_ends", "sin(x)", "1e-400", "-0.0", "100", "equal"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
