// The printed forms and the order of solutions do not follow GiNaC's order of terms, which
// depends on hash values that change from run to run. The sign forms that runs may produce are
// built here (held where GiNaC keeps them so) and must print alike; the cross-process check is
// in tests/workspace.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;

const GiNaC::symbol& x = cas::x_symbol();
const ex a = cas::symbol_named("a");
const ex b = cas::symbol_named("b");
const ex c = cas::symbol_named("c");

ex held_power(const ex& base, int n) {
    return GiNaC::power(base, n).hold();
}

// GiNaC evaluates the powers in a product again when it hands them out, so a product has the
// signs this run's order gives it; lone powers and the terms of sums keep the held form.
ex product(const GiNaC::exvector& factors) {
    return GiNaC::mul(factors);
}

// Equal values, up to the rounding of the floats some forms hold.
bool close_to(const ex& value, const ex& expected) {
    return GiNaC::abs(value - expected) <= 1e-12 * (1 + GiNaC::abs(expected));
}

struct SignForms {
    std::vector<ex> forms;  // one value, with the signs where different runs of GiNaC put them
    const char* printed;
    const char* latex;
};

// 2*I*x + b*(2*I*x + c), and its half as GiNaC may keep it, with the denominators in.
const ex cleared_sum = GiNaC::add(GiNaC::exvector{2 * GiNaC::I * x, b*(c + 2 * GiNaC::I * x)});
const ex halved_sum =
    GiNaC::add(GiNaC::exvector{GiNaC::I * x, GiNaC::numeric(1, 2) * b*(c + 2 * GiNaC::I * x)});

