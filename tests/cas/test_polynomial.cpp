// The polynomial view, expand and collect with their limits, the structural tests and exact
// square roots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/flint_bridge.h"
#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;

// Formulas are parsed from text, passed to an algebra function and compared with a parsed
// expectation or with GiNaC's own result for the same input. The polynomial tests take the view in
// this shared symbol. GiNaC tells symbols apart by identity, not by name, so they rely on the
// parser giving this same symbol for the letter x. The later tests cover expansion with its
// limits, structural questions and exact square roots.
const GiNaC::symbol& x = cas::x_symbol();

struct ViewCase {
    const char* input;
    std::vector<const char*> coefficients;  // highest power first
};

class PolynomialViewTable : public testing::TestWithParam<ViewCase> {};

// The expected degree is the length of the row's list less one, so zero coefficients must be
// written out: (x + 1)**2 - (x - 1)**2 is 4*x, listed as 4 and 0, degree 1. The zero polynomial is
// listed as a single 0 and so has degree 0.
TEST_P(PolynomialViewTable, DegreeAndCoefficientsHighestFirst) {
    const auto& c = GetParam();
    auto view = cas::as_polynomial(cas::parse(c.input), x);
    ASSERT_TRUE(view.has_value()) << c.input;
    const int degree = static_cast<int>(c.coefficients.size()) - 1;
    EXPECT_EQ(view->degree, degree) << c.input;
    EXPECT_EQ(cas::degree(cas::parse(c.input), x), degree) << c.input;
    // Fatal on a mismatch, since the loop below indexes both lists up to the degree.
    ASSERT_EQ(view->coefficients.size(), c.coefficients.size()) << c.input;
    for (int k = 0; k <= degree; ++k) {
        ex expected = cas::parse(c.coefficients[k]);
        // The difference is expanded before the zero test, so a coefficient may come in another
        // form than the row's, as long as both are equal once multiplied out.
        EXPECT_TRUE((view->coefficients[k] - expected).expand().is_zero())
            << c.input << ": coefficient " << k << " is " << cas::print(view->coefficients[k]);
        // The list runs from the highest power down while coefficient() takes the power itself:
        // for x**2 - 5*x + 6, index 0 matches power 2. Powers outside the polynomial give zero, as
        // checked after the loop.
        EXPECT_TRUE(view->coefficient(degree - k).is_equal(view->coefficients[k]));
    }
    EXPECT_TRUE(view->coefficient(degree + 1).is_zero());
    EXPECT_TRUE(view->coefficient(-1).is_zero());
}

INSTANTIATE_TEST_SUITE_P(Cases, PolynomialViewTable,
                         testing::Values(ViewCase{"x**2 - 5*x + 6", {"1", "-5", "6"}},
                                         ViewCase{"5", {"5"}}, ViewCase{"0", {"0"}},
                                         ViewCase{"x - x", {"0"}},
                                         ViewCase{"(x + 1)**2 - (x - 1)**2", {"4", "0"}},
                                         ViewCase{"x**2 + a*x + 1", {"1", "a", "1"}},
                                         ViewCase{"a*x + 2*x - b", {"a + 2", "-b"}},
                                         ViewCase{"(a*x + 1)**2", {"a**2", "2*a", "1"}},
                                         ViewCase{"sin(y)*x**3 + pi", {"sin(y)", "0", "0", "pi"}}));

// The same inputs are refused in two ways: as_polynomial returns an empty optional, while degree
// throws.
TEST(PolynomialView, NothingForNonPolynomials) {
    for (const char* text : {"sin(x)", "1/x", "sqrt(x)", "x**2 + exp(x)", "2**x", "x**(1/3)"}) {
        EXPECT_FALSE(cas::as_polynomial(cas::parse(text), x).has_value()) << text;
        EXPECT_THROW(cas::degree(cas::parse(text), x), cas::CasError) << text;
    }
}

TEST(Expand, ExpandsAndCollects) {
    EXPECT_TRUE(cas::expand(cas::parse("(x + 1)*(x - 1)")).is_equal(cas::parse("x**2 - 1")));
    ex collected = cas::collect(cas::expand(cas::parse("a*x + b*x + 1")), x);
    auto view = cas::as_polynomial(collected, x);
    ASSERT_TRUE(view.has_value());
    EXPECT_TRUE((view->coefficients[0] - cas::parse("a + b")).expand().is_zero());
    // Exponent 1000 must still pass; x**1001 is refused in RefusesExpansionsBeyondTheLimits, so a
    // change of the limit shows up on one side or the other.
    EXPECT_NO_THROW(cas::expand(cas::parse("(x + 1)**1000")));
}

// Sums of monomials in x are collected in one pass over their terms: the result is the very
// expression GiNaC's collect() gives, and other sums are left to it.
TEST(Expand, CollectGivesGinacsForm) {
    for (const char* text :
         {"a*x + b*x + 1", "x**3*a - 2*x**3 + x*b/c + 5", "(a + b)*x**2 + x**2*y + 2.5*x + 0.5",
          "a + b", "x", "x**2*sin(y) - x**2 + x*sin(y)", "x*sin(x) + x**2 + 1", "x**2*(x + 1) + x",
          "3.0*x**910 - 1e300*x**3 + a*x**3"}) {
        const ex e = cas::parse(text);
        EXPECT_TRUE(cas::collect(e, x).is_equal(e.collect(x))) << text;
        // The text is compared as well because is_equal takes 3 and 3.0 for the same number; a
        // float turned exact, or the reverse, shows up in print.
        EXPECT_EQ(cas::print(cas::collect(e, x)), cas::print(e.collect(x))) << text;
    }
}

