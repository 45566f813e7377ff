// simplify's forms: fractions over one denominator, double angles, abs kept as abs; and every
// printed form of an abs, plain and LaTeX, free of functions the input syntax does not have.
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;

const GiNaC::symbol& x = cas::x_symbol();
const GiNaC::symbol& a = cas::symbol_named("a");

// The value of e at x = at (a = 0.7 where it occurs), as a complex number.
std::complex<double> value_at(const ex& e, std::complex<double> at) {
    const ex point = GiNaC::numeric(at.real()) + GiNaC::numeric(at.imag()) * GiNaC::I;
    const ex v = e.subs(GiNaC::lst{x == point, a == GiNaC::numeric(0.7)}).evalf();
    EXPECT_TRUE(GiNaC::is_a<GiNaC::numeric>(v)) << e << " at " << point;
    if (!GiNaC::is_a<GiNaC::numeric>(v))
        return {NAN, NAN};
    const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(v);
    return {n.real().to_double(), n.imag().to_double()};
}

// Sample points away from the poles of the cases below; the complex ones matter for abs, which
// GiNaC treats through conjugate.
const std::vector<std::complex<double>> REAL_POINTS{{0.3, 0}, {-1.7, 0}, {2.9, 0}, {-0.45, 0}};
const std::vector<std::complex<double>> COMPLEX_POINTS{{0.3, 0.8}, {-1.2, -0.5}, {2.5, 1.5}};

void expect_same_values(const ex& before, const ex& after,
                        const std::vector<std::complex<double>>& points, const std::string& what) {
    for (const auto& p : points) {
        const std::complex<double> u = value_at(before, p);
        const std::complex<double> v = value_at(after, p);
        EXPECT_LT(std::abs(u - v), 1e-12 * std::max(1.0, std::abs(u)))
            << what << " at " << p.real() << "+" << p.imag() << "i";
    }
}

struct FormCase {
    const char* input;
    const char* simplified;  // nullptr: the input comes back unchanged
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.input;
}

class SimplerForms : public testing::TestWithParam<FormCase> {};

TEST_P(SimplerForms, ReachTheShorterFormAndKeepTheValue) {
    const FormCase& c = GetParam();
    const ex input = cas::parse(c.input);
    const ex result = cas::simplify(input);
    if (c.simplified == nullptr) {
        EXPECT_TRUE(result.is_equal(input)) << c.input << " became " << cas::print(result);
    } else {
        EXPECT_EQ(cas::print(result), c.simplified) << c.input;
    }
    expect_same_values(input, result, REAL_POINTS, c.input);
    // What simplify prints reads back as the same expression.
    expect_same_values(result, cas::parse(cas::print(result)), REAL_POINTS, cas::print(result));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SimplerForms,
    testing::Values(
        // sums of fractions over one denominator, multiplied out when that is shorter
        FormCase{"1/(x - 1) + 1/(x + 1)", "2*x/(x**2 - 1)"},
        FormCase{"1/(x - 1) - 1/(x + 1)", "2/(x**2 - 1)"}, FormCase{"x/(x + 1) + 1/(x + 1)", "1"},
        FormCase{"1/x + 1/x**2", nullptr}, FormCase{"1/(x - a) - 1/(x + a)", "2*a/(x**2 - a**2)"},
        // a number in the denominator
        FormCase{"1/(2*x - 2) + 1/(2*x + 2)", "x/(x**2 - 1)"},
        FormCase{"(x**2 - 1)/(2*(x - 1)**2)", "(x + 1)/(2*(x - 1))"},
        // factored again once over one denominator; expanded products of exponentials joined
        FormCase{"(x + a + 1)**12 - x*(x + a + 1)**11", "(a + 1)*(x + a + 1)**11"},
        FormCase{"exp(x)*(exp(2*x) + 1) - exp(x)", "exp(3*x)"},
        // expanded, these have hundreds of terms, but over one denominator the factor x - 1
        // cancels and factoring finds the power again
        FormCase{
            "(x + a + log(x) + log(a) + 2)**7/(x - 1) - x*(x + a + log(x) + log(a) + 2)**7/(x - 1)",
            "-(x + a + log(a) + log(x) + 2)**7"},
        FormCase{"(x + a + log(x) + log(a) + 1/a)**7/(x - 1) - x*(x + a + log(x) + log(a) + "
                 "1/a)**7/(x - 1)",
                 "-(a*x + a**2 + a*log(a) + a*log(x) + 1)**7/a**7"},
        // double angles
        FormCase{"cos(x)**2 - sin(x)**2", "cos(2*x)"}, FormCase{"2*sin(x)*cos(x)", "sin(2*x)"},
        FormCase{"sin(x)*cos(x)", nullptr}, FormCase{"4*sin(a*x)*cos(a*x)", "2*sin(2*a*x)"},
        FormCase{"sin(x)**2 - cos(x)**2 + 1", "2*sin(x)**2"},
        FormCase{"cos(x + 1)**2 - sin(x + 1)**2", "cos(2*x + 2)"},
        // nothing simpler: the input itself
        FormCase{"cos(x)**2", nullptr}, FormCase{"sin(x)**2", nullptr},
        FormCase{"sin(x)*cos(2*x)", nullptr}, FormCase{"1/(x - 1) + x", nullptr},
        FormCase{"1/(x**2 + 1) + 1/x", nullptr}, FormCase{"cos(x) - sin(x)", nullptr},
        // abs: abs(u)**2 is u*conjugate(u) inside GiNaC, and cancels against abs(u)
        FormCase{"abs(x)/abs(x**2)", "1/abs(x)"}, FormCase{"abs(x)**2/abs(x)", "abs(x)"},
        FormCase{"abs(x)**3/abs(x)", "abs(x)**2"},
        FormCase{"abs(x - 1)**2*abs(x - 1)**2", "abs(x - 1)**4"},
        FormCase{"abs(x)**2 + abs(x)**2", "2*abs(x)**2"}, FormCase{"abs(x) + 1", nullptr}));

