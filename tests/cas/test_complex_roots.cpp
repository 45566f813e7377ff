// Numeric roots of polynomials: complex coefficients of any degree, every root substitutes to
// zero and none is missing; the digits shown are the correctly rounded digits of the exact root.
#include <gtest/gtest.h>

#include <cln/integer_io.h>
#include <cln/real.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/flint_bridge.h"
#include "cas/detail/numeric_roots.h"
#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;
using cplx = std::complex<double>;

const GiNaC::symbol& x = cas::x_symbol();

// The value of a solution, which must be a number.
numeric value_of(const ex& solution) {
    const ex v = solution.evalf();
    EXPECT_TRUE(GiNaC::is_a<numeric>(v)) << cas::print(solution);
    return GiNaC::is_a<numeric>(v) ? GiNaC::ex_to<numeric>(v) : numeric(0);
}

cplx as_complex(const numeric& v) {
    return {v.real().to_double(), v.imag().to_double()};
}

// The root of p near start, by Newton's method at 60 digits, read at 50 digits.
numeric newton_root(const ex& p, const numeric& start, int steps = 12) {
    const ex dp = p.diff(x);
    const long saved = GiNaC::Digits;
    GiNaC::Digits = 60;
    ex r = start;
    for (int i = 0; i < steps; ++i)
        r = (r - p.subs(x == r) / dp.subs(x == r)).evalf();
    GiNaC::Digits = 50;
    const numeric exact = GiNaC::ex_to<numeric>(r.evalf());
    GiNaC::Digits = saved;
    return exact;
}

// The digits printf shows for a double at 15 significant digits.
std::string digits15(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
    return buffer;
}

// The correctly rounded 15 significant digits of a nonzero real number known to 50 digits.
std::string correct_digits15(const numeric& v) {
    const GiNaC::numeric size = GiNaC::abs(v);
    long e = static_cast<long>(std::floor(std::log10(size.to_double())));
    if (size >= GiNaC::numeric(10).power(e + 1))
        ++e;
    if (size < GiNaC::numeric(10).power(e))
        --e;
    const numeric scaled = v * GiNaC::numeric(10).power(14 - e);
    const cln::cl_I whole = cln::round1(cln::the<cln::cl_R>(scaled.to_cl_N()));
    std::ostringstream text;
    text << whole << "e" << (e - 14);
    return digits15(std::strtod(text.str().c_str(), nullptr));
}

struct ComplexCase {
    const char* input;
    int degree;
};

class ComplexCoefficients : public testing::TestWithParam<ComplexCase> {};

// Each root makes |p| small against the size of its terms (at double rounding), and the roots
// are `degree` distinct numbers, each against its own size.
TEST_P(ComplexCoefficients, EveryRootSubstitutesAndNoneIsMissing) {
    const auto& c = GetParam();
    const ex p = cas::expand(cas::parse(c.input));
    const auto solutions = cas::solve(p, x);
    ASSERT_EQ(static_cast<int>(solutions.size()), c.degree)
        << c.input << " gave " << cas::print_list(solutions);
    const long saved = GiNaC::Digits;
    GiNaC::Digits = 40;
    std::vector<cplx> roots;
    for (const auto& s : solutions) {
        const numeric z = value_of(s);
        numeric value = 0, size = 0;
        for (int k = c.degree; k >= 0; --k) {
            const numeric a = GiNaC::ex_to<numeric>(p.coeff(x, k).evalf());
            value = value * z + a;
            size = size * GiNaC::abs(z) + GiNaC::abs(a);
        }
        // A double root perturbs each term by rounding, up to the degree times over.
        EXPECT_LT((GiNaC::abs(value) / size).to_double(), 1e-15 * (c.degree + 1))
            << c.input << " at " << cas::print(s);
        roots.push_back(as_complex(z));
    }
    GiNaC::Digits = saved;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_GT(std::abs(roots[i] - roots[j]),
                      1e-8 * std::max(std::abs(roots[i]), std::abs(roots[j])))
                << c.input << ": " << cas::print(solutions[i]) << " twice";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SeveralDegrees, ComplexCoefficients,
    testing::Values(ComplexCase{"I*x**4 + x**3 + x**2 + 1.0", 4}, ComplexCase{"x**3 + I*x + 1", 3},
                    ComplexCase{"x**3 + (2 - 3*I)*x**2 - I", 3},
                    ComplexCase{"(1 + I)*x**5 - 2*x**3 + x/3 - 7*I/2", 5},
                    ComplexCase{"x**7 + 0.25*I*x**6 - 1.5*x + 2.0 + 0.5*I", 7},
                    ComplexCase{"x**12 - I*x**5 + 3", 12}, ComplexCase{"I*x**30 + x**29 + 1/2", 30},
                    ComplexCase{"x**64 - (3 + 4*I)*x**3 + 1", 64},
                    // Beyond the degree where ball arithmetic pays: long double digits.
                    ComplexCase{"x**600 + I*x + 2", 600}));

