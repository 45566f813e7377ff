// solve: every solution substitutes to zero, no known root is missing, the order is fixed;
// the printed forms of the common cases; the tests on solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/step_by_step.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;
using cplx = std::complex<double>;

const GiNaC::symbol& x = cas::x_symbol();

cplx complex_value(const ex& e) {
    ex v = e.evalf();
    EXPECT_TRUE(GiNaC::is_a<GiNaC::numeric>(v)) << cas::print(e);
    if (!GiNaC::is_a<GiNaC::numeric>(v))
        return {NAN, NAN};
    const auto& n = GiNaC::ex_to<GiNaC::numeric>(v);
    return {n.real().to_double(), n.imag().to_double()};
}

struct SolveCase {
    const char* input;
    std::vector<cplx> roots;  // every distinct root, any order
};

const double PI = std::acos(-1.0);

class SolveTable : public testing::TestWithParam<SolveCase> {};

TEST_P(SolveTable, SolutionsVanishAndNoneIsMissing) {
    const auto& c = GetParam();
    ex f = cas::parse(c.input);
    auto solutions = cas::solve(f, x);
    ASSERT_EQ(solutions.size(), c.roots.size())
        << c.input << " gave " << cas::print_list(solutions);
    std::vector<cplx> values;
    for (const auto& s : solutions) {
        cplx z = complex_value(s);
        values.push_back(z);
        cplx residual = complex_value(f.subs(x == s));
        double scale = std::max(1.0, std::pow(std::abs(z), 8.0));
        EXPECT_LT(std::abs(residual), 1e-9 * scale) << c.input << " at " << cas::print(s);
    }
    for (const auto& root : c.roots) {
        bool found = false;
        for (const auto& z : values) {
            found = found || std::abs(z - root) <= 1e-13 * std::max(1.0, std::abs(root));
        }
        EXPECT_TRUE(found) << c.input << ": missing " << root.real() << " + " << root.imag()
                           << "i in " << cas::print_list(solutions);
    }
    // Real ones ascending, then complex ones by real part and imaginary part.
    for (std::size_t i = 1; i < values.size(); ++i) {
        const cplx &a = values[i - 1], &b = values[i];
        bool a_real = a.imag() == 0, b_real = b.imag() == 0;
        EXPECT_FALSE(!a_real && b_real) << c.input << ": complex before real";
        if (a_real == b_real) {
            EXPECT_TRUE(a.real() < b.real() || (a.real() == b.real() && a.imag() < b.imag()))
                << c.input << ": out of order at " << i;
        }
    }
}

std::vector<cplx> unit_roots(int n, double radius) {
    std::vector<cplx> r;
    for (int k = 0; k < n; ++k)
        r.push_back(std::polar(radius, 2 * PI * k / n));
    return r;
}

const double S2 = std::sqrt(2.0), S3 = std::sqrt(3.0);

INSTANTIATE_TEST_SUITE_P(
    Polynomials, SolveTable,
    testing::Values(
        SolveCase{"2*x - 3", {1.5}}, SolveCase{"x**2 - 5*x + 6", {2, 3}},
        SolveCase{"x**2 - 2", {-S2, S2}}, SolveCase{"x**2 + 2*x + 5", {{-1, -2}, {-1, 2}}},
        SolveCase{"x**2 + 1", {{0, -1}, {0, 1}}}, SolveCase{"4*x**2 - 4*x + 1", {0.5}},
        SolveCase{"x**3 - 6*x**2 + 11*x - 6", {1, 2, 3}},
        SolveCase{"x**3 - 2", unit_roots(3, std::cbrt(2.0))},
        SolveCase{"(x - 1)**2*(x + 2)", {1, -2}},
        SolveCase{"x**4 - 5*x**2 + 6", {-S2, S2, -S3, S3}},
        SolveCase{"x**4 + 1",
                  {{S2 / 2, S2 / 2}, {S2 / 2, -S2 / 2}, {-S2 / 2, S2 / 2}, {-S2 / 2, -S2 / 2}}},
        SolveCase{"x**5 - 1", unit_roots(5, 1)}, SolveCase{"x**6 - 1", unit_roots(6, 1)},
        SolveCase{"x**7 - 3", unit_roots(7, std::pow(3.0, 1.0 / 7))},
        SolveCase{"x**8 - 256", unit_roots(8, 2)},
        SolveCase{"(x - 1/2)**3*(x**2 + 3)*(x**3 - x - 1)",
                  {0.5,
                   {0, S3},
                   {0, -S3},
                   1.324717957244746,
                   {-0.662358978622373, 0.5622795120623012},
                   {-0.662358978622373, -0.5622795120623012}}},
        SolveCase{"0.5*x**2 - 2", {-2, 2}},
        SolveCase{"x**2 - pi", {-std::sqrt(PI), std::sqrt(PI)}}));

