// factor over the rationals: the factors multiply back to the input, each factor is
// irreducible, and the shapes of the common cases.
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/flint_bridge.h"
#include "cas/error.h"
#include "cas/factored.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;

const GiNaC::symbol& x = cas::x_symbol();

// The factors of a product with their exponents (a power counts as one factor).
struct FactorList {
    ex content = 1;
    std::vector<std::pair<ex, long>> factors;
};

FactorList split_product(const ex& e) {
    FactorList list;
    auto take = [&](const ex& f) {
        if (GiNaC::is_a<GiNaC::numeric>(f)) {
            list.content *= f;
        } else if (GiNaC::is_a<GiNaC::power>(f) && f.op(1).info(GiNaC::info_flags::integer)) {
            list.factors.emplace_back(f.op(0), GiNaC::ex_to<GiNaC::numeric>(f.op(1)).to_long());
        } else {
            list.factors.emplace_back(f, 1);
        }
    };
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& f : e)
            take(f);
    } else {
        take(e);
    }
    return list;
}

bool expands_to(const ex& a, const ex& b) {
    return (a - b).expand().normal().is_zero();
}

// A polynomial in x with integer coefficients has no factor of lower degree over the
// rationals; FLINT itself is the reference, applied to the single factor.
bool irreducible_in_x(const ex& f) {
    auto again = cas::detail::factor_over_rationals(f.expand(), {x});
    if (!again)
        return false;
    return again->factors.size() == 1 && again->factors[0].multiplicity == 1;
}

struct FactorCase {
    const char* input;
    int factor_count;  // distinct non-constant factors
};

class FactorProperty : public testing::TestWithParam<FactorCase> {};