// GiNaC turns abs(u)**2 into u*conjugate(u); none of the printed forms may show conjugate, and
// each reads back as the same expression.
TEST(AbsForms, PrintLatexAndSimplifyNameNoConjugate) {
    struct Case {
        const char* input;
        const char* printed;
        const char* latex;
    };
    const Case cases[] = {
        {"abs(x)**2", "abs(x)**2", "\\left|x\\right|^{2}"},
        {"abs(x**2)", "abs(x)**2", "\\left|x\\right|^{2}"},
        {"abs(x)/abs(x**2)", "abs(x)/abs(x)**2", "\\frac{\\left|x\\right|}{\\left|x\\right|^{2}}"},
        {"-abs(x)**2", "-abs(x)**2", "-\\left|x\\right|^{2}"},
        {"abs(x)**4", "abs(x)**4", "\\left|x\\right|^{4}"},
        {"1/abs(x)**2", "1/abs(x)**2", "\\frac{1}{\\left|x\\right|^{2}}"},
        {"3*x*abs(x)**2", "3*x*abs(x)**2", "3 x \\left|x\\right|^{2}"},
        {"abs(x - a)**2 + 1", "abs(x - a)**2 + 1", "\\left|x - a\\right|^{2} + 1"},
        {"sin(abs(x)**2)", "sin(abs(x)**2)", "\\sin{\\left(\\left|x\\right|^{2} \\right)}"},
        {"abs(x)**2*abs(a)**2", "abs(a)**2*abs(x)**2", "\\left|a\\right|^{2} \\left|x\\right|^{2}"},
    };
    for (const Case& c : cases) {
        const ex e = cas::parse(c.input);
        const std::string printed = cas::print(e);
        EXPECT_EQ(printed, c.printed) << c.input;
        EXPECT_EQ(cas::latex(e), c.latex) << c.input;
        EXPECT_TRUE(cas::parse(printed).is_equal(e)) << c.input << " printed as " << printed;
        for (const ex& form : {cas::simplify(e), cas::factor(e), cas::expand(e)}) {
            const std::string text = cas::print(form);
            EXPECT_EQ(text.find("conjugate"), std::string::npos) << c.input << ": " << text;
            EXPECT_EQ(cas::latex(form).find("conjugate"), std::string::npos) << c.input;
            expect_same_values(e, cas::parse(text), REAL_POINTS, text);
            expect_same_values(e, cas::parse(text), COMPLEX_POINTS, text);
        }
    }
}

}  // namespace