INSTANTIATE_TEST_SUITE_P(RationalFunctions, SolveTable,
                         testing::Values(SolveCase{"(x**2 - 1)/(x - 1)", {-1}},
                                         SolveCase{"(x**2 - 4)/(x**2 - 5*x + 6)", {-2}},
                                         SolveCase{"x/(x**2 + 1)", {0}}, SolveCase{"1/x", {}},
                                         SolveCase{"1/x - 1/2", {2}}));

INSTANTIATE_TEST_SUITE_P(
    ElementaryFunctions, SolveTable,
    testing::Values(SolveCase{"sin(x)", {0, PI}}, SolveCase{"cos(x) - 1/2", {PI / 3, 5 * PI / 3}},
                    SolveCase{"tan(x) - 1", {PI / 4}}, SolveCase{"exp(x) - 2", {std::log(2.0)}},
                    SolveCase{"log(x) - 1", {std::exp(1.0)}}, SolveCase{"sqrt(x) - 2", {4}},
                    SolveCase{"sqrt(x) + 2", {}}, SolveCase{"x - 3*sqrt(x) + 2", {1, 4}},
                    SolveCase{"exp(2*x) - 3*exp(x) + 2", {0, std::log(2.0)}},
                    SolveCase{"sin(x)**2 - 1/4", {-PI / 6, PI / 6, 5 * PI / 6, 7 * PI / 6}},
                    SolveCase{"2**x - 8", {3}}, SolveCase{"sin(x)/x", {PI}},
                    SolveCase{"exp(x)", {}}, SolveCase{"abs(x) - 1", {-1, 1}},
                    SolveCase{"x**2*sin(x)", {0, PI}}, SolveCase{"log(x)*x", {1}},
                    SolveCase{"exp(x)*(cos(x) - x)", {0.7390851332151607}},
                    // A function of a function: the outer one inverted, then the inner one.
                    SolveCase{"exp(sin(x)) - 1", {0, PI}}, SolveCase{"sqrt(sin(x)) - 1", {PI / 2}},
                    SolveCase{"log(x**2 + 1) - log(5)", {-2, 2}},
                    // sqrt(2)*cos(x - pi/4): its two principal solutions in (-pi, pi].
                    SolveCase{"sin(x) + cos(x)", {-PI / 4, 3 * PI / 4}}));

INSTANTIATE_TEST_SUITE_P(
    NumericSearch, SolveTable,
    testing::Values(SolveCase{"cos(x) - x", {0.7390851332151607}},
                    SolveCase{"sin(x) - x/2", {-1.895494267033981, 0, 1.895494267033981}},
                    SolveCase{"x*exp(x) - 1", {0.5671432904097838}},
                    SolveCase{"(x - 1)**2*exp(x) + (x - 1)**2*x", {1, -0.5671432904097838}},
                    // Not periodic: searched beyond the window too.
                    SolveCase{"log(1 + 3/x) + log(x + 3) - 3",
                              {0.670909423320876483578, 13.4146274998667912574}},
                    SolveCase{"x*exp(-x/20) - 1", {1.05411967103092695920, 89.9951057704697507195}},
                    SolveCase{"sqrt(x) - log(x) - 5",
                              {0.00734069201006124320715, 90.3121864265859904968}},
                    // Far out both terms underflow to 0: no roots there.
                    SolveCase{"exp(-x**2) - exp(-2*x**2)", {0}},
                    SolveCase{"tan(x) - x",
                              {-7.725251836937707, -4.493409457909064, 0, 4.493409457909064,
                               7.725251836937707}}));