// Powers of sums in one symbol are multiplied out apart from GiNaC's expansion: the result
// must be the very same expression, fractions, signs, nesting and other parts included.
TEST(Expand, PowersOfPolynomialsGiveGinacsExpandedForm) {
    for (const char* text :
         {"(x**2 + 3*x + 7)**125", "2*(x**2 + 3*x + 7)**40 + 3", "(x/3 - 5/7)**60 - x",
          "(-x**3 + x - 2)**33*(x + 1)", "(800*x + (100*x + 21)**8 + 168)**8 - 9*x",
          "((x + 1)**4 - x**4)**12 + y", "(y**2 - 2*y)**40", "(x + y + 1)**12",
          "(x + 1/2)**40/(x - 1)", "((x + 1)**2/3 + x/5)**20", "sin((x + 1)**40) + (x - 1)**40",
          "(0.5*x + 1)**40", "(x + sqrt(2))**40", "2**((x + 1)**40)", "2**((x + 1)**40) + x",
          "1/((x + 1)**40 + x) + 1", "sqrt((x + 1)**40 + 1) - x",
          "(x + 1)**40/(x**2 - 1) + 1/(x - 1)"}) {
        const ex e = cas::parse(text);
        EXPECT_TRUE(cas::expand(e).is_equal(e.expand())) << text;
    }
    // GiNaC takes the content out of a power's base; a sum with fractions taken as it is.
    const ex base = x * x / 3 - x / 5 + GiNaC::numeric(1, 2);
    // Called directly, so that the base arrives with its fractions still inside; through a power
    // built by GiNaC they would already be outside.
    const auto power = cas::detail::polynomial_power(base, x, 9);
    ASSERT_TRUE(power.has_value());
    EXPECT_TRUE(power->is_equal(GiNaC::pow(base, 9).expand()));
    // A second symbol in the base gives an empty result, not an error.
    EXPECT_FALSE(cas::detail::polynomial_power(x + cas::y_symbol(), x, 9).has_value());
}

// The limits cover more than the degree. The eighth-symbol row has total degree 40 but would
// expand to 62,891,499 terms, and the last row hides its large power inside a function's argument.
// x**1001 is refused although there is nothing to multiply out.
TEST(Expand, RefusesExpansionsBeyondTheLimits) {
    for (const char* text : {"(x + 1)**100000", "x**1001", "(x + y + 1)**2000",
                             "(a + b + c + d + e + f + g + h)**40", "sin((x + 1)**5000)"}) {
        EXPECT_THROW(cas::expand(cas::parse(text)), cas::CasError) << text;
    }
    // Powers of atoms other than symbols are no polynomial degree.
    EXPECT_NO_THROW(cas::expand(cas::parse("sin(x)**2000")));
}

// is_product looks at the outermost operation, so a square counts as a power and not as a product.
// contains_product also searches inside: it finds 5*x within a sum and 2*x within the argument of
// sin, but nothing in x**2 + x + 1, where no term has a factor beside it.
TEST(Structure, ProductsAndContainment) {
    EXPECT_TRUE(cas::is_product(cas::parse("(x - 2)*(x - 3)")));
    EXPECT_FALSE(cas::is_product(cas::parse("x**2 - 1")));
    EXPECT_FALSE(cas::is_product(cas::parse("(x - 1)**2")));
    EXPECT_TRUE(cas::contains_product(cas::parse("x**2 - 5*x + 6")));
    EXPECT_TRUE(cas::contains_product(cas::parse("sin(2*x) + 1")));
    EXPECT_FALSE(cas::contains_product(cas::parse("x**2 + x + 1")));
    EXPECT_TRUE(cas::contains(cas::parse("sin(x) + a"), x));
    EXPECT_FALSE(cas::contains(cas::parse("a + 1"), x));
}

TEST(SquareRoot, ExactWithSquaresTakenOut) {
    struct Row {
        const char* input;
        const char* root;
    };
    // Square factors leave the root and the rest stays under it: 12/49 is 4*3/49, hence
    // 2*sqrt(3)/7. Complex rows expect the root with positive real part: (1 + 2*I)**2 = 1 + 4*I -
    // 4 = -3 + 4*I.
    const Row rows[] = {{"8", "2*sqrt(2)"},
                        {"-4", "2*I"},
                        {"4", "2"},
                        {"1/2", "sqrt(2)/2"},
                        {"12/49", "2*sqrt(3)/7"},
                        {"0", "0"},
                        {"-8", "2*sqrt(2)*I"},
                        {"1000000", "1000"},
                        {"a", "sqrt(a)"},
                        {"2*I", "1 + I"},
                        {"-4*I", "sqrt(2) - sqrt(2)*I"},
                        {"-3 + 4*I", "1 + 2*I"}};
    for (const auto& row : rows) {
        ex root = cas::square_root(cas::parse(row.input));
        // No expansion here, unlike the coefficient checks: the root must already have the form of
        // the parsed answer.
        EXPECT_TRUE(root.is_equal(cas::parse(row.root)))
            << row.input << " gave " << cas::print(root);
    }
    // A large square times a square-free part.
    ex big = cas::parse("3*(2**61 - 1)**2");
    // 2**61 - 1 is prime, so its square has no small factor to find by trial division and must be
    // recognised as a square whole.
    EXPECT_TRUE(cas::square_root(big).is_equal(cas::parse("(2**61 - 1)*sqrt(3)")));
}

}  // namespace
