// Equations with absolute values: each pattern of signs solved on its own, and only the real
// roots where the pattern holds kept.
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

using AbsCase = test_support::RealRootCase;

class AbsTable : public testing::TestWithParam<AbsCase> {};

// Roots of abs equations are real numbers, with no imaginary part at all.
TEST_P(AbsTable, RootsAreRealVanishAndNoneIsMissing) {
    test_support::expect_real_roots(GetParam(), 0.0);
}

const double S61 = std::sqrt(61.0), S69 = std::sqrt(69.0);
const double PI = std::acos(-1.0);
const double DOTTIE = 0.7390851332151607;

INSTANTIATE_TEST_SUITE_P(
    SignCases, AbsTable,
    testing::Values(
        AbsCase{"2*abs(x) - abs(x - 1)", {-1, 1.0 / 3}, "[-1, 1/3]"},
        // Every case a quadratic; two of them have only complex roots.
        AbsCase{"abs(x + 1) + abs(x**2 - 7) - 9", {(1 - S69) / 2, (-1 + S61) / 2}, nullptr},
        AbsCase{"abs(x) - 3", {-3, 3}, "[-3, 3]"}, AbsCase{"abs(2*x - 3) - x", {1, 3}, "[1, 3]"},
        AbsCase{"abs(x) + abs(x - 2) - 4", {-1, 3}, "[-1, 3]"},
        // The roots of each case that lie in another case's region are dropped.
        AbsCase{"abs(x**2 - 4) - 3*x", {1, 4}, "[1, 4]"},
        // GiNaC keeps abs(x)**2 as x*conjugate(x); for a real x that is x**2.
        AbsCase{"abs(x)**2 - 4", {-2, 2}, "[-2, 2]"},
        AbsCase{"abs(x - 1)**2 - abs(x) - 1", {0, 3}, "[0, 3]"},
        // A case whose roots are complex gives none.
        AbsCase{"abs(x)*x - 4", {2}, "[2]"},
        // Absolute values inside absolute values.
        AbsCase{"abs(abs(x) - 1) - 2", {-3, 3}, "[-3, 3]"},
        // A radical in a case: squared away, and its own extraneous candidates dropped.
        AbsCase{"abs(x - 1) - sqrt(x + 1)", {0, 3}, "[0, 3]"},
        // A case that only the numeric search solves.
        AbsCase{"abs(x) - cos(x)", {-DOTTIE, DOTTIE}, nullptr},
        // A root at the corner, where an argument is 0.
        AbsCase{"abs(x) + abs(x**2 - x)", {0}, "[0]"},
        // Only the real x: the complex x where the argument is 1 or -1 are left out.
        AbsCase{"abs(x**5 - 3*x + 1) - 1",
                {-1.44685724791387113066, -1.31607401295249246082, 0, 0.741270910566002053707, 1,
                 1.31607401295249246082},
                nullptr},
        AbsCase{"abs(sin(x)) - 1/2", {-PI / 6, PI / 6, 5 * PI / 6, 7 * PI / 6}, nullptr},
        // Decimals in, decimals out.
        AbsCase{"abs(2*x - 3) - 0.5*x", {1.2, 2}, "[1.2, 2.0]"}));

INSTANTIATE_TEST_SUITE_P(NoRealRoot, AbsTable,
                         testing::Values(AbsCase{"abs(x - 1) + 1", {}, "[]"},
                                         AbsCase{"abs(x) + abs(x - 1) - 1/2", {}, "[]"},
                                         AbsCase{"abs(x)**2 + 1", {}, "[]"},
                                         AbsCase{"abs(x**2 + 1) + x**2", {}, "[]"}));

TEST(AbsSolve, ExpressionZeroOnAWholeIntervalIsReported) {
    for (const char* input : {"abs(x) - x", "abs(x - 1) + abs(x + 1) - 2"}) {
        try {
            const auto solutions = cas::solve(cas::parse(input), x);
            ADD_FAILURE() << input << " gave " << cas::print_list(solutions);
        } catch (const cas::CasError& e) {
            EXPECT_NE(std::string(e.what()).find("vanishes on a whole interval"), std::string::npos)
                << input << ": " << e.what();
        }
    }
}

TEST(AbsSolve, TooManyAbsoluteValuesAreRefusedWithAReason) {
    const ex f = cas::parse(
        "abs(x - 1) + abs(x - 2) + abs(x - 3) + abs(x - 4) + abs(x - 5) + abs(x - 6) + "
        "abs(x - 7) - 30");
    try {
        const auto solutions = cas::solve(f, x);
        ADD_FAILURE() << "gave " << cas::print_list(solutions);
    } catch (const cas::CasError& e) {
        EXPECT_NE(std::string(e.what()).find("7 different absolute values"), std::string::npos)
            << e.what();
    }
}

TEST(AbsSteps, TheExplanationListsTheSolutionsOfSolve) {
    for (const char* input :
         {"2*abs(x) - abs(x - 1)", "abs(x + 1) + abs(x**2 - 7) - 9", "abs(x - 1) + 1"}) {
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
