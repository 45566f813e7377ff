// The factored form as printed: the number taken out of a lone sum, rational functions with
// common factors cancelled, polynomials in one function of x, products of huge powers factored
// base by base; every printed form reads back as an expression equal to the input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cas/algebra.h"
#include "cas/error.h"
#include "cas/factored.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;

const GiNaC::symbol& x = cas::x_symbol();
const GiNaC::symbol& y = cas::y_symbol();

// a and b take the same value at several points (exact rationals, evaluated in floats at the
// end), relative to their size: exp(x)**2 and exp(2*x) are equal here though not structurally.
::testing::AssertionResult same_value(const ex& a, const ex& b) {
    const std::vector<std::pair<numeric, numeric>> points = {
        {numeric(3, 7), numeric(2, 5)}, {numeric(-5, 3), numeric(7, 2)}, {numeric(11, 4), -1}};
    for (const auto& [px, py] : points) {
        const GiNaC::exmap at{{x, px}, {y, py}};
        const ex va = a.subs(at).evalf();
        const ex vb = b.subs(at).evalf();
        if (!GiNaC::is_a<numeric>(va) || !GiNaC::is_a<numeric>(vb))
            return ::testing::AssertionFailure() << "no number at x = " << px;
        const numeric da = GiNaC::ex_to<numeric>(va), db = GiNaC::ex_to<numeric>(vb);
        const double scale =
            std::max({1.0, GiNaC::abs(da).to_double(), GiNaC::abs(db).to_double()});
        if (GiNaC::abs(da - db).to_double() > 1e-12 * scale) {
            return ::testing::AssertionFailure()
                   << cas::print(a) << " and " << cas::print(b) << " differ at x = " << px;
        }
    }
    return ::testing::AssertionSuccess();
}

struct TextbookCase {
    const char* input;
    const char* printed;
};

// The printed forms a textbook shows, and the canonical cases that stay as they were.
const TextbookCase TEXTBOOK_CASES[] = {
    // The content out of a lone sum, with its sign; fractions over a common denominator.
    {"2*x + 4", "2*(x + 2)"},
    {"-2*x - 2", "-2*(x + 1)"},
    {"-x - 1", "-(x + 1)"},
    {"x/2 + 1/3", "(3*x + 2)/6"},
    {"6*x + 9*y", "3*(2*x + 3*y)"},
    {"1/(2*x + 4)", "1/(2*(x + 2))"},
    {"4*x**2 + 8*x + 4", "4*(x + 1)**2"},
    // Products, as before.
    {"2*x**2 - 8", "2*(x - 2)*(x + 2)"},
    {"x**2 - 2*x + 1", "(x - 1)**2"},
    {"x**2 - 5*x + 6", "(x - 2)*(x - 3)"},
    {"-x**2 + 4", "-(x - 2)*(x + 2)"},
    {"x**2 - 2*sqrt(2)*x", "x*(x - 2*sqrt(2))"},
    // Rational functions: factored above and below the line, common factors cancelled.
    {"(x**2 - 1)/(x - 1)", "x + 1"},
    {"(x**3 - 8)/(x - 2)", "x**2 + 2*x + 4"},
    {"(x**2 - 1)/(x**2 + 4*x + 4)", "(x - 1)*(x + 1)/(x + 2)**2"},
    {"(2*x + 2)**3*(x - 1)/(4*x**2 - 4)", "2*(x + 1)**2"},
    {"x**3/(x**2 + x)", "x**2/(x + 1)"},
    {"1/(x - 1) - 1/(x + 1)", "2/((x - 1)*(x + 1))"},
    // Sums whose denominators are products of powers: x**(2*y) is the square of x**y, and
    // the common factor 1/y**3 of the expansion cancels.
    {"(x/y + y/x)**2 - 2", "(x**4 + y**4)/(x**2*y**2)"},
    {"((1 + I)*x + 1)**2/2 + x/3", "(6*I*x**2 + (8 + 6*I)*x + 3)/6"},
    {"(x*y/2 + 3/(4*x))**3", "(2*x**2*y + 3)**3/(64*x**3)"},
    {"x**y/(2*y**2) + 3*x**(2*y)/(4*y) + 5/8", "(4*x**y + 5*y**2 + 6*y*(x**y)**2)/(8*y**2)"},
    {"(x + 1/y)**3 - 1/y**3", "x*(x**2*y**2 + 3*x*y + 3)/y**2"},
    // Polynomials in one function of x, factored in that function.
    {"exp(2*x) - 3*exp(x) + 2", "(exp(x) - 1)*(exp(x) - 2)"},
    {"exp(4*x) - 1", "(exp(x) - 1)*(exp(2*x) + 1)*(exp(x) + 1)"},
    {"exp(x) + exp(x/2)", "exp(x/2)*(exp(x/2) + 1)"},
    {"E**(2*x) - 1", "(exp(x) - 1)*(exp(x) + 1)"},
    {"x**2 - exp(2)", "(x + E)*(x - E)"},
    {"sin(x)**2 - 1", "(sin(x) - 1)*(sin(x) + 1)"},
    {"4*sin(x)**2 - 1", "(2*sin(x) - 1)*(2*sin(x) + 1)"},
    {"I*x + I", "I*(x + 1)"},
    {"cos(x)**3 - cos(x)", "cos(x)*(cos(x) - 1)*(cos(x) + 1)"},
    // Nothing to take out: the input as typed.
    {"x**2 + 1", "x**2 + 1"},
    {"(x + 1)**2 + 1", "(x + 1)**2 + 1"},
    {"sin(x) + x", "x + sin(x)"},
    {"x", "x"},
    {"7", "7"},
    {"0", "0"},
    // Products of powers, base by base and never expanded.
    {"(x**2 + 2*x + 1)**1234567*(x**2 + 1)", "(x + 1)**2469134*(x**2 + 1)"},
    {"(x + 1)**100000", "(x + 1)**100000"},
    {"(x**2 - 1)**50/(x + 1)**60", "(x - 1)**50/(x + 1)**10"},
};

