/*
 * Checks the numbers behind an axis: padding a data range into limits, choosing tick positions in
 * a view, and turning those positions into labels with a shared corner text. Tables pin exact
 * results for typical and degenerate input, while a run over random views checks general
 * properties of the ticks. The last test joins two of the stages by feeding padded limits of
 * extreme ranges into the tick search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "figure/ticks.h"

namespace {

using figure::Interval;

struct TickCase {
    const char* name;
    Interval view;
    int max_ticks;
    std::vector<double> expected;
};

class NiceTicks : public testing::TestWithParam<TickCase> {};

TEST_P(NiceTicks, GivesTheExpectedPositions) {
    const TickCase& c = GetParam();
    // Exact comparison on purpose: positions must be the decimal values themselves.
    EXPECT_EQ(figure::nice_ticks(c.view, c.max_ticks), c.expected);
}

// The step is the finest one that stays within max_ticks. For -11 to 11 a step of 2 would give 11
// ticks, so 2.5 is used and gives 9. In tenths_exact, 3 * 0.1 is 0.30000000000000004 in doubles
// and would fail the exact comparison with 0.3. A reversed view still yields ascending ticks, and
// an empty or non-finite one yields none.
INSTANTIATE_TEST_SUITE_P(
    Table, NiceTicks,
    testing::Values(
        TickCase{"unit", {0, 1}, 10, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        TickCase{"graph_window", {-11, 11}, 10, {-10, -7.5, -5, -2.5, 0, 2.5, 5, 7.5, 10}},
        TickCase{"tenths_exact", {0.1, 0.4}, 4, {0.1, 0.2, 0.3, 0.4}},
        TickCase{"around_zero", {-0.055, 0.055}, 10, {-0.04, -0.02, 0, 0.02, 0.04}},
        TickCase{
            "millions", {0.8e6, 5.2e6}, 10, {1e6, 1.5e6, 2e6, 2.5e6, 3e6, 3.5e6, 4e6, 4.5e6, 5e6}},
        TickCase{"reversed_view", {1, 0}, 10, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        TickCase{"parabola_values", {-1.5, 163.5}, 10, {0, 20, 40, 60, 80, 100, 120, 140, 160}},
        TickCase{"zero_span", {1, 1}, 10, {}}, TickCase{"not_a_number", {NAN, 1}, 10, {}},
        TickCase{"infinite", {-INFINITY, 1}, 10, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Steps are 1, 2, 2.5 or 5 times a power of ten, evenly spaced, inside the view, and there are
// at least three of them and no more than asked for.
TEST(NiceTicks, RandomViewsGiveNiceEvenTicksInside) {
    // The fixed seed repeats the same sequence on each run, so a failing view can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> exponent(-8, 12);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 2000; ++i) {
        const double scale = std::pow(10.0, exponent(rng));
        double lo = unit(rng) * scale;
        // The added scale / 1000 keeps hi above lo even when the random part is close to zero.
        // Such views are narrow compared with their distance from zero, which is hard on rounding.
        double hi = lo + std::abs(unit(rng)) * scale + scale * 1e-3;
        const int max_ticks = 10;
        const auto ticks = figure::nice_ticks({lo, hi}, max_ticks);
        // This has to be a fatal check, because ticks[0] and ticks[1] are read below.
        ASSERT_GE(ticks.size(), 3u) << lo << " " << hi;
        ASSERT_LE(ticks.size(), static_cast<std::size_t>(max_ticks));
        const double step = ticks[1] - ticks[0];
        // Scales the step into the range from 1 to 10: for 0.25 the logarithm is about -0.6, its
        // floor -1, and the mantissa 2.5. The 1e-9 covers a logarithm that comes out just below a
        // whole number, which would turn a mantissa of 1 into 10.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const bool nice = std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
                          std::abs(mantissa - 2.5) < 1e-6 || std::abs(mantissa - 5) < 1e-6;
        EXPECT_TRUE(nice) << "step " << step;
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            EXPECT_GE(ticks[k], lo - 1e-9 * (hi - lo));
            EXPECT_LE(ticks[k], hi + 1e-9 * (hi - lo));
            if (k > 0) {
                EXPECT_NEAR(ticks[k] - ticks[k - 1], step, 1e-6 * step);
            }
        }
    }
}

struct FormatCase {
    const char* name;
    std::vector<double> ticks;
    std::vector<QString> labels;
    QString corner;
};

class FormatTicks : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTicks, WritesFinishedLabels) {
    const FormatCase& c = GetParam();
    const figure::TickLabels out = figure::format_ticks(c.ticks);
    EXPECT_EQ(out.labels, c.labels);
    EXPECT_EQ(out.corner_text, c.corner);
}

// Negative labels use the Unicode minus sign U+2212, not the ASCII hyphen, so the expected texts
// have to be built with it.
const QString M = QString(QChar(0x2212));

// All labels of an axis share one number of decimals, so 7.5 makes its neighbours "5.0" and "0.0".
// Large or small values move a power of ten into the corner: 1.5e6 becomes "1.5" with ×10⁶. Values
// that differ only in their last digits move an offset there instead, so 1e10 + 2 becomes "2".
INSTANTIATE_TEST_SUITE_P(
    Table, FormatTicks,
    testing::Values(
        FormatCase{
            "quarter_steps",
            {-10, -7.5, -5, -2.5, 0, 2.5, 5, 7.5, 10},
            {M + "10.0", M + "7.5", M + "5.0", M + "2.5", "0.0", "2.5", "5.0", "7.5", "10.0"},
            ""},
        FormatCase{"integers", {0, 20, 40, 60}, {"0", "20", "40", "60"}, ""},
        FormatCase{
            "tenths", {0.1, 0.2, 0.30000000000000004, 0.4}, {"0.1", "0.2", "0.3", "0.4"}, ""},
        FormatCase{"hundredths_with_zero",
                   {-0.04, -0.02, 0, 0.02, 0.04},
                   {M + "0.04", M + "0.02", "0.00", "0.02", "0.04"},
                   ""},
        FormatCase{"negative_zero_has_no_sign", {-0.0, 1, 2}, {"0", "1", "2"}, ""},
        FormatCase{"millions", {1e6, 1.5e6, 2e6}, {"1.0", "1.5", "2.0"}, "×10⁶"},
        FormatCase{"micro", {-2e-6, 0, 2e-6, 4e-6}, {M + "2", "0", "2", "4"}, "×10⁻⁶"},
        FormatCase{"shared_leading_digits", {1e10, 1e10 + 2, 1e10 + 4}, {"0", "2", "4"}, "+1×10¹⁰"},
        FormatCase{"empty", {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    double lo, hi;
    Interval expected;
};

class PaddedLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(PaddedLimits, AddsFivePercentAndNeverCollapses) {
    const LimitCase& c = GetParam();
    const Interval got = figure::padded_limits(c.lo, c.hi);
    // The tolerance is absolute up to a magnitude of 1 and relative above it.
    EXPECT_NEAR(got.lo, c.expected.lo, 1e-12 * std::max(1.0, std::abs(c.expected.lo)));
    EXPECT_NEAR(got.hi, c.expected.hi, 1e-12 * std::max(1.0, std::abs(c.expected.hi)));
}

INSTANTIATE_TEST_SUITE_P(Table, PaddedLimits,
                         testing::Values(LimitCase{"span", 0, 10, {-0.5, 10.5}},
                                         LimitCase{"swapped", 3, 1, {0.9, 3.1}},
                                         LimitCase{"constant", 5, 5, {4.725, 5.275}},
                                         LimitCase{"negative_constant", -2, -2, {-2.11, -1.89}},
                                         LimitCase{"zero", 0, 0, {-0.055, 0.055}},
                                         LimitCase{"not_a_number", NAN, 1, {0, 1}},
                                         LimitCase{"infinite", 0, INFINITY, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaddedLimits, HugeRangesStayFiniteAndOrdered) {
    for (auto [lo, hi] :
         {std::pair{-1e308, 1e308}, std::pair{-1.7e308, 1e-300}, std::pair{1e308, 1e308}}) {
        const Interval got = figure::padded_limits(lo, hi);
        EXPECT_TRUE(std::isfinite(got.lo) && std::isfinite(got.hi)) << lo << " " << hi;
        EXPECT_LT(got.lo, got.hi);
        // Finite ends are not enough: from -1e308 to 1e308 the span is 2e308, beyond the largest
        // double of about 1.8e308. The limits returned for that range must therefore be narrower
        // than the input.
        EXPECT_TRUE(std::isfinite(got.span()));
        EXPECT_FALSE(figure::nice_ticks(got, 10).empty());
    }
}

}  // namespace