// Real coefficients of very different sizes, where the roots lie far from 1 or far from each
// other: coefficients far below the largest once counted as 0, and roots that differ by less
// than 10**-12 were taken for one.
INSTANTIATE_TEST_SUITE_P(WideRanges, ComplexCoefficients,
                         testing::Values(ComplexCase{"x**3 - 7**40", 3},
                                         ComplexCase{"x**5 - 3**200", 5},
                                         ComplexCase{"x**3 - 2**100*5**4", 3},
                                         ComplexCase{"x**3 - 1e-200", 3},
                                         ComplexCase{"x**4 + 1e-60*x + 1e-200", 4},
                                         ComplexCase{"x**2 + 1e-60*x + 1e-200", 2},
                                         ComplexCase{"x**3 - 2*x + 10**300", 3},
                                         ComplexCase{"(x**2 + 7)**58 + 538**88", 116}));

// 10**300*(x - 1)**100 - 1 has the roots 1 + w/1000 for the 100th roots of unity w. Its
// factors, expanded in x, are so ill-conditioned that the doubles nearest the roots leave far
// more than rounding in them; the roots found in t = x - 1 are right all the same.
TEST(ComplexCoefficientRoots, IllConditionedFactorsOfAShiftedBinomial) {
    const auto solutions = cas::solve(cas::parse("(x - 1)**100*10**300 - 1"), x);
    ASSERT_EQ(solutions.size(), 100u) << cas::print_list(solutions);
    std::vector<std::complex<long double>> units;
    for (const auto& s : solutions) {
        const numeric z = value_of(s);
        const std::complex<long double> w((z.real() - 1).to_double() * 1000.0L,
                                          z.imag().to_double() * 1000.0L);
        EXPECT_LT(std::abs(std::pow(w, 100) - 1.0L), 1e-9L) << cas::print(s);
        for (const auto& other : units)
            EXPECT_GT(std::abs(w - other), 0.06L) << cas::print(s) << " twice";
        units.push_back(w);
    }
}

// The roots of a product of known linear factors are those numbers, with parts that vanish
// exactly printed as such: a real root prints without an imaginary part.
TEST(ComplexCoefficientRoots, KnownRootsAndZeroParts) {
    struct Row {
        const char* input;
        std::vector<const char*> printed;  // in the layer's order
    };
    const Row rows[] = {
        {"(x - 2)*(x - I)*(x + 3*I)", {"2.0", "-3.0*I", "1.0*I"}},
        {"(x - 1/2)*(x**2 + I*x + 1)", {"0.5", "-1.61803398874989*I", "0.618033988749895*I"}},
    };
    for (const auto& row : rows) {
        const auto solutions = cas::solve(cas::expand(cas::parse(row.input)), x);
        ASSERT_EQ(solutions.size(), row.printed.size())
            << row.input << " gave " << cas::print_list(solutions);
        for (std::size_t i = 0; i < solutions.size(); ++i)
            EXPECT_EQ(cas::print(solutions[i]), row.printed[i]) << row.input;
    }
}

// A binomial's roots in factors of degree 1 or 2 over the rationals are exact, the others
// floats, whatever the degree.
TEST(BinomialRoots, ExactWhereAFactorOfDegreeTwoHoldsThem) {
    struct Row {
        const char* input;
        std::size_t count;
        std::vector<const char*> exact;  // among the solutions
    };
    const Row rows[] = {
        {"x**6 - 8", 6, {"-sqrt(2)", "sqrt(2)"}},
        {"x**8 - 16",
         8,
         {"-sqrt(2)", "sqrt(2)", "-1 - I", "-1 + I", "-sqrt(2)*I", "sqrt(2)*I", "1 - I", "1 + I"}},
        {"x**24 - 3**12",
         24,
         {"-sqrt(3)", "sqrt(3)", "-3/2 - sqrt(3)*I/2", "-3/2 + sqrt(3)*I/2", "-sqrt(3)*I",
          "sqrt(3)*I", "3/2 - sqrt(3)*I/2", "3/2 + sqrt(3)*I/2"}},
        {"x**13 + 4*x**9", 5, {"0", "-1 - I", "-1 + I", "1 - I", "1 + I"}},
        {"x**837 - 64", 837, {}},
    };
    for (const auto& row : rows) {
        const auto solutions = cas::solve(cas::parse(row.input), x);
        EXPECT_EQ(solutions.size(), row.count) << row.input;
        std::vector<std::string> printed;
        for (const auto& s : solutions)
            printed.push_back(cas::print(s));
        for (const char* e : row.exact)
            EXPECT_NE(std::find(printed.begin(), printed.end(), e), printed.end())
                << row.input << ": no " << e;
        const long exact = std::count_if(printed.begin(), printed.end(), [](const auto& p) {
            return p.find('.') == std::string::npos;
        });
        EXPECT_EQ(static_cast<std::size_t>(exact), row.exact.size()) << row.input;
    }
}