TEST(FactoredForm, PrintsTheTextbookForm) {
    for (const auto& c : TEXTBOOK_CASES)
        EXPECT_EQ(cas::print(cas::factor_form(cas::parse(c.input))), c.printed) << c.input;
}

// The printed form reads back as the input; for the huge powers the exponents are compared
// through factoring the read-back form again, where an evaluation would be enormous.
TEST(FactoredForm, PrintedFormsParseBackToTheInput) {
    for (const auto& c : TEXTBOOK_CASES) {
        const ex input = cas::parse(c.input);
        const cas::Factored form = cas::factor_form(input);
        const ex back = cas::parse(cas::print(form));
        const cas::Factored again = cas::factor_form(back);
        EXPECT_TRUE(cas::to_expression(again).is_equal(cas::to_expression(form))) << c.input;
        if (cas::print(form).find("000") == std::string::npos &&
            std::string(c.input).find("1234567") == std::string::npos) {
            EXPECT_TRUE(same_value(back, input)) << c.input;
            EXPECT_TRUE(same_value(cas::to_expression(form), input)) << c.input;
        }
    }
}

// Each factor is free of a numeric coefficient and the factors are distinct; the content is
// a rational number.
TEST(FactoredForm, ContentAndFactorsAreKeptApart) {
    const cas::Factored form = cas::factor_form(cas::parse("-6*x**3 + 6*x"));
    EXPECT_TRUE(form.content.is_equal(-6));
    ASSERT_EQ(form.factors.size(), 3u);
    for (const auto& [f, k] : form.factors) {
        EXPECT_EQ(k, 1);
        EXPECT_FALSE(GiNaC::is_a<GiNaC::mul>(f)) << cas::print(f);
    }
    const cas::Factored huge =
        cas::factor_form(cas::parse("(x**2 + 2*x + 1)**1234567*(x**2 + 1)**3/(x + 1)"));
    EXPECT_TRUE(huge.content.is_equal(1));
    ASSERT_EQ(huge.factors.size(), 2u);
    for (const auto& [f, k] : huge.factors) {
        if (f.is_equal(x + 1)) {
            EXPECT_EQ(k, 2469133);
        } else {
            EXPECT_TRUE(f.is_equal(GiNaC::pow(x, 2) + 1)) << cas::print(f);
            EXPECT_EQ(k, 3);
        }
    }
    // The content of a power's base is raised on its own; the sum is never expanded.
    const cas::Factored power = cas::factor_form(cas::parse("(123456789*x + 987654321)**999"));
    EXPECT_TRUE(GiNaC::ex(power.content).is_equal(GiNaC::pow(GiNaC::ex(9), 999)));
    ASSERT_EQ(power.factors.size(), 1u);
    EXPECT_TRUE(power.factors[0].first.is_equal(13717421 * x + 109739369));
    EXPECT_EQ(power.factors[0].second, 999);
}

// factor itself gives GiNaC's evaluated product, safe for further arithmetic: the content
// multiplied into a lone sum, and equal in value to the textbook form.
TEST(FactoredForm, FactorGivesTheEvaluatedProduct) {
    EXPECT_TRUE(cas::factor(cas::parse("2*x + 4")).is_equal(2 * x + 4));
    EXPECT_TRUE(cas::factor(cas::parse("x/2 + 1/3")).is_equal(x / 2 + numeric(1, 3)));
    const ex sum = cas::factor(cas::parse("-2*x - 2")) + 2 * x + 2;
    EXPECT_TRUE(sum.is_zero());
    for (const auto& c : TEXTBOOK_CASES) {
        const ex input = cas::parse(c.input);
        EXPECT_TRUE(cas::factor(input).is_equal(cas::to_expression(cas::factor_form(input))))
            << c.input;
    }
}

