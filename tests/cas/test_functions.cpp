// The table of elementary functions: every entry parses, prints back, evaluates numerically like
// its scalar form, and the solver inverts the functions it can turn round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cas/error.h"
#include "cas/evaluate.h"
#include "cas/functions.h"
#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace {

const GiNaC::symbol& x = cas::x_symbol();

// The argument list of an entry at x: "x" or "x, 3".
std::string call_of(const cas::ElementaryFunction& f) {
    return std::string(f.name) + (f.arity == 2 ? "(x, 3)" : "(x)");
}

// Each function at sample points inside its domain, against the C library.
TEST(FunctionTable, EveryEntryEvaluatesLikeItsScalarForm) {
    const double samples[] = {0.3, 0.55, 0.9};
    for (const cas::ElementaryFunction& f : cas::elementary_functions()) {
        const std::string text = call_of(f);
        const cas::NumericFunction compiled(cas::parse(text), {x});
        for (double v : samples) {
            // acosh needs arguments from 1 up.
            const double at = f.name == "acosh" ? 1 + v : v;
            double want = 0;
            if (f.binary_scalar)
                want = f.binary_scalar(at, 3);
            else if (f.arity == 2)
                want = f.scalar(at) / std::log(3.0);  // log(x, 3)
            else
                want = f.scalar(at);
            EXPECT_NEAR(compiled.evaluate_at({&at, 1}), want, 1e-14 * std::max(1.0, std::abs(want)))
                << text << " at " << at;
        }
    }
}

// The printed form of each entry parses back to the same expression, and the LaTeX form names
// the function the way the table says.
TEST(FunctionTable, EveryEntryPrintsBackAndHasALatexForm) {
    for (const cas::ElementaryFunction& f : cas::elementary_functions()) {
        const std::string text = call_of(f);
        const GiNaC::ex e = cas::parse(text);
        const std::string printed = cas::print(e);
        EXPECT_TRUE(cas::parse(printed).is_equal(e)) << text << " printed " << printed;
        if (f.form == cas::Form::Kernel && f.name != "abs" && f.name != "exp") {
            EXPECT_NE(cas::latex(e).find(std::string(f.latex)), std::string::npos) << text;
        }
    }
}

struct Rewritten {
    const char* typed;
    const char* printed;
};

class RewrittenForms : public testing::TestWithParam<Rewritten> {};

TEST_P(RewrittenForms, BuildTheirKernelForm) {
    EXPECT_EQ(cas::print(cas::parse(GetParam().typed)), GetParam().printed) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Names, RewrittenForms,
    testing::Values(Rewritten{"cot(x)", "1/tan(x)"}, Rewritten{"sec(x)", "1/cos(x)"},
                    Rewritten{"csc(x)", "1/sin(x)"}, Rewritten{"ln(x)", "log(x)"},
                    Rewritten{"log(x, 2)", "log(x)/log(2)"}, Rewritten{"asinh(x)", "asinh(x)"},
                    Rewritten{"log(8, 2)", "log(8)/log(2)"}));

TEST(FunctionTable, ArgumentCountsAreChecked) {
    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {"sin(x, 2)", "unexpected ',' at position 6: a function takes one argument"},
        {"log(x, 2, 3)", "unexpected ',' at position 9: log takes at most 2 arguments"},
        {"log(x, 1)", "log(x, 1) is undefined"},
        {"atan2(x)", "the function 'atan2' at position 1 takes 2 arguments"},
        {"atan2(1, x, 3)", "unexpected ',' at position 11: atan2 takes at most 2 arguments"},
    };
    for (const Case& c : cases) {
        try {
            cas::parse(c.input);
            ADD_FAILURE() << c.input << " parsed";
        } catch (const cas::CasError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.input;
        }
    }
}

TEST(FunctionTable, LogarithmToABaseEvaluates) {
    EXPECT_EQ(cas::print(cas::evaluate(cas::parse("log(1000, 10)"))), "3.0");
    EXPECT_EQ(cas::print(cas::evaluate(cas::parse("ln(E)"))), "1.0");
}

// The solver turns the new functions round; each root substitutes back to zero.
TEST(FunctionTable, SolverInvertsTheHyperbolicFunctions) {
    const char* inputs[] = {"asinh(x) - 1", "atanh(x) - 1/2", "acosh(x) - 2",
                            "sinh(x) - 3",  "tanh(x) - 1/3",  "cosh(x) - 2"};
    for (const char* input : inputs) {
        const GiNaC::ex e = cas::parse(input);
        const auto roots = cas::solve(e, x);
        ASSERT_FALSE(roots.empty()) << input;
        for (const auto& r : roots) {
            const double residual = cas::to_double(e.subs(x == r).evalf());
            EXPECT_NEAR(residual, 0, 1e-12) << input << " at " << cas::print(r);
        }
    }
    EXPECT_EQ(cas::solve(cas::parse("cosh(x) - 2"), x).size(), 2u);
}

}  // namespace