TEST_P(FactorProperty, FactorsMultiplyBackAndAreIrreducible) {
    const auto& c = GetParam();
    ex input = cas::parse(c.input);
    ex factored = cas::factor(input);
    EXPECT_TRUE(expands_to(factored, input)) << c.input;
    FactorList list = split_product(factored);
    EXPECT_EQ(static_cast<int>(list.factors.size()), c.factor_count) << c.input;
    for (const auto& [f, k] : list.factors) {
        EXPECT_GE(k, 1);
        EXPECT_TRUE(irreducible_in_x(f)) << c.input << ": factor not irreducible";
        auto view = cas::as_polynomial(f, x);
        ASSERT_TRUE(view.has_value());
        EXPECT_GE(view->degree, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Univariate, FactorProperty,
    testing::Values(FactorCase{"x**2 - 5*x + 6", 2}, FactorCase{"2*x**2 - 8", 2},
                    FactorCase{"x**2 - 2*x + 1", 1}, FactorCase{"x**3 - 6*x**2 + 11*x - 6", 3},
                    FactorCase{"x**4 - 1", 3}, FactorCase{"x**6 - 1", 4},
                    FactorCase{"x**12 - 1", 6}, FactorCase{"(x**2 + 1)**3*(x - 5)**2", 2},
                    FactorCase{"x**5 + x + 1", 2}, FactorCase{"x**2/2 - 2", 2},
                    FactorCase{"3*x**3/4 - 3*x/4", 3}, FactorCase{"-x**2 + 4", 2},
                    FactorCase{"x**100 - 1", 9}, FactorCase{"x**8 - 256", 4},
                    // Complex coefficients share one generator for I: each number was one of
                    // its own, and the polynomial did not split.
                    FactorCase{"I*x**2 - 4*I", 2}, FactorCase{"2*I*x**2 - 8*I*x + 6*I", 2}));

// The irreducible factors of q*x**n - p by FLINT's general algorithm, printed and sorted.
std::vector<std::string> general_factors(long n, long p, long q) {
    fmpz_poly_t poly;
    fmpz_poly_init(poly);
    fmpz_poly_set_coeff_si(poly, n, q);
    fmpz_poly_set_coeff_si(poly, 0, -p);
    fmpz_poly_factor_t fac;
    fmpz_poly_factor_init(fac);
    fmpz_poly_factor(fac, poly);
    std::vector<std::string> printed;
    for (slong i = 0; i < fac->num; ++i) {
        ex f = 0;
        for (slong k = 0; k <= fmpz_poly_degree(fac->p + i); ++k)
            f += fmpz_poly_get_coeff_si(fac->p + i, k) * GiNaC::pow(x, k);
        printed.push_back(cas::print(f));
    }
    fmpz_poly_factor_clear(fac);
    fmpz_poly_clear(poly);
    std::sort(printed.begin(), printed.end());
    return printed;
}

// Binomials are factored from their cyclotomic pieces where those are shown irreducible, and
// by the general algorithm otherwise: both must give the same factors. The radicands are
// perfect powers and their negatives, -4*t**4 (x**4 + 4 splits), fractions and plain numbers.
TEST(Factor, BinomialsAgreeWithTheGeneralAlgorithm) {
    const std::vector<std::pair<long, long>> radicands = {
        {1, 1},  {-1, 1}, {2, 1},   {-2, 1},  {4, 1},   {-4, 1},  {8, 1},    {-8, 1},
        {16, 1}, {64, 1}, {-64, 1}, {27, 1},  {-27, 1}, {729, 1}, {-324, 1}, {4096, 1},
        {-3, 1}, {12, 1}, {1, 8},   {-27, 8}, {4, 9},   {-1, 64}, {81, 16},  {-2500, 1}};
    for (long n = 1; n <= 36; ++n) {
        for (const auto& [p, q] : radicands) {
            const ex input = q * GiNaC::pow(x, n) - p;
            const ex factored = cas::factor(input);
            ASSERT_TRUE(expands_to(factored, input)) << cas::print(input);
            std::vector<std::string> printed;
            for (const auto& [f, k] : split_product(factored).factors) {
                ASSERT_EQ(k, 1) << cas::print(input);
                // A product keeps a factor's sign where it likes: compared with a positive
                // leading coefficient, as FLINT gives it.
                const ex e = f.expand();
                printed.push_back(
                    cas::print(e.lcoeff(x).info(GiNaC::info_flags::negative) ? (-e).expand() : e));
            }
            std::sort(printed.begin(), printed.end());
            EXPECT_EQ(printed, general_factors(n, p, q)) << cas::print(input);
        }
    }
}

TEST(Factor, ShapesOfTheCommonCases) {
    ex f = cas::factor(cas::parse("2*x**2 - 8"));
    EXPECT_TRUE(f.is_equal(2 * (x - 2) * (x + 2)));
    f = cas::factor(cas::parse("x**2 - 2*x + 1"));
    EXPECT_TRUE(GiNaC::is_a<GiNaC::power>(f));
    EXPECT_TRUE(f.is_equal(GiNaC::pow(x - 1, 2)));
    f = cas::factor(cas::parse("x**2 - 5*x + 6"));
    EXPECT_TRUE(cas::is_product(f));
    EXPECT_TRUE(f.is_equal((x - 2) * (x - 3)));
    f = cas::factor(cas::parse("x**2/2 - 2"));
    EXPECT_TRUE(f.is_equal((x - 2) * (x + 2) / 2));
}

TEST(Factor, IrreducibleInputsComeBackUnchanged) {
    for (const char* text : {"x**2 - 2", "x**2 + 1", "x**3 - 2", "x + 1", "sin(x) + x"}) {
        ex input = cas::parse(text);
        EXPECT_TRUE(cas::factor(input).is_equal(input)) << text;
    }
}

TEST(Factor, SeveralVariables) {
    const GiNaC::symbol& a = cas::symbol_named("a");
    const GiNaC::symbol& y = cas::y_symbol();
    ex f = cas::factor(cas::parse("x**2 - y**2"));
    EXPECT_TRUE(f.is_equal((x - y) * (x + y)));
    f = cas::factor(cas::parse("a*x**2 - a"));
    EXPECT_TRUE(f.is_equal(a * (x - 1) * (x + 1)));
    ex input = cas::parse("x**3*y - 2*x**2*y**2 + x*y**3");
    f = cas::factor(input);
    EXPECT_TRUE(expands_to(f, input));
    EXPECT_TRUE(f.is_equal(x * y * GiNaC::pow(x - y, 2)));
}

// Polynomials in several variables, irreducible ones among them: those shown irreducible by
// an image in one variable keep the content and the sign FLINT gives them (the leading term in
// the order x, then the other symbols by name, is positive).
struct SeveralVariablesCase {
    const char* input;
    const char* factored;
};

class SeveralVariablesTable : public testing::TestWithParam<SeveralVariablesCase> {};

TEST_P(SeveralVariablesTable, FactorsWithContentAndSign) {
    const auto& c = GetParam();
    const ex input = cas::parse(c.input);
    EXPECT_EQ(cas::print(cas::factor_form(input)), c.factored) << c.input;
    EXPECT_TRUE(expands_to(cas::factor(input), input)) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeveralVariablesTable,
    testing::Values(
        SeveralVariablesCase{"-2*x*y - 4*y**3 + 6", "-2*(x*y + 2*y**3 - 3)"},
        SeveralVariablesCase{"6*x**2*y**2 + 9", "3*(2*x**2*y**2 + 3)"},
        SeveralVariablesCase{"4*a**2*b - 2*x", "-2*(x - 2*a**2*b)"},
        SeveralVariablesCase{"y - x**2/3 + 1/6", "-(2*x**2 - 6*y - 1)/6"},
        SeveralVariablesCase{"-x**3*y + 2*x*y**2 - 3", "-(x**3*y - 2*x*y**2 + 3)"},
        SeveralVariablesCase{"x**3 + x*y + y**5 + 1", "x**3 + x*y + y**5 + 1"},
        // No coefficient in x or y is a number: the image proves nothing, FLINT decides.
        SeveralVariablesCase{"x**2*y + x*y**2 + x + y", "(x + y)*(x*y + 1)"},
        SeveralVariablesCase{"x**2*y**2 - 1", "(x*y - 1)*(x*y + 1)"},
        // Images of these split, as the polynomials do.
        SeveralVariablesCase{"(x**2 + 7)**4 - y**8",
                             "(x**2 + y**2 + 7)*(x**2 - y**2 + 7)*(x**4 + 14*x**2 + y**4 + 49)"},
        SeveralVariablesCase{"(x + y)**10 - (x - y)**10",
                             "4*x*y*(5*x**4 + 10*x**2*y**2 + y**4)*(x**4 + 10*x**2*y**2 + 5*y**4)"},
        // Far beyond the size FLINT's general algorithm handles quickly; y**188 + 11**58,
        // its image at x = 2, is irreducible by Capelli's test.
        SeveralVariablesCase{"(x**2 + 7)**58 + y**188", "y**188 + (x**2 + 7)**58"},
        // Binomial images decide at once; a power of x in every term is taken out first.
        SeveralVariablesCase{"12*x**649 + y*z", "12*x**649 + y*z"},
        SeveralVariablesCase{"y*z*x**6 + 12*x**655", "x**6*(12*x**649 + y*z)"},
        SeveralVariablesCase{"x**3*y**2*z - x*y**4*z", "x*y**2*z*(x + y)*(x - y)"},
        // x and z stand only as x**a*z**b, once the powers in every term are out: factored as
        // one variable, and put back.
        SeveralVariablesCase{"x**3*z**2 + x*y", "x*(x**2*z**2 + y)"},
        SeveralVariablesCase{"4 - x**2*z**2", "-(x*z - 2)*(x*z + 2)"},
        SeveralVariablesCase{"x**4*z**2 - y**2", "(x**2*z + y)*(x**2*z - y)"},
        SeveralVariablesCase{"x*z*(x*z + 2)**3*y - 8*x*z*y",
                             "x**2*y*z**2*(x**2*z**2 + 6*x*z + 12)"},
        SeveralVariablesCase{"(x**2*z**3 + y)**4 - y**4",
                             "x**2*z**3*(x**2*z**3 + 2*y)*(x**4*z**6 + 2*x**2*y*z**3 + 2*y**2)"},
        // Factored with y first, which FLINT does far faster here; the signs are those of the
        // order x, y all the same.
        SeveralVariablesCase{"y - x**2 - x**3 + 1", "-(x**3 + x**2 - y - 1)"},
        SeveralVariablesCase{"-(y - x**2 - x**3)**3*(x**3 - 2*y)",
                             "(x**3 + x**2 - y)**3*(x**3 - 2*y)"},
        SeveralVariablesCase{
            "(x**3 + 7)**9 + y**27",
            "(x**3 + y**3 + 7)*(x**6 - x**3*y**3 + 14*x**3 + y**6 - 7*y**3 + 49)*"
            "(x**18 + 42*x**15 + 735*x**12 - x**9*y**9 + 6860*x**9 - 21*x**6*y**9 + "
            "36015*x**6 - 147*x**3*y**9 + 100842*x**3 + y**18 - 343*y**9 + 117649)"}));

// In three variables and more, polynomials below the product of three degrees that is
// refused, and binomials far above it, still factor: the factors multiply back to the input,
// and factoring each again leaves it whole.
struct ManyVariablesCase {
    const char* input;
    int factor_count;  // distinct non-constant factors
};

class ManyVariablesTable : public testing::TestWithParam<ManyVariablesCase> {};

TEST_P(ManyVariablesTable, FactorsMultiplyBackAndAreIrreducible) {
    const auto& c = GetParam();
    const ex input = cas::parse(c.input);
    const ex factored = cas::factor(input);
    EXPECT_TRUE(expands_to(factored, input)) << c.input;
    const FactorList list = split_product(factored);
    EXPECT_EQ(static_cast<int>(list.factors.size()), c.factor_count)
        << c.input << ": " << cas::print(factored);
    for (const auto& [f, k] : list.factors) {
        const FactorList again = split_product(cas::factor(f));
        ASSERT_EQ(again.factors.size(), 1u) << c.input << ": " << cas::print(f) << " splits";
        EXPECT_EQ(again.factors[0].second, 1) << c.input << ": " << cas::print(f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ManyVariablesTable,
    testing::Values(
        ManyVariablesCase{"(x*z + 1)**35 + y**25", 2},
        ManyVariablesCase{"(x*z*w + 1)**35 - y**25", 2},
        ManyVariablesCase{"(x + y + z)**30 - 1", 8}, ManyVariablesCase{"x**3*y**3*z**3 - 1", 2},
        ManyVariablesCase{"x**40*y**40*z**40 - 1", 8},
        ManyVariablesCase{"x**4 + y**4 + z**4 - 2*x**2*y**2 - 2*y**2*z**2 - 2*z**2*x**2", 4},
        ManyVariablesCase{"(x*y + z*w)**20 - (x*w - y*z)**20", 7},
        // Variables found only together are factored as one: far above the three
        // degrees refused, and 11 s in FLINT for the first.
        ManyVariablesCase{"(x13*x + 1)**55 + y**45", 2}, ManyVariablesCase{"(a - b*x)**50 + 1", 3},
        ManyVariablesCase{"(x**11*z**11 + 1)**5 + y**45", 2},
        ManyVariablesCase{"(x*z*w*v + 1)**45 - y**35", 2},
        ManyVariablesCase{"(x*z**2 + 1)**6 - y**3*z**6", 2},
        // y**45 + B**3, B = (x**23 + 1)**5 multiplied out by FLINT, not by GiNaC's expand(),
        // which took the multinomial way for B**2 and ran for minutes.
        ManyVariablesCase{"(x**23 + 1)**15 + y**45", 4}));

// A polynomial in y**d is factored in y**d first and then again with y put back, and a binomial
// in y over the polynomials in x is split by the p-th powers it holds; the factors, with their
// multiplicities and up to sign, are those of GiNaC's own factorization.
TEST(Factor, PolynomialsInAPowerOfAVariableFactorLikeGiNaC) {
    for (const char* text :
         {"(x**2 + x + 1)**4 - y**12", "(x**3 + 2)**6 + y**12", "x**4*y**4 - 16",
          "(x**5 + 2*x + 1)**4 - y**20", "(x**2 - 7*x + 1)**4 - y**12", "(x**3 + 7)**6 + y**18",
          "(x**2*y**2 - 1)**3*(x**4 + y**2)", "-3*(x**4 - y**6)**2/5",
          // c*y**n + A(x) with -A/c a p-th power: split as Y**p - B**p first.
          "y**3 + 8*(x + 1)**6", "2*y**6 - 2*(x**2 + 3)**3", "-3*y**10 + 3*(x**3 + x + 1)**5",
          "(x**2 + 1)**3 + y**9", "y**4 - 4*(x + 2)**4", "(x**2/3 + 1)**9 + 8*y**27"}) {
        const ex input = cas::parse(text);
        const ex factored = cas::factor(input);
        EXPECT_TRUE(expands_to(factored, input)) << text;
        const FactorList ours = split_product(factored);
        const FactorList reference = split_product(GiNaC::factor(input.expand()));
        ASSERT_EQ(ours.factors.size(), reference.factors.size())
            << text << ": " << cas::print(factored);
        for (const auto& factor : ours.factors) {
            const ex& f = factor.first;
            const long k = factor.second;
            const bool found =
                std::any_of(reference.factors.begin(), reference.factors.end(), [&](const auto& r) {
                    return r.second == k &&
                           ((f - r.first).expand().is_zero() || (f + r.first).expand().is_zero());
                });
            EXPECT_TRUE(found) << text << ": " << cas::print(f) << " to the power " << k;
        }
    }
}

// A caller that has the expansion passes it: factor gives what it gives without it, for sums
// with decimals it takes as they are, for one that expands to a number, and for products,
// whose expansion says nothing about their bases.
TEST(Factor, GivenExpansionChangesNothing) {
    for (const char* text :
         {"(0.5*x + 2)**3 - x**2 + 1.25", "(x + 1.5)**2 - x**2 - 3.0*x", "(0.1*x + 1)**4*(x - 2.0)",
          "3*(x + 0.25)**2", "(x + 1)**2 - 2*x", "x**2/(x + 1.0) + 2"}) {
        const ex e = cas::parse(text);
        const ex expansion = cas::expand(e);
        EXPECT_EQ(cas::print(cas::factor(e, expansion)), cas::print(cas::factor(e))) << text;
    }
}

TEST(Factor, NumeratorAndDenominatorOfAFraction) {
    ex input = cas::parse("(x**2 - 1)/(x**2 + 4*x + 4)");
    ex f = cas::factor(input);
    EXPECT_TRUE(f.is_equal((x - 1) * (x + 1) / GiNaC::pow(x + 2, 2)));
}

TEST(Factor, NonRationalAtomsActAsSymbols) {
    ex input = cas::parse("sin(x)**2 - 1");
    ex f = cas::factor(input);
    EXPECT_TRUE(f.is_equal((GiNaC::sin(x) - 1) * (GiNaC::sin(x) + 1)));
    input = cas::parse("x**2 - 2*sqrt(2)*x");
    f = cas::factor(input);
    EXPECT_TRUE(f.is_equal(x * (x - 2 * GiNaC::sqrt(ex(2)))));
}

TEST(Factor, DegreeAboveTheLimitIsRefused) {
    EXPECT_THROW(cas::factor(cas::parse("x**1001 - 1")), cas::CasError);
    EXPECT_THROW(cas::factor(cas::parse("(x**1001 - 1)**2")), cas::CasError);
    EXPECT_NO_THROW(cas::factor(cas::parse("x**1000 - 1")));
    // A power is factored base by base: its base is far below the limit.
    EXPECT_TRUE(cas::factor(cas::parse("(x + 1)**100000")).is_equal(GiNaC::pow(x + 1, 100000)));
}

}  // namespace

// A sum that divides by powers of one sum is brought over one denominator without multiplying
// that power out; where it is, the parts are GiNaC's numer_denom() itself, and where the sum
// shares a factor with the numerator, or numer_denom() would change a sign or a content, the
// direct way declines.
enum class Direct { yes, no, either };

struct OverPowerCase {
    const char* text;
    Direct direct;
};

class OverPowerTable : public ::testing::TestWithParam<OverPowerCase> {};

TEST_P(OverPowerTable, AgreesWithNumerDenom) {
    const OverPowerCase& c = GetParam();
    const ex e = cas::parse(c.text);
    const std::optional<ex> parts = cas::numer_denom_over_power(e);
    if (c.direct != Direct::either) {
        ASSERT_EQ(parts.has_value(), c.direct == Direct::yes) << c.text;
    }
    if (!parts)
        return;
    const ex reference = e.numer_denom();
    EXPECT_TRUE(parts->op(0).is_equal(reference.op(0)))
        << c.text << ": " << cas::print(parts->op(0)) << " against " << cas::print(reference.op(0));
    EXPECT_TRUE(parts->op(1).is_equal(reference.op(1)))
        << c.text << ": " << cas::print(parts->op(1)) << " against " << cas::print(reference.op(1));
}

INSTANTIATE_TEST_SUITE_P(
    Factor, OverPowerTable,
    ::testing::Values(OverPowerCase{"y/(x + 1)**40 + 8", Direct::yes},
                      OverPowerCase{"x/(x + 1)**3 + y*(x + 1)**2 - 5", Direct::yes},
                      OverPowerCase{"1/(1 - x)**2 + x", Direct::yes},
                      OverPowerCase{"1/(2*(x + 1)**2) + 1/3", Direct::yes},
                      OverPowerCase{"x/(x**2 + y)**5 + y/(x**2 + y)**2 + 7", Direct::yes},
                      // The numerator is x + 1 itself, or has it as a factor.
                      OverPowerCase{"x/(x + 1) + 1/(x + 1)", Direct::no},
                      OverPowerCase{"(x**2 - 1)/(x + 1)**2 + 3", Direct::no},
                      // GiNaC takes the sign and the content out of a power of a sum.
                      OverPowerCase{"1/(1 - x)**3 + x", Direct::yes},
                      OverPowerCase{"2/(2*x + 2)**2 + 4", Direct::yes},
                      // Whether the leading coefficient in the first symbol is negative,
                      // which numer_denom() would turn, depends on GiNaC's order of the
                      // symbols, which changes between runs.
                      OverPowerCase{"1/(x*y**2 - x**2)**3 + 1", Direct::either},
                      OverPowerCase{"1/(y*x**2 - y**2)**3 + 1", Direct::either},
                      // The numerator 2*x + 2 and the number 2 below share the factor 2.
                      OverPowerCase{"1/(2*(2*x + 1)) + 1/2", Direct::no},
                      // Two sums below the line, or a symbol beside the sum.
                      OverPowerCase{"1/(x + 1) + 1/(x + 2)", Direct::no},
                      OverPowerCase{"1/(x + 1)**2 + 1/x", Direct::no},
                      // The sum inside a function is brought over the denominator there.
                      OverPowerCase{"x/(x + 1)**2 + exp(x + 1)", Direct::no},
                      // Nothing to divide by.
                      OverPowerCase{"(x + 1)**2 + 3", Direct::no}));
