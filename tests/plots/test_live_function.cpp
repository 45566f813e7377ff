/*
 * Checks how an equation becomes root marks on a plot. A LiveFunction is built from an expression,
 * its symbol and the result of cas::solve; roots_in then gives the marks of a range in rising
 * order. Solutions from the list carry exact text, and when the list is not complete a numeric
 * search adds the rest with approximate text. The text helpers are tested first, on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "cas/error.h"
#include "cas/parser.h"
#include "cas/solve.h"
#include "cas/symbols.h"
#include "plots/live_function.h"
#include "plots/root_text.h"

namespace {

constexpr double PI = std::numbers::pi;

struct TextCase {
    const char* root;
    const char* text;
};

class ExactRootText : public testing::TestWithParam<TextCase> {};

TEST_P(ExactRootText, PrintedFormThenDecimalWhenItAddsSomething) {
    EXPECT_EQ(plots::exact_root_text(cas::parse(GetParam().root)), QString(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Roots, ExactRootText,
                         testing::Values(TextCase{"2", "x = 2"}, TextCase{"-3", "x = -3"},
                                         TextCase{"1/4", "x = 1/4 = 0.25"},
                                         TextCase{"-5/2", "x = -5/2 = -2.5"},
                                         TextCase{"1/3", "x = 1/3 \u2248 0.333333333333333"},
                                         TextCase{"sqrt(2)", "x = sqrt(2) \u2248 1.4142135623731"},
                                         TextCase{"pi", "x = pi \u2248 3.14159265358979"},
                                         TextCase{"0.739085133215161", "x = 0.739085133215161"}));

TEST(NumericRootText, FifteenDigitsOrEightForATouchingRoot) {
    EXPECT_EQ(plots::numeric_root_text(PI, false), "x \u2248 3.14159265358979");
    EXPECT_EQ(plots::numeric_root_text(-2 * PI, false), "x \u2248 -6.28318530717959");
    // At eight digits this is 1.3000000, which prints as 1.3; the error of about 4e-9 that a
    // touching root may carry stays hidden.
    EXPECT_EQ(plots::numeric_root_text(1.30000000372529, true), "x \u2248 1.3");
    EXPECT_EQ(plots::numeric_root_text(PI + 3e-9, true), "x \u2248 3.1415927");
}

plots::LiveFunction live(const char* text) {
    const GiNaC::ex eq = cas::parse(text);
    return plots::LiveFunction(eq, cas::x_symbol(), cas::solve(eq, cas::x_symbol()));
}

// Finds a mark by position, within 1e-9 relative to x or absolute near 0, so a root from the
// numeric search matches too. No match gives nullopt, which differs from a mark with empty text.
std::optional<QString> text_at(const std::vector<figure::RootMark>& marks, double x) {
    for (const figure::RootMark& m : marks)
        if (std::abs(m.x - x) < 1e-9 * std::max(1.0, std::abs(x)))
            return m.text;
    return std::nullopt;
}

TEST(LiveFunction, SineGetsEveryMultipleOfPiListedOnesWithTheirExactText) {
    const plots::LiveFunction f = live("sin(x)");
    EXPECT_FALSE(f.solutions_complete());
    const std::vector<figure::RootMark> marks = f.roots_in(-40, 40);
    // 40 / pi is about 12.7, so k runs from -12 to 12, which makes 25 roots.
    ASSERT_EQ(marks.size(), 25u);
    for (int k = -12; k <= 12; ++k) {
        const auto text = text_at(marks, k * PI);
        ASSERT_TRUE(text.has_value()) << k;
        // Only 0 and pi come from the solver's list; the others, -pi included, are found
        // numerically and have no exact form to show.
        if (k != 0 && k != 1) {
            EXPECT_TRUE(text->startsWith("x \u2248 ")) << text->toStdString();
        }
    }
    EXPECT_EQ(text_at(marks, 0), "x = 0");
    EXPECT_EQ(text_at(marks, PI), "x = pi \u2248 3.14159265358979");
    // Strictly rising positions also rule out a root marked both from the list and from the
    // search.
    for (std::size_t i = 1; i < marks.size(); ++i)
        EXPECT_LT(marks[i - 1].x, marks[i].x);
}

TEST(LiveFunction, RootFarOutsideTheFirstViewIsMarkedWhereItIs) {
    const plots::LiveFunction f = live("x - 30");
    EXPECT_TRUE(f.solutions_complete());
    EXPECT_TRUE(f.roots_in(-10, 10).empty());
    // The finder is called with a new range, as after a pan; the same solution now falls inside
    // it.
    const std::vector<figure::RootMark> marks = f.root_finder()(20, 40);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].x, 30);
    EXPECT_EQ(marks[0].text, "x = 30");
}

TEST(LiveFunction, CompleteListIsNotSearchedAgain) {
    // The numeric search would also find these roots; a complete list gives each exactly once,
    // with its exact text.
    const plots::LiveFunction f = live("(x**2 - 2)*(x - 1/3)");
    const std::vector<figure::RootMark> marks = f.roots_in(-5, 5);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].text, "x = -sqrt(2) \u2248 -1.4142135623731");
    EXPECT_EQ(marks[1].text, "x = 1/3 \u2248 0.333333333333333");
    EXPECT_EQ(marks[2].text, "x = sqrt(2) \u2248 1.4142135623731");
    EXPECT_EQ(f.real_solutions().size(), 3u);
}

TEST(LiveFunction, RootsWithoutClosedFormAreEachMarkedOnce) {
    const plots::LiveFunction f = live("cos(x) - x/10");
    const std::vector<figure::RootMark> marks = f.roots_in(-12, 12);
    const std::vector<double> expected{-9.678884, -8.966016, -4.271095, -1.746329,
                                       1.427552,  5.267116,  7.068891};
    ASSERT_EQ(marks.size(), expected.size());
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_NEAR(marks[i].x, expected[i], 1e-6);
}

TEST(LiveFunction, OnlyRealSolutionsAreMarked) {
    const plots::LiveFunction f = live("x**2 + 1");
    // The solutions are i and -i, so nothing remains once complex ones are dropped.
    EXPECT_TRUE(f.real_solutions().empty());
    EXPECT_TRUE(f.roots_in(-100, 100).empty());
}

TEST(LiveFunction, SamplerOutlivesTheFunctionAndFollowsIeeeArithmetic) {
    figure::SampleFunction sample;
    {
        const plots::LiveFunction f = live("1/x + sqrt(x)");
        // The function is destroyed at the end of this block, so the sampler must own whatever it
        // evaluates.
        sample = f.sampler();
    }
    const std::vector<double> xs{-1, 0, 4};
    const std::vector<double> ys = sample(xs);
    ASSERT_EQ(ys.size(), 3u);
    // sqrt(-1) is NaN, 1/0 is infinite, and at 4 the sum is 0.25 + 2 = 2.25. Bad points come back
    // as values in their place, not as exceptions.
    EXPECT_TRUE(std::isnan(ys[0]));
    EXPECT_TRUE(std::isinf(ys[1]));
    EXPECT_DOUBLE_EQ(ys[2], 2.25);
}

TEST(LiveFunction, AnotherSymbolCannotBeEvaluated) {
    const GiNaC::ex eq = cas::parse("a*x - 1");
    // The symbol a has no value, so no number could be computed. The solve call stands inside the
    // macro too, so an error from either step satisfies the check.
    EXPECT_THROW(plots::LiveFunction(eq, cas::x_symbol(), cas::solve(eq, cas::x_symbol())),
                 cas::CasError);
}

}  // namespace