// Beyond the degree of ball arithmetic, a binomial's float roots still show the correctly
// rounded digits of both parts, checked against Newton's method at 60 digits.
TEST(BinomialRoots, FloatRootsShowCorrectlyRoundedParts) {
    const ex p = cas::parse("x**200 - 3");
    const auto solutions = cas::solve(p, x);
    ASSERT_EQ(solutions.size(), 200u);
    for (const auto& s : solutions) {
        const numeric z = value_of(s);
        const numeric w = newton_root(p, z, 8);
        // A part shown as 0 lies on an axis: there it is 0 to the digits of w.
        auto check = [&](double shown, const numeric& part) {
            if (shown == 0) {
                EXPECT_LT(GiNaC::abs(part).to_double(), 1e-40) << w;
            } else {
                EXPECT_EQ(digits15(shown), correct_digits15(part)) << w;
            }
        };
        check(z.real().to_double(), w.real());
        check(z.imag().to_double(), w.imag());
    }
}

// Degrees 1 and 2 with complex coefficients stay exact.
TEST(ComplexCoefficientRoots, LowDegreesStayExact) {
    for (const char* text : {"x**2 + 2*I*x + 3", "I*x - 2", "x**2 + (1 + I)*x + I"}) {
        const ex p = cas::parse(text);
        const auto solutions = cas::solve(p, x);
        EXPECT_FALSE(solutions.empty()) << text;
        for (const auto& s : solutions) {
            EXPECT_EQ(cas::print(s).find('.'), std::string::npos)
                << text << " gave " << cas::print(s);
            EXPECT_TRUE(cas::expand(p.subs(x == s)).normal().is_zero())
                << text << " at " << cas::print(s);
        }
    }
}

// Real roots whose nearest double prints the wrong last digit: the digits shown are those of
// the root computed to 50 digits by Newton's method in GiNaC.
TEST(CertifiedDigits, RealRootsShowCorrectlyRoundedDigits) {
    for (const char* text :
         {"x**3 - 104", "x**3 - 185", "x**3 - 300", "x**3 - x - 49", "x**3 - x - 87",
          "x**5 - x - 1", "x**4 - 10*x**2 + 1/7", "3*x**7 - 5*x**2 + 1"}) {
        const ex p = cas::parse(text);
        const auto solutions = cas::solve(p, x);
        int real = 0;
        for (const auto& s : solutions) {
            const numeric z = value_of(s);
            if (!z.is_real())
                continue;
            ++real;
            const numeric exact = newton_root(p, z);
            EXPECT_EQ(digits15(z.to_double()), correct_digits15(exact)) << text << ": " << exact;
        }
        EXPECT_GT(real, 0) << text;
    }
}

// The exact count of real roots is taken only where the certified roots do not prove it, and
// the roots are the same as with the count given from the start: the close real roots
// 1 +- 1e-12 look like a complex pair in double precision, and are found again as real.
TEST(CertifiedDigits, RealRootCountIsTakenOnlyWhenNotProved) {
    struct Case {
        const char* polynomial;
        bool counted;
    };
    for (const Case& c : {Case{"x**3 - x - 49", false}, Case{"3*x**7 - 5*x**2 + 1", false},
                          Case{"(x - 1)*(x - 2)*(x - 3)*(x**2 + 1)", false},
                          Case{"(x - 3)*(10**24*x**2 - 2*10**24*x + 10**24 - 1)", true}}) {
        const auto coefficients =
            cas::detail::integer_coefficients(cas::expand(cas::parse(c.polynomial)), x);
        ASSERT_TRUE(coefficients.has_value()) << c.polynomial;
        const long exact = cas::detail::count_real_roots(*coefficients);
        int calls = 0;
        const auto found = cas::detail::polynomial_roots(*coefficients, [&] {
            ++calls;
            return exact;
        });
        EXPECT_EQ(found, cas::detail::polynomial_roots(*coefficients, exact)) << c.polynomial;
        EXPECT_EQ(calls > 0, c.counted) << c.polynomial;
        EXPECT_LE(calls, 1) << c.polynomial;
        const auto real =
            std::count_if(found.begin(), found.end(), [](const cplx& z) { return z.imag() == 0; });
        EXPECT_EQ(real, exact) << c.polynomial;
    }
}