// Exact constants among the coefficients are taken at 20 digits; the roots found from them
// used to fail the accuracy check, which read such a float as a fraction.
INSTANTIATE_TEST_SUITE_P(
    ConstantCoefficients, SolveTable,
    testing::Values(SolveCase{"x**3 - pi",
                              {1.4645918875615231, cplx(-0.7322959437807617, -1.2683737808048814),
                               cplx(-0.7322959437807617, 1.2683737808048814)}},
                    SolveCase{"x**5 + x + pi",
                              {-1.147965385527755, cplx(-0.4762504123092892, -1.1419546139608592),
                               cplx(-0.4762504123092892, 1.1419546139608592),
                               cplx(1.0502331050731668, -0.8274393953969331),
                               cplx(1.0502331050731668, 0.8274393953969331)}},
                    SolveCase{"sqrt(2)*x**3 - x + E",
                              {-1.4316691108777968, cplx(0.7158345554388984, -0.9111259798154526),
                               cplx(0.7158345554388984, 0.9111259798154526)}}));

// A root lies where every part of the expression as written is defined: a pole of an inner
// fraction, a negative power of 0 or a logarithm of 0 is no root even when the whole simplifies.
INSTANTIATE_TEST_SUITE_P(
    DomainAsWritten, SolveTable,
    testing::Values(SolveCase{"1/(2 + 1/x)", {}}, SolveCase{"(x - 1)/(1 + 1/(x - 1))", {}},
                    SolveCase{"(x/(x + 1) + 3)**(-2)", {}}, SolveCase{"x*log(x)", {1}},
                    SolveCase{"1/(2 + 1/x) - 1/3", {1}}, SolveCase{"x*(1 + 1/(x + 2))", {0, -3}},
                    SolveCase{"log(x)**2*(x - 1/2)", {0.5, 1}},
                    SolveCase{"sin(x)*tan(x)", {0, PI}}));

TEST(Solve, PrintedFormsOfTheCommonCases) {
    struct Row {
        const char* input;
        const char* printed;
    };
    const Row rows[] = {
        {"x**2 - 5*x + 6", "[2, 3]"},
        {"x**2 + 1", "[-I, I]"},
        {"x**2 + 2*x + 5", "[-1 - 2*I, -1 + 2*I]"},
        {"x**2 - 8", "[-2*sqrt(2), 2*sqrt(2)]"},
        {"a*x - 1", "[1/a]"},
        {"(x**2 - 1)/(x - 1)", "[-1]"},
        {"sin(x)", "[0, pi]"},
        {"cos(x) - 1/2", "[pi/3, 5*pi/3]"},
        {"exp(x) - 2", "[log(2)]"},
        {"sqrt(x) - 2", "[4]"},
        {"log(x)", "[1]"},
        {"exp(2*x) - 3*exp(x) + 2", "[0, log(2)]"},
        {"cos(x) - x", "[0.739085133215161]"},
        {"x**3 - 2",
         "[1.25992104989487, -0.629960524947437 - 1.09112363597172*I, "
         "-0.629960524947437 + 1.09112363597172*I]"},
        {"tan(x)**2 - 3", "[-pi/3, pi/3]"},
        {"sin(x) - sqrt(2)/2", "[pi/4, 3*pi/4]"},
        {"x**4 - 5*x**2 + 6", "[-sqrt(3), -sqrt(2), sqrt(2), sqrt(3)]"},
        {"sin(x)/x", "[pi]"},
        {"2**x - 8", "[3]"},
        {"4**x - 2", "[1/2]"},
        {"2**x - 3", "[log(3)/log(2)]"},
        {"5", "[]"},
        {"y - 1", "[]"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(cas::print_list(cas::solve(cas::parse(row.input), x)), row.printed) << row.input;
    }
}

// Every x solves an identity, which no list can say (an empty one reads as no solution): it is
// refused by name, whether GiNaC sees the 0 at once or only over one denominator.
TEST(Solve, IdentitiesAreNamed) {
    const std::pair<const char*, const char*> rows[] = {
        {"0", "0"},
        {"x - x", "0"},
        {"y - y", "0"},
        {"(x + 1)**2 - x**2 - 2*x - 1", "-x**2 - 2*x + (x + 1)**2 - 1"},
        {"1/(x - 1) - 1/(x + 1) - 2/(x**2 - 1)", "-1/(x + 1) + 1/(x - 1) - 2/(x**2 - 1)"},
        {"exp(x)*exp(-x) - 1", "exp(-x)*exp(x) - 1"},
    };
    for (const auto& [input, shown] : rows) {
        try {
            const auto solutions = cas::solve(cas::parse(input), x);
            ADD_FAILURE() << input << " gave " << cas::print_list(solutions);
        } catch (const cas::CasError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("cannot solve ") + shown +
                                                 " = 0 for x: every x satisfies it, as the "
                                                 "equation is an identity")
                << input;
        }
    }
}