TEST(FactoredForm, LatexOfTheTextbookForm) {
    EXPECT_EQ(cas::latex(cas::factor_form(cas::parse("2*x + 4"))), "2 \\left(x + 2\\right)");
    EXPECT_EQ(cas::latex(cas::factor_form(cas::parse("x/2 + 1/3"))), "\\frac{3 x + 2}{6}");
}

// The degree limit applies to each base on its own, and to the bases together (exponents
// aside), never to the degree the powers would have when expanded.
TEST(FactoredForm, DegreeLimitAppliesToTheBases) {
    for (const char* refused : {"(x**1001 - 1)**2", "(x**600 - 1)*(x**600 + 2)",
                                "(x + 1)**2000 - 1", "sin(x)**1001 - 1"}) {
        EXPECT_THROW(cas::factor_form(cas::parse(refused)), cas::CasError) << refused;
        EXPECT_THROW(cas::factor(cas::parse(refused)), cas::CasError) << refused;
    }
    const cas::Factored form = cas::factor_form(cas::parse("(x**1000 - 1)**3"));
    ASSERT_FALSE(form.factors.empty());
    for (const auto& [f, k] : form.factors)
        EXPECT_EQ(k, 3) << cas::print(f);
}

// Exponents beyond a machine integer are refused, never wrapped round.
// A result too long to show is refused before it is printed; the bound it is refused by never
// exceeds the length of the text.
TEST(FactoredForm, ResultsTooLongToShowAreRefusedWithoutPrinting) {
    for (int n = 4; n <= 16; n += 2) {
        const std::string input = "(a + b + c + 1)**" + std::to_string(n) + "/2 + 1/3";
        const cas::Factored f = cas::factor_form(cas::parse(input));
        try {
            EXPECT_LE(cas::print(f).size(), cas::MAX_INPUT_LENGTH * 4) << input;
        } catch (const cas::CasError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("the result is too long to show", 0), 0u);
            EXPECT_GT(cas::print(cas::to_expression(f)).size(), cas::MAX_INPUT_LENGTH) << input;
        }
    }
    EXPECT_NO_THROW(cas::print(cas::factor_form(cas::parse("(a + b + c + 1)**4/2 + 1/3"))));
    EXPECT_THROW(cas::print(cas::factor_form(cas::parse("(a + b + c + 1)**16/2 + 1/3"))),
                 cas::CasError);
}

TEST(FactoredForm, ExponentsBeyondAMachineIntegerAreRefused) {
    for (const char* refused :
         {"(x**2 - 1)**100000000000000000000000", "(x**2 - 2*x + 1)**4611686018427387904"}) {
        EXPECT_THROW(cas::factor_form(cas::parse(refused)), cas::CasError) << refused;
    }
}

struct PowerSolveCase {
    const char* input;
    const char* solutions;
    std::vector<const char*> bases;  // each root is a root of one of these
};

// Products and powers with huge exponents are solved base by base; each root is checked by
// substitution into the bases, which are small.
TEST(FactoredForm, SolvesProductsOfHugePowersBaseByBase) {
    const std::vector<PowerSolveCase> cases = {
        {"(x**2 + 2*x + 1)**1234567*(x**2 + 1)", "[-1, -I, I]", {"x + 1", "x**2 + 1"}},
        {"(x + 1)**100000", "[-1]", {"x + 1"}},
        {"3*(x + 1)**1234567", "[-1]", {"x + 1"}},
        {"(x**2 + 1)**1234567/(x - 1)", "[-I, I]", {"x**2 + 1"}},
        {"(x**2 - 4)**1000000*(x - 3)**3", "[-2, 2, 3]", {"x**2 - 4", "x - 3"}},
        {"(x**2 - 2)**99999/(x - 5)**7", "[-sqrt(2), sqrt(2)]", {"x**2 - 2"}},
    };
    for (const auto& c : cases) {
        const std::vector<ex> roots = cas::solve(cas::parse(c.input), x);
        EXPECT_EQ(cas::print_list(roots), c.solutions) << c.input;
        for (const ex& r : roots) {
            bool root_of_a_base = false;
            for (const char* base : c.bases) {
                if (cas::parse(base).subs(x == r).expand().normal().is_zero())
                    root_of_a_base = true;
            }
            EXPECT_TRUE(root_of_a_base) << c.input << ": " << cas::print(r);
        }
    }
}

}  // namespace