// The exact count of distinct real roots, against counts known by hand: repeated roots count
// once, and sparse polynomials of high degree are counted at once (FLINT's own count took 27 s
// for the first, whose only real root is negative by Descartes' rule and which has no positive
// one, as x**493*(1 - x) stays below 999 on (0, 1)).
TEST(RealRootCount, CountsDistinctRealRoots) {
    struct Case {
        const char* polynomial;
        long count;
    };
    for (const Case& c :
         {Case{"x**999 + x**494 - x**493 + 999", 1}, Case{"x**600 - 1", 2}, Case{"x**2 + 1", 0},
          Case{"(x - 1)**3*(x + 2)**2*(x**2 + 3)", 2}, Case{"(x**2 - 2)*(x**2 - 3)*(x**4 + 1)", 4},
          Case{"x**7", 1}, Case{"-x**3 + 4*x", 3}, Case{"5", 0},
          Case{"(x - 1)*(x - 2)*(x - 3)*(x - 4)*(x - 5)*(x - 6)", 6}}) {
        const auto coefficients =
            cas::detail::integer_coefficients(cas::expand(cas::parse(c.polynomial)), x);
        ASSERT_TRUE(coefficients.has_value()) << c.polynomial;
        EXPECT_EQ(cas::detail::count_real_roots(*coefficients), c.count) << c.polynomial;
    }
}

// A dense polynomial whose chain of remainders would take seconds is refused by name.
TEST(RealRootCount, RefusesWhatWouldTakeSeconds) {
    std::vector<GiNaC::numeric> coefficients;
    GiNaC::numeric c = 1;
    for (int k = 0; k <= 300; ++k) {
        c = GiNaC::mod(c * 7919 + 104729, GiNaC::numeric("1000000000000000000000000000000"));
        coefficients.push_back(k % 3 == 0 ? -c - 1 : c + 1);
    }
    try {
        cas::detail::count_real_roots(coefficients);
        FAIL() << "counted instead of refused";
    } catch (const cas::CasError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot find the roots of this polynomial of degree 300 in reasonable time: "
                  "counting its real roots exactly would take too long");
    }
}

// Both parts of complex roots are right to every digit shown, for real and complex
// coefficients alike.
TEST(CertifiedDigits, ComplexRootsShowCorrectlyRoundedParts) {
    for (const char* text :
         {"x**3 - 2", "x**5 + x + 1/3", "x**3 + I*x + 1", "x**4 + (1 - I)*x - 5"}) {
        const ex p = cas::parse(text);
        for (const auto& s : cas::solve(p, x)) {
            const numeric z = value_of(s);
            const numeric exact = newton_root(p, z);
            EXPECT_EQ(digits15(z.real().to_double()), correct_digits15(exact.real()))
                << text << ": " << exact;
            if (!z.is_real()) {
                EXPECT_EQ(digits15(z.imag().to_double()), correct_digits15(exact.imag()))
                    << text << ": " << exact;
            }
        }
    }
}

// g(h(x)) of high degree, h a polynomial of degree 2 or 3: every root, each distinct, with both
// parts correctly rounded. The exact roots come from Newton's method at 60 digits on g(h(x)) as
// written, which stays well conditioned where the expanded polynomial has clusters of roots.
TEST(CertifiedDigits, ComposedPolynomialsGiveEveryRootToItsDigits) {
    struct Case {
        const char* text;
        std::size_t degree;
    };
    const Case cases[] = {
        {"(x**2+3*x+7)**125*2+3", 250},
        {"(x**2 + 1)**60 - 2", 120},
        {"(x**3 - x + 2)**40 + 1", 120},
        {"3*(2*x**2 - x)**51 + 1", 102},
    };
    for (const auto& c : cases) {
        const ex p = cas::parse(c.text);
        const auto solutions = cas::solve(p, x);
        ASSERT_EQ(solutions.size(), c.degree) << c.text;
        std::vector<numeric> exact_roots;
        for (const auto& s : solutions) {
            const numeric z = value_of(s);
            const numeric exact = newton_root(p, z);
            // A part that is 0 to 40 digits is 0, as for the pure imaginary roots of (x**2 + 1)**60
            // - 2.
            const auto expect_part = [&](double shown, const numeric& part) {
                if (GiNaC::abs(part) < numeric(1, 10).power(40)) {
                    EXPECT_EQ(shown, 0.0) << c.text << ": " << exact;
                } else {
                    EXPECT_EQ(digits15(shown), correct_digits15(part)) << c.text << ": " << exact;
                }
            };
            expect_part(z.real().to_double(), exact.real());
            expect_part(z.imag().to_double(), exact.imag());
            for (const auto& other : exact_roots)
                EXPECT_GT(GiNaC::abs(other - exact), numeric(1, 1000000)) << c.text << ": twice";
            exact_roots.push_back(exact);
        }
    }
}

}  // namespace
