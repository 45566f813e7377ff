// Radical equations: squaring finds every root, and the candidates it adds are dropped because
// they do not satisfy the equation as typed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/step_by_step.h"
#include "cas/symbols.h"
#include "real_root_table.h"

namespace {

using GiNaC::ex;

const GiNaC::symbol& x = cas::x_symbol();

using RadicalCase = test_support::RealRootCase;

class RadicalTable : public testing::TestWithParam<RadicalCase> {};

// Numeric roots of the polynomial left after squaring may carry a rounding imaginary part.
TEST_P(RadicalTable, RootsSatisfyTheEquationAsTypedAndNoneIsMissing) {
    test_support::expect_real_roots(GetParam(), 1e-12);
}

const double S17 = std::sqrt(17.0);

INSTANTIATE_TEST_SUITE_P(
    SquaredAway, RadicalTable,
    testing::Values(
        // Two radicals: isolate one, square, isolate the other, square again.
        RadicalCase{"sqrt(2*x - 1) - sqrt(x - 4) - 2", {5, 13}, "[5, 13]"},
        RadicalCase{"sqrt(x)*sqrt(x - 7) - 12", {16}, "[16]"},
        RadicalCase{"sqrt(x - 2) + sqrt(x + 3) - 5", {6}, "[6]"},
        RadicalCase{"sqrt(x) + sqrt(x + 1) - 3", {16.0 / 9}, "[16/9]"},
        // Both roots of the squared equation hold, one with a radicand of 0.
        RadicalCase{"sqrt(x + 1) + sqrt(x + 6) - sqrt(5*x + 10)", {-1, 3}, "[-1, 3]"},
        // x outside the radical with a radicand of degree 2.
        RadicalCase{"sqrt(x**2 + 9) - x - 1", {4}, "[4]"},
        // A radical inside a radical.
        RadicalCase{"sqrt(x + sqrt(x)) - 2", {(9 - S17) / 2}, nullptr},
        // Cube roots of two different radicands.
        RadicalCase{"(2*x + 1)**(1/3) - (x + 4)**(1/3)", {3}, "[3]"},
        // An irreducible cubic after eliminating: the real root numerically.
        RadicalCase{"sqrt(x) - (x + 2)**(1/3)", {2.87512979416277882597}, nullptr},
        // One radical: the substitution t = radical, and its extraneous root dropped.
        RadicalCase{"x**(1/3) - 2", {8}, "[8]"}, RadicalCase{"sqrt(x + 5) - x + 1", {4}, "[4]"},
        // A pole of the equation is no root even where the radicals cancel.
        RadicalCase{"(sqrt(2*x - 1) - sqrt(x - 4) - 2)/(x - 5)", {13}, "[13]"},
        // Radicals take their principal values, as evaluation does: at -9 the product of
        // 3*I and 4*I is -12.
        RadicalCase{"sqrt(x)*sqrt(x - 7) + 12", {-9}, "[-9]"},
        // Decimals in, decimals out.
        RadicalCase{"sqrt(2*x - 1) - sqrt(x - 4) - 2.0", {5, 13}, "[5.0, 13.0]"},
        // More radicals than are squared away: the numeric search still answers.
        RadicalCase{"sqrt(x) + sqrt(x + 1) + sqrt(x + 2) + sqrt(x + 3) + sqrt(x + 4) - 10",
                    {2.12868113794437685525},
                    nullptr}));

// Every candidate that squaring produces fails the equation as typed.
INSTANTIATE_TEST_SUITE_P(OnlyExtraneousCandidates, RadicalTable,
                         testing::Values(RadicalCase{"sqrt(x) + 1", {}, "[]"},
                                         RadicalCase{"sqrt(x) - sqrt(x + 1)", {}, "[]"},
                                         RadicalCase{"sqrt(x + 3) + sqrt(x) + 1", {}, "[]"},
                                         RadicalCase{"sqrt(2*x - 1) + sqrt(x - 4) + 2", {}, "[]"}));

TEST(RadicalSteps, TheExplanationListsTheSolutionsOfSolve) {
    for (const char* input :
         {"sqrt(2*x - 1) - sqrt(x - 4) - 2", "sqrt(x)*sqrt(x - 7) - 12", "sqrt(x) + 1"}) {
        const auto outcome = cas::step_by_step(input);
        ASSERT_EQ(outcome.kind, cas::StepOutcome::Kind::Explained) << input << outcome.message;
        const std::string expected = cas::print_list(cas::solve(cas::parse(input), x));
        ASSERT_FALSE(outcome.lines.empty());
        EXPECT_NE(outcome.lines.back().find("x = " + expected), std::string::npos)
            << input << ":\n"
            << outcome.text();
    }
}

}  // namespace