// The expanded form of (x + 1)**20 - 3 loses many digits in double arithmetic; the roots must
// still carry 15 correct digits, whether the shift is seen or not.
TEST(Solve, IllConditionedPolynomialsKeepFifteenDigits) {
    for (const ex& f :
         {cas::parse("(x + 1)**20 - 3"), cas::expand(cas::parse("(x + 1)**20 - 3"))}) {
        auto solutions = cas::solve(f, x);
        ASSERT_EQ(solutions.size(), 20u) << cas::print(f);
        for (int k = 0; k < 20; ++k) {
            cplx root = std::polar(std::pow(3.0, 1.0 / 20), 2 * PI * k / 20) - 1.0;
            double nearest = INFINITY;
            for (const auto& s : solutions)
                nearest = std::min(nearest, std::abs(complex_value(s) - root));
            EXPECT_LT(nearest, 2e-15 * std::max(0.05, std::abs(root))) << k;
        }
    }
}

// The roots c + u of a binomial shifted by a huge c agree in every digit of their samples, where
// u is lost, and were listed in an order that followed the rounding of each run. They are
// ordered by the samples of u (with the symbols at 1.3, 2.1, ... by name), real part first.
TEST(Solve, RootsWithAHugeSharedShiftAreOrderedByTheRest) {
    const ex b = cas::symbol_named("b");
    const ex y = cas::symbol_named("y");
    const auto roots = cas::solve(cas::parse("(y*x + 5e309)**5*b + 3"), x);
    ASSERT_EQ(roots.size(), 5u);
    std::vector<cplx> rests;
    for (const ex& r : roots) {
        ASSERT_TRUE(GiNaC::is_a<GiNaC::add>(r)) << cas::print(r);
        ex rest = 0;
        for (const ex& term : r) {
            if (term.has(b))
                rest += term;
        }
        rests.push_back(complex_value(rest.subs(GiNaC::lst{b == 1.3, y == 2.1})));
    }
    for (std::size_t k = 0; k + 1 < rests.size(); ++k) {
        const bool same_real = std::abs(rests[k].real() - rests[k + 1].real()) < 1e-12;
        EXPECT_TRUE(same_real ? rests[k].imag() < rests[k + 1].imag()
                              : rests[k].real() < rests[k + 1].real())
            << cas::print_list(roots);
    }
}

// x as the exact rational value of a double.
GiNaC::numeric exact_double(double d) {
    int exponent = 0;
    const double mantissa = std::frexp(d, &exponent);
    const auto scaled = static_cast<long long>(std::ldexp(mantissa, 53));
    return GiNaC::numeric(static_cast<long>(scaled)) * GiNaC::numeric(2).power(exponent - 53);
}