// Each form prints alike, and the text reads back as the same value.
TEST(SignsOfFractions, EveryFormGiNaCMayKeepPrintsAlike) {
    const SignForms cases[] = {
        {{product({a, held_power(b - x, -1)}), product({-a, held_power(x - b, -1)})},
         "-a/(x - b)",
         "-\\frac{a}{x - b}"},
        {{held_power(1 - x, -1), product({-1, held_power(x - 1, -1)})},
         "-1/(x - 1)",
         "-\\frac{1}{x - 1}"},
        {{product({x - a, held_power(b - x, -1)}), product({a - x, held_power(x - b, -1)})},
         "-(x - a)/(x - b)",
         "-\\frac{x - a}{x - b}"},
        {{held_power(b - a, 3), product({-1, held_power(a - b, 3)})},
         "-(a - b)**3",
         "-\\left(a - b\\right)^{3}"},
        {{held_power(b - a, -3), product({-1, held_power(a - b, -3)})},
         "-1/(a - b)**3",
         "-\\frac{1}{\\left(a - b\\right)^{3}}"},
        {{held_power(b - a, 2), held_power(a - b, 2)}, "(a - b)**2", "\\left(a - b\\right)^{2}"},
        // A term that prints with a minus its coefficient does not have, through a sum turned
        // round, leads with that minus.
        {{held_power(100 * b * (c - a) + c, 3),
          product({-1, held_power(100 * b * (a - c) - c, 3)})},
         "-(100*b*(a - c) - c)**3",
         "-\\left(100 b \\left(a - c\\right) - c\\right)^{3}"},
        // A complex coefficient counts as negative by its real part.
        {{held_power((1 + GiNaC::I) * x + a, 2), held_power((-1 - GiNaC::I) * x - a, 2)},
         "((1 + I)*x + a)**2",
         "\\left(\\left(1 + i\\right) x + a\\right)^{2}"},
        {{product({2, held_power(b - a * x, -1)}), product({-2, held_power(a * x - b, -1)})},
         "-2/(a*x - b)",
         "-\\frac{2}{a x - b}"},
        // in a sum the sign of the fraction becomes the sign between the terms
        {{x + held_power(1 - x, -1), x + product({-1, held_power(x - 1, -1)})},
         "x - 1/(x - 1)",
         "x - \\frac{1}{x - 1}"},
        {{held_power(a - x, -1) + held_power(b - x, -1),
          product({-1, held_power(x - a, -1)}) + product({-1, held_power(x - b, -1)})},
         "-1/(x - a) - 1/(x - b)",
         "-\\frac{1}{x - a} - \\frac{1}{x - b}"},
        {{product({x - c, held_power(a - x, -1), held_power(b - x, -1)}),
          product({c - x, held_power(x - a, -1), held_power(b - x, -1)})},
         "(x - c)/((x - a)*(x - b))",
         "\\frac{x - c}{\\left(x - a\\right) \\left(x - b\\right)}"},
        // Floats beside exact numbers among the terms: GiNaC takes the denominators out only
        // when an exact term comes first.
        {{held_power(GiNaC::numeric(1000.0) * x + GiNaC::numeric(3, 5) * a, -1),
          product({5, held_power(GiNaC::numeric(5000.0) * x + 3 * a, -1)})},
         "5/(5000.0*x + 3*a)",
         "\\frac{5}{5000.0 x + 3 a}"},
        {{held_power(GiNaC::numeric(1000.0) * x - GiNaC::numeric(3, 5) * a, 3),
          product({GiNaC::numeric(1, 125), held_power(GiNaC::numeric(5000.0) * x - 3 * a, 3)})},
         "(5000.0*x - 3*a)**3/125",
         "\\frac{\\left(5000.0 x - 3 a\\right)^{3}}{125}"},
        // abs(u)**4 is u**2*conjugate(u)**2 inside GiNaC, and the two sums are built apart:
        // each may have its denominators out, or not.
        {{product({a, held_power(cleared_sum, -2), held_power(cleared_sum.conjugate(), -2), 16}),
          product({a, held_power(cleared_sum, -2), held_power(halved_sum.conjugate(), -2), 4}),
          product({a, held_power(halved_sum, -2), held_power(cleared_sum.conjugate(), -2), 4}),
          product({a, held_power(halved_sum, -2), held_power(halved_sum.conjugate(), -2)})},
         "16*a/abs(2*I*x + b*(2*I*x + c))**4",
         "\\frac{16 a}{\\left|2 i x + b \\left(2 i x + c\\right)\\right|^{4}}"},
    };
    const GiNaC::exmap sample{{x, GiNaC::numeric(3, 7)},
                              {a, GiNaC::numeric(5, 3)},
                              {b, GiNaC::numeric(-2, 9)},
                              {c, GiNaC::numeric(11, 4)}};
    for (const SignForms& s : cases) {
        const ex value = s.forms.front().subs(sample).evalf();
        for (const ex& form : s.forms) {
            EXPECT_EQ(cas::print(form), s.printed) << form;
            EXPECT_EQ(cas::latex(form), s.latex) << form;
            // The forms are one value, and so is the text they print.
            EXPECT_TRUE(close_to(form.subs(sample).evalf(), value)) << form;
            const ex back = cas::parse(cas::print(form));
            EXPECT_TRUE(close_to(back.subs(sample).evalf(), value)) << s.printed;
        }
    }
}

// The same forms in floats: a float sum has no content to take out, so the halved sum pairs
// with the conjugate of the cleared one by the ratio of the two. Each form shows one power of
// abs, with the cleared sum or the halved one as the conjugate GiNaC keeps, and reads back as
// its value.
TEST(SignsOfFractions, FloatFormsPairTheirConjugates) {
    const ex cleared = cleared_sum.evalf();
    const ex halved = halved_sum.evalf();
    const std::vector<ex> forms{
        product({a, held_power(cleared, -2), held_power(cleared.conjugate(), -2), 16.0}),
        product({a, held_power(cleared, -2), held_power(halved.conjugate(), -2), 4.0}),
        product({a, held_power(halved, -2), held_power(cleared.conjugate(), -2), 4.0}),
        product({a, held_power(halved, -2), held_power(halved.conjugate(), -2)})};
    const GiNaC::exmap sample{{x, GiNaC::numeric(3, 7)},
                              {a, GiNaC::numeric(5, 3)},
                              {b, GiNaC::numeric(-2, 9)},
                              {c, GiNaC::numeric(11, 4)}};
    const ex value = forms.front().subs(sample).evalf();
    for (const ex& form : forms) {
        const std::string printed = cas::print(form);
        EXPECT_TRUE(printed == "16.0*a/abs(2.0*I*x + b*(2.0*I*x + c))**4" ||
                    printed == "a/abs(1.0*I*x + 0.5*b*(2.0*I*x + c))**4")
            << form << " printed " << printed;
        EXPECT_TRUE(close_to(cas::parse(printed).subs(sample).evalf(), value)) << printed;
    }
}