// Powers of one sum a*x + b among other terms in x: expanded, their coefficients cancel by
// hundreds of digits, and double precision found roots far from the true ones; each root
// must be within a Newton step of 1e-13 of its size, evaluated exactly.
TEST(Solve, PowersOfOneSumAmongOtherTerms) {
    struct Case {
        const char* input;
        std::size_t degree, real_roots;
    };
    for (const Case& c : {Case{"-100*(1100000000*x - 4)**99 - 33166*x", 99, 1},
                          Case{"-(100*x + 21)*9 - (100*x + 21 - (100*x + 21)*9 - "
                               "(100*x + 21)**8)**8",
                               64, 4},
                          Case{"(3*x - 7)**30 + x", 30, 0},
                          // Two such sums, one in the other's variable: taken in turn, they
                          // overflowed the stack (found by fuzzing).
                          Case{"(13*x + 2)**15 + x**90", 90, 2}}) {
        const ex f = cas::parse(c.input);
        const ex df = f.diff(x);
        const auto solutions = cas::solve(f, x);
        ASSERT_EQ(solutions.size(), c.degree) << c.input;
        std::size_t real = 0;
        for (const auto& r : solutions) {
            const cplx z = complex_value(r);
            real += z.imag() == 0 ? 1 : 0;
            const ex at = exact_double(z.real()) + exact_double(z.imag()) * GiNaC::I;
            const ex step = (f.subs(x == at) / df.subs(x == at)).evalf();
            ASSERT_TRUE(GiNaC::is_a<GiNaC::numeric>(step)) << c.input;
            EXPECT_LT(GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(step)).to_double(),
                      1e-13 * std::abs(z))
                << c.input << " at " << cas::print(r);
        }
        EXPECT_EQ(real, c.real_roots) << c.input << ": " << cas::print_list(solutions);
    }
}

// Solved exactly inside, but an input with a decimal gets decimals back.
TEST(Solve, DecimalsInDecimalsOut) {
    struct Row {
        const char* input;
        const char* printed;
    };
    const Row rows[] = {
        {"x - 3.14159", "[3.14159]"},
        {"x**2 + 0.5*x", "[-0.5, 0.0]"},
        {"0.5*x**2 - 2", "[-2.0, 2.0]"},
        {"x**2 - 2.0", "[-1.4142135623731, 1.4142135623731]"},
        {"x**2 + 0.25", "[-0.5*I, 0.5*I]"},
        {"exp(x) - 2.5", "[0.916290731874155]"},
        {"x - 1/3", "[1/3]"},
        // GiNaC drops a factor 1.0, and keeps -1.0 or drops 1.0 as the signs it gives the
        // sums of a product fall, by its hash values: such a product is exact in every run.
        {"1.0*(x + 1)*(x - 2)", "[-1, 2]"},
        {"-1.0*(x + 1)*(x - 2)", "[-1, 2]"},
        {"(x + 1)*(2 - x)*1.0", "[-1, 2]"},
        {"-1.5*(x + 1)*(x - 2)", "[-1.0, 2.0]"},
    };
    for (const auto& row : rows) {
        const ex f = cas::parse(row.input);
        const auto solutions = cas::solve(f, x);
        EXPECT_EQ(cas::print_list(solutions), row.printed) << row.input;
        for (const auto& s : solutions)
            EXPECT_LT(std::abs(complex_value(f.subs(x == s))), 1e-12) << row.input;
    }
}

// With symbols left, the numbers are decimals too, exponents among them.
TEST(Solve, DecimalsInDecimalsOutWithSymbols) {
    struct Row {
        const char* input;
        const char* printed;
    };
    for (const Row& row : {Row{"x - 2.5*y", "[2.5*y]"}, Row{"x + y**2.5", "[-y**2.5]"},
                           Row{"x + 2.0*y**3", "[-2.0*y**3]"},
                           Row{"x**2 - 0.5*y",
                               "[-0.707106781186548*sqrt(y), "
                               "0.707106781186548*sqrt(y)]"}})
        EXPECT_EQ(cas::print_list(cas::solve(cas::parse(row.input), x)), row.printed) << row.input;
}

// A function that does not repeat is searched beyond the window, whatever the window; the root
// found out there prints with every digit right (13.41462749986679...).
TEST(Solve, NumericSearchWidensForFunctionsThatDoNotRepeat) {
    const ex f = cas::parse("log(1 + 3/x) + log(x + 3) - 3");
    for (const auto& window : {cas::SearchWindow{-10, 10}, cas::SearchWindow{-2, 2}}) {
        const auto solutions = cas::solve(f, x, cas::SolveOptions{window});
        ASSERT_EQ(solutions.size(), 2u) << cas::print_list(solutions);
        EXPECT_EQ(cas::print(solutions.back()), "13.4146274998668");
    }
}

// Every digit a numeric root shows is right: each printed root is the 15-digit rounding of the
// root found again by Newton's method at 60 digits. The first two have a 16th digit near 5.
TEST(Solve, NumericSearchRootsAreCorrectlyRounded) {
    const struct {
        const char* input;
        const char* first_root;
    } cases[] = {
        {"log(1 + 3/x) + log(x + 3) - 3", "0.670909423320876"},
        {"cos(x) - x", "0.739085133215161"},
        {"exp(-x) - x", "0.567143290409784"},
        {"sin(x) - x/2", "-1.89549426703398"},
        {"exp(x) - 3*x", "0.619061286735945"},
        {"atan(x) - cos(x)/3", nullptr},
        {"x*log(x + 2) - 1/3", nullptr},
    };
    for (const auto& c : cases) {
        const ex f = cas::parse(c.input);
        const auto solutions = cas::solve(f, x);
        ASSERT_FALSE(solutions.empty()) << c.input;
        if (c.first_root) {
            EXPECT_EQ(cas::print(solutions.front()), c.first_root) << c.input;
        }
        for (const ex& root : solutions) {
            if (!GiNaC::is_a<GiNaC::numeric>(root) || !root.info(GiNaC::info_flags::real) ||
                root.info(GiNaC::info_flags::rational))
                continue;
            const long saved = GiNaC::Digits;
            GiNaC::Digits = 60;
            GiNaC::numeric v = GiNaC::ex_to<GiNaC::numeric>(root);
            for (int step = 0; step < 8; ++step)
                v -=
                    GiNaC::ex_to<GiNaC::numeric>((f.subs(x == v) / f.diff(x).subs(x == v)).evalf());
            std::ostringstream reference;
            reference << GiNaC::ex(v);
            GiNaC::Digits = saved;
            char rounded[40];
            std::snprintf(rounded, sizeof rounded, "%.14Le",
                          std::strtold(reference.str().c_str(), nullptr));
            char shown[40];
            std::snprintf(shown, sizeof shown, "%.14e",
                          GiNaC::ex_to<GiNaC::numeric>(root).to_double());
            EXPECT_STREQ(shown, rounded) << c.input << ": " << reference.str();
        }
    }
}

// A sum that cancels for every x of an interval has no single roots to list; the answer says so
// instead of listing the samples. A sum whose terms merely underflow is not such a case.
TEST(Solve, ZeroOnAWholeIntervalSaysSo) {
    for (const char* text :
         {"sqrt(2*x + 1)/sqrt(x) - sqrt(2 + 1/x)", "cosh(x)**2 - sinh(x)**2 - 1",
          "log(exp(x) + 1) - log(1 + exp(-x)) - x + cos(x)**2 + sin(x)**2 - 1"}) {
        try {
            const auto solutions = cas::solve(cas::parse(text), x);
            ADD_FAILURE() << text << " gave " << cas::print_list(solutions);
        } catch (const cas::CasError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("vanishes on a whole interval"), std::string::npos)
                << text << ": " << message;
        }
    }
    EXPECT_EQ(cas::print_list(cas::solve(cas::parse("exp(-x**2) - exp(-2*x**2)"), x)), "[0]");
}

TEST(Solve, SymbolicCoefficientsUpToDegreeTwo) {
    for (const char* text : {"a*x - 1", "a*x**2 + b*x + c", "x**2 + a*x + 1", "x**2 - a"}) {
        ex f = cas::parse(text);
        auto solutions = cas::solve(f, x);
        ASSERT_FALSE(solutions.empty()) << text;
        for (const auto& s : solutions) {
            EXPECT_TRUE(f.subs(x == s).normal().is_zero()) << text << " at " << cas::print(s);
        }
    }
    EXPECT_EQ(cas::solve(cas::parse("a*x**2 + b*x + c"), x).size(), 2u);
    EXPECT_EQ(cas::solve(cas::parse("x**2 - 2*a*x + a**2"), x).size(), 1u);
}