// abs(S)**2000 for a sum S of a float and a fraction is S**1000*conjugate(S)**1000 inside GiNaC,
// each with its denominators out or in by the order of the terms; the number taken out has
// 1,398 digits, and the printer works it out as GiNaC does reading the text back (found by
// fuzzing).
TEST(SignsOfFractions, LargeContentOfAnAbsPowerIsWorkedOut) {
    const ex held_in = GiNaC::add(GiNaC::exvector{GiNaC::numeric(2.5) * x, b / 5});
    const ex held_out = GiNaC::add(GiNaC::exvector{GiNaC::numeric(12.5) * x, b});
    const ex in = product({held_power(held_in, 1000), held_power(held_in.conjugate(), 1000)});
    const ex out = product({GiNaC::pow(GiNaC::numeric(1, 5), 2000), held_power(held_out, 1000),
                            held_power(held_out.conjugate(), 1000)});
    const std::string printed = cas::print(in);
    EXPECT_EQ(cas::print(out), printed);
    EXPECT_EQ(cas::print(cas::parse(printed)), printed);
    EXPECT_NE(printed.find("abs(12.5*x + b)**2000/"), std::string::npos) << printed.substr(0, 80);
}

// Symbolic solutions come in the order of their values with the symbols set to fixed sample
// values (a < b < c): the same order whichever GiNaC found first. Each is a root.
TEST(SymbolicSolutions, OrderedByValueAtASamplePoint) {
    struct Case {
        const char* input;
        const char* solutions;
    };
    const Case cases[] = {
        {"(x - a)*(x - b)", "[a, b]"},
        {"(x - b)*(x - a)", "[a, b]"},
        {"(x - c)*(x - a)*(x - b)", "[a, b, c]"},
        {"(x + a)*(x - b)", "[-a, b]"},
        {"x**2 - a", "[-sqrt(a), sqrt(a)]"},
        {"x**2 - a**2", "[-a, a]"},
        {"x**2 + a", "[-sqrt(-a), sqrt(-a)]"},
        {"(x - a)*(x - 1)", "[1, a]"},
        {"(x - 2*a)*(x - b)", "[b, 2*a]"},
    };
    const GiNaC::exmap sample{
        {a, GiNaC::numeric(13, 10)}, {b, GiNaC::numeric(21, 10)}, {c, GiNaC::numeric(29, 10)}};
    for (const Case& k : cases) {
        const ex f = cas::parse(k.input);
        const std::vector<ex> solutions = cas::solve(f, x);
        EXPECT_EQ(cas::print_list(solutions), k.solutions) << k.input;
        for (const ex& s : solutions) {
            EXPECT_TRUE(f.subs(x == s).normal().is_zero()) << k.input << " at " << cas::print(s);
        }
    }
    // The general quadratic: at the sample its roots are complex with one real part, so the
    // one with the negative imaginary part comes first.
    const ex quadratic = cas::parse("a*x**2 + b*x + c");
    const std::vector<ex> roots = cas::solve(quadratic, x);
    ASSERT_EQ(roots.size(), 2u);
    const ex first = roots[0].subs(sample).evalf();
    const ex second = roots[1].subs(sample).evalf();
    EXPECT_LT(GiNaC::ex_to<GiNaC::numeric>(GiNaC::imag_part(first)).to_double(),
              GiNaC::ex_to<GiNaC::numeric>(GiNaC::imag_part(second)).to_double())
        << cas::print_list(roots);
    for (const ex& r : roots)
        EXPECT_TRUE(quadratic.subs(x == r).normal().is_zero()) << cas::print(r);
}

}  // namespace