// The numeric search looks where the window says: x = 12 + 2*cos(x) has its one root near 13.7.
TEST(Solve, NumericSearchCoversTheWindowGiven) {
    const ex f = cas::parse("x - 2*cos(x) - 12");
    const auto inside = cas::solve(f, x, cas::SolveOptions{cas::SearchWindow{0, 20}});
    ASSERT_EQ(inside.size(), 1u) << cas::print_list(inside);
    const double r = cas::to_double(inside.front());
    EXPECT_GT(r, 10);
    EXPECT_NEAR(r - 2 * std::cos(r) - 12, 0, 1e-12);
    EXPECT_TRUE(cas::solve(f, x, cas::SolveOptions{cas::SearchWindow{-5, 5}}).empty());
}

// A power of 0 has no logarithm; the message is the layer's own, not the kernel's.
TEST(Solve, PowerOfZeroSaysWhy) {
    try {
        cas::solve(cas::parse("0**x - 1"), x);
        ADD_FAILURE() << "0**x - 1 did not fail";
    } catch (const cas::CasError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("a power of 0 is 0"), std::string::npos) << message;
        EXPECT_EQ(message.find("log_eval"), std::string::npos) << message;
    }
}

// 0**a is 0 wherever it is defined: as a coefficient it is zero, and no root divides by it.
// e - (c*x*0**a)**94 had 94 roots, each divided by 0**a (found by fuzzing).
TEST(Solve, PowerOfZeroAsACoefficientIsZero) {
    for (const auto& [input, printed] :
         std::vector<std::pair<const char*, const char*>>{{"0**a*x - 1", "[]"},
                                                          {"x - 0**a", "[0]"},
                                                          {"(0**a + 1)*x - 2", "[2]"},
                                                          {"e - (c*x*0**a*v)**94", "[]"}}) {
        EXPECT_EQ(cas::print_list(cas::solve(cas::parse(input), x)), printed) << input;
    }
    EXPECT_THROW(cas::solve(cas::parse("x/0**a - 1"), x), cas::CasError);
    const cas::StepOutcome steps = cas::step_by_step("0**a*x - 1");
    EXPECT_NE(steps.text().find("No solution."), std::string::npos) << steps.text();
}

TEST(Solve, OutOfReachGivesAPlainSentence) {
    for (const char* text : {"x**3 + a*x + 1", "x**1001 - 1", "(x**1001 - 1)**2", "sin(x) - a*x"}) {
        try {
            cas::solve(cas::parse(text), x);
            ADD_FAILURE() << text << " did not fail";
        } catch (const cas::CasError& e) {
            std::string message = e.what();
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(message.find("GiNaC"), std::string::npos) << message;
        }
    }
}

TEST(Solutions, RealityAndConversion) {
    EXPECT_TRUE(cas::is_real(cas::parse("2*sqrt(2)")));
    EXPECT_TRUE(cas::is_real(cas::parse("pi/3")));
    EXPECT_TRUE(cas::is_real(cas::parse("0.5")));
    EXPECT_FALSE(cas::is_real(cas::parse("-1 + 2*I")));
    EXPECT_FALSE(cas::is_real(cas::parse("1/a")));
    EXPECT_DOUBLE_EQ(cas::to_double(cas::parse("2*sqrt(2)")), 2 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(cas::to_double(cas::parse("log(2)")), std::log(2.0));
    EXPECT_THROW(cas::to_double(cas::parse("I")), cas::CasError);
    EXPECT_THROW(cas::to_double(cas::parse("1/a")), cas::CasError);
}

TEST(Solutions, NonNegativeDecidesOrSaysWhy) {
    EXPECT_TRUE(cas::is_nonnegative(cas::parse("8")));
    EXPECT_TRUE(cas::is_nonnegative(cas::parse("0")));
    EXPECT_FALSE(cas::is_nonnegative(cas::parse("-4")));
    EXPECT_TRUE(cas::is_nonnegative(cas::parse("pi - 3")));
    EXPECT_FALSE(cas::is_nonnegative(cas::parse("3 - pi")));
    try {
        cas::is_nonnegative(cas::parse("a**2 - 4"), "the discriminant a**2 - 4");
        ADD_FAILURE() << "a symbol was compared with 0";
    } catch (const cas::CasError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot decide whether the discriminant a**2 - 4 is non-negative: it "
                  "contains the symbol a");
    }
    EXPECT_THROW(cas::is_nonnegative(cas::parse("I")), cas::CasError);
}

}  // namespace
