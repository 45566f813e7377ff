// solve with symbolic coefficients: binomials of any degree, rational equations and one function
// of a symbolic argument. Every root is checked by substitution, exactly where the algebra
// cancels and at random values of the symbols otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

#include "cas/detail/precision.h"
#include "cas/detail/solution_order.h"
#include "cas/detail/solve_support.h"
#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;
using cplx = std::complex<double>;

const GiNaC::symbol& x = cas::x_symbol();

// Every symbol of e but x.
GiNaC::exset parameters(const ex& e) {
    GiNaC::exset found;
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && !it->is_equal(x))
            found.insert(*it);
    }
    return found;
}

cplx value_of(const ex& e) {
    const ex v = e.evalf();
    if (!GiNaC::is_a<GiNaC::numeric>(v))
        return {NAN, NAN};
    const auto& n = GiNaC::ex_to<GiNaC::numeric>(v);
    return {n.real().to_double(), n.imag().to_double()};
}

// f at x = root, with the parameters at random values in [lo, hi], for several draws: all zero.
void expect_root_at_random_values(const ex& f, const ex& root, const std::string& label,
                                  double lo = 0.5, double hi = 3) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> draw(lo, hi);
    const GiNaC::exset names = parameters(f);
    for (int trial = 0; trial < 5; ++trial) {
        GiNaC::exmap values;
        for (const auto& p : names)
            values[p] = GiNaC::numeric(draw(random));
        const cplx at = value_of(f.subs(x == root.subs(values)).subs(values));
        const cplx size = value_of(root.subs(values));
        EXPECT_LT(std::abs(at), 1e-10 * std::max(1.0, std::pow(std::abs(size), 3.0)))
            << label << " at " << cas::print(root);
    }
}

struct PrintedCase {
    const char* input;
    const char* printed;
};

// a*x**n + b: n roots, one n-th root of -b/a times the n-th roots of unity, listed in the order
// the layer lists numbers (real ones ascending, then by real part, then imaginary part).
TEST(SolveSymbolic, BinomialsPrintTheirRootsOfUnityExactly) {
    const PrintedCase cases[] = {
        {"k*x**3 - 1",
         "[1/k**(1/3), -(1 + sqrt(3)*I)/(2*k**(1/3)), -(1 - sqrt(3)*I)/(2*k**(1/3))]"},
        {"x**3 - a", "[a**(1/3), -a**(1/3)*(1 + sqrt(3)*I)/2, -a**(1/3)*(1 - sqrt(3)*I)/2]"},
        {"x**4 - a", "[-a**(1/4), a**(1/4), -I*a**(1/4), I*a**(1/4)]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cas::print_list(cas::solve(cas::parse(c.input), x)), c.printed) << c.input;
    }
}

// Any n-th root R of the radicand gives the n roots R*w, so the powers it holds come out of the
// root: -y for -y**5, not the principal (-y**5)**(1/5). So does the square root in a quadratic,
// whose two signs give both roots. x**5 + y**5 and x**4 + y**4 factor into parts with no
// formula, and are solved whole.
TEST(SolveSymbolic, PowersComeOutOfTheRootsOfBinomialsAndQuadratics) {
    const PrintedCase cases[] = {
        {"x**5 + y**5",
         "[-y, -y*(sqrt(5) - 1 + I*sqrt(2*sqrt(5) + 10))/4, -y*(sqrt(5) - 1 - I*sqrt(2*sqrt(5) + "
         "10))/4, y*(sqrt(5) + 1 - I*sqrt(-2*sqrt(5) + 10))/4, y*(sqrt(5) + 1 + I*sqrt(-2*sqrt(5) "
         "+ "
         "10))/4]"},
        {"x**4 + 4*y**4", "[(-1 - I)*y, (-1 + I)*y, (1 - I)*y, (1 + I)*y]"},
        {"x**4 + y**4",
         "[(-1/2 - I/2)*sqrt(2)*y, (-1/2 + I/2)*sqrt(2)*y, (1/2 - I/2)*sqrt(2)*y, (1/2 + "
         "I/2)*sqrt(2)*y]"},
        {"x**3 - y**4", "[y**(4/3), -y**(4/3)*(1 + sqrt(3)*I)/2, -y**(4/3)*(1 - sqrt(3)*I)/2]"},
        {"x**2 + y**2", "[-I*y, I*y]"},
        {"x**2 - 2*x*y + 5*y**2", "[(1 - 2*I)*y, (1 + 2*I)*y]"},
        {"x**6 - y**6",
         "[-y, y, -y/2 - sqrt(3)*I*y/2, -y/2 + sqrt(3)*I*y/2, y/2 - sqrt(3)*I*y/2, y/2 + "
         "sqrt(3)*I*y/2]"},
        // A sum under the root is factored to find its powers.
        {"x**5 + (y + 1)**5",
         "[-y - 1, -(sqrt(5) - 1 + I*sqrt(2*sqrt(5) + 10))*(y + 1)/4, -(sqrt(5) - 1 - "
         "I*sqrt(2*sqrt(5) + 10))*(y + 1)/4, (sqrt(5) + 1 - I*sqrt(-2*sqrt(5) + 10))*(y + 1)/4, "
         "(sqrt(5) + 1 + I*sqrt(-2*sqrt(5) + 10))*(y + 1)/4]"},
        // Nothing comes out: the radicand keeps its form.
        {"x**4 + y**2", "[-(-y**2)**(1/4), I*(-y**2)**(1/4), -I*(-y**2)**(1/4), (-y**2)**(1/4)]"},
        {"a*x**2 + b*x + c",
         "[-b/(2*a) - sqrt(-4*a*c + b**2)/(2*a), -b/(2*a) + sqrt(-4*a*c + "
         "b**2)/(2*a)]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cas::print_list(cas::solve(cas::parse(c.input), x)), c.printed) << c.input;
    }
}

// The powers are found from the squarefree parts of a sum under the root, not its factors: FLINT
// took minutes to factor this discriminant of degrees 200 and 194, close to a square.
TEST(SolveSymbolic, LongDiscriminantsCloseToASquareAreNotFactored) {
    const ex f = cas::parse("x**2 + x*(y**100 + z**97 + y*z + 3) + y**77*z**33 + y**5 - z**99");
    const auto roots = cas::solve(f, x);
    ASSERT_EQ(roots.size(), 2u) << cas::print_list(roots);
    for (const auto& r : roots)
        expect_root_at_random_values(f, r, "long discriminant", 0.5, 1.01);
}

// The n-th root of -b/a, and the root of a linear a*x + b, over one denominator: what the
// coefficients share cancels, and factors of a that share no divisor with b stay as they are.
// A coefficient of b in one symbol is a number (y*z + y is no such case), or a factor of a
// holds none of b's symbols.
TEST(SolveSymbolic, RootQuotientsCancelWhatTheCoefficientsShare) {
    const PrintedCase cases[] = {
        {"(z + 1)*x**3 - (y*z + y)", "y**(1/3)"},
        {"(a + 1)*x**3 - (a**2 - 1)", "(a - 1)**(1/3)"},
        {"(a*b + c*d)*(y + 1)*x**3 - (y**2 - 1)", "((y - 1)/(a*b + c*d))**(1/3)"},
        {"(a*b + c*d)*x**3 - (y + 2)", "((y + 2)/(a*b + c*d))**(1/3)"},
        {"(z + 1)*x - (y*z + y)", "y"},
        {"(a*b + c*d)*(y + 1)*x - (y**2 - 1)", "(y - 1)/(a*b + c*d)"},
        {"(a*b + c*d)*x - y - 2", "(y + 2)/(a*b + c*d)"},
        {"(a + 1)*x - a**2 - 2*a - 1", "a + 1"},
        // In many symbols the monomial both share is cancelled first, and images in each
        // symbol prove the rest coprime, or leave it to normal() where they share a divisor.
        {"(a*b*c*d*e*f*g*h + a*b*y)*x - (a*c*d*e + a*y*z)", "(c*d*e + y*z)/(b*c*d*e*f*g*h + b*y)"},
        {"(a**2*b*c*d*e*f*g*h + a*b**3*y)*x - (a**3*c*d*e + a*b*y*z)",
         "(a**2*c*d*e + b*y*z)/(a*b*c*d*e*f*g*h + b**3*y)"},
        {"(a*b*c*d + e*f*g*h)*(y + 1)*x - (a*b*c*d + e*f*g*h)*(y - 1)", "(y - 1)/(y + 1)"},
        {"(a*b*c*d + e*f*g*h)*(y + 1)*x**3 - (a*b*c*d + e*f*g*h)*(y - 1)",
         "((y - 1)/(y + 1))**(1/3)"},
    };
    for (const auto& c : cases) {
        const auto roots = cas::solve(cas::parse(c.input), x);
        ASSERT_FALSE(roots.empty()) << c.input;
        EXPECT_EQ(cas::print(roots.front()), c.printed) << c.input;
    }
}

TEST(SolveSymbolic, BinomialRootsSubstituteToZeroAndAreAllThere) {
    struct Case {
        const char* input;
        int degree;
        bool exact;  // the roots of unity are radicals, so substitution cancels exactly
    };
    const Case cases[] = {
        {"k*x**3 - 1", 3, true},
        {"x**3 - a", 3, true},
        {"x**4 - a", 4, true},
        {"a*x**5 + b", 5, false},
        {"x**6 - a*b", 6, true},
        {"2*x**8 - 3*a", 8, true},
        {"x**10 + a", 10, false},
        {"x**12 - a", 12, true},
        {"x**7 - a", 7, false},
        {"(a + 1)*x**9 - b", 9, false},
        {"x**24 - a", 24, true},
        {"x**3/a - b", 3, true},
        // Powers taken out of the root, which is then not the principal one.
        {"x**5 + y**5", 5, false},
        {"x**5*z**5 + y**10", 5, false},
        {"x**4 + y**4", 4, true},
        {"x**8 - 16*y**8", 8, true},
        {"x**3 - y**4/z**7", 3, true},
        {"(x + z)**10 + y**5", 10, false},
        {"x**7 + 2*(y**2 - 1)**7", 7, false},
        // Through one function: each candidate is checked in the equation, where it holds u**n
        // for a root of unity u.
        {"exp(x**7) - a", 7, false},
        {"log(x**5) - a", 5, false},
    };
    for (const auto& c : cases) {
        const ex f = cas::parse(c.input);
        const auto roots = cas::solve(f, x);
        ASSERT_EQ(roots.size(), static_cast<std::size_t>(c.degree))
            << c.input << " gave " << cas::print_list(roots);
        for (const auto& r : roots) {
            if (c.exact) {
                EXPECT_TRUE(f.subs(x == r).expand().normal().is_zero())
                    << c.input << " at " << cas::print(r);
            }
            expect_root_at_random_values(f, r, c.input);
            expect_root_at_random_values(f, r, c.input, -3, -0.5);
        }
        // Distinct at a sample of the symbols: a polynomial of degree n has no more roots.
        GiNaC::exmap values;
        for (const auto& p : parameters(f))
            values[p] = GiNaC::numeric(7, 5);
        std::vector<cplx> points;
        for (const auto& r : roots)
            points.push_back(value_of(r.subs(values)));
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(std::abs(points[i] - points[j]), 1e-9) << c.input << ": repeated root";
        }
    }
}

// Roots far from 1 in size: near 10**(-11), closer together than 10**(-9), or beyond the
// doubles. Each is still a root, and none is taken for another.
TEST(SolveSymbolic, BinomialRootsFarFromOneStayApart) {
    struct Case {
        const char* input;
        int degree;
        double scale;  // the size of the roots at a = b = 7/5, which their distance is measured by
    };
    const Case cases[] = {
        {"(10**12*a*x + 22)**7 - b", 7, 1e-11},
        {"x**5 - a/10**1000", 5, 1e-200},
        {"x**4 - 10**(-1000)*a", 4, 1e-250},
        {"x**3 - 10**1000*a", 3, 0},  // 10**333: no double, compared exactly instead
        {"a/(x + 1)**7 + 1", 7, 1},
        {"(x + 1)**9*b + 9", 9, 1},
    };
    for (const auto& c : cases) {
        const ex f = cas::parse(c.input);
        const auto roots = cas::solve(f, x);
        ASSERT_EQ(roots.size(), static_cast<std::size_t>(c.degree))
            << c.input << " gave " << cas::print_list(roots);
        GiNaC::exmap values;
        for (const auto& p : parameters(f))
            values[p] = GiNaC::numeric(7, 5);
        std::vector<cplx> points;
        for (const auto& r : roots) {
            if (c.scale == 0) {
                EXPECT_TRUE(f.subs(x == r).expand().normal().is_zero())
                    << c.input << " at " << cas::print(r);
                continue;
            }
            // f is evaluated with more digits than the roots' distance needs.
            GiNaC::Digits = 60;
            const ex at = f.subs(x == r.subs(values)).subs(values).evalf();
            const cplx point = value_of(r.subs(values));
            GiNaC::Digits = 17;
            EXPECT_LT(GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(at)).to_double(), 1e-12)
                << c.input << " at " << cas::print(r);
            points.push_back(point / c.scale);
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(std::abs(points[i] - points[j]), 1e-3) << c.input << ": repeated root";
        }
        for (std::size_t i = 0; i < roots.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(roots[i].is_equal(roots[j])) << c.input << ": repeated root";
        }
    }
}

// With a positive radicand the roots come in the layer's order: real ones ascending, then the
// complex ones by real part, then by imaginary part.
TEST(SolveSymbolic, BinomialRootsFollowTheFixedOrder) {
    for (int n = 3; n <= 16; ++n) {
        const std::string input = "x**" + std::to_string(n) + " - a";
        const auto roots = cas::solve(cas::parse(input), x);
        ASSERT_EQ(roots.size(), static_cast<std::size_t>(n)) << input;
        const ex a = *parameters(cas::parse(input)).begin();
        std::vector<cplx> values;
        for (const auto& r : roots)
            values.push_back(value_of(r.subs(a == 2)));
        for (std::size_t i = 1; i < values.size(); ++i) {
            const cplx p = values[i - 1], q = values[i];
            const bool p_real = std::abs(p.imag()) < 1e-12, q_real = std::abs(q.imag()) < 1e-12;
            const bool in_order = p_real != q_real                        ? p_real
                                  : p_real                                ? p.real() < q.real()
                                  : std::abs(p.real() - q.real()) > 1e-12 ? p.real() < q.real()
                                                                          : p.imag() < q.imag();
            EXPECT_TRUE(in_order) << input << ": " << cas::print(roots[i - 1]) << " before "
                                  << cas::print(roots[i]);
        }
    }
}

// A symbolic polynomial of degree 3 or more that is no binomial is out of reach, and says so.
TEST(SolveSymbolic, OtherSymbolicDegreesKeepTheirMessage) {
    for (const char* input : {"x**3 + a*x + 1", "a*x**4 + x**2 + 1", "x**5 - a*x**2 + 1"}) {
        try {
            const auto roots = cas::solve(cas::parse(input), x);
            ADD_FAILURE() << input << " gave " << cas::print_list(roots);
        } catch (const cas::CasError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("with symbolic coefficients"), std::string::npos) << message;
        }
    }
}

// Rational equations and one function of a symbolic argument: solved for x, then checked.
TEST(SolveSymbolic, RationalAndOneFunctionEquations) {
    const struct {
        const char* input;
        const char* printed;
        bool cancels;  // substitution normalises to 0; log(exp(y)) is no y for complex y
        // GiNaC keeps the terms of a sum in an order that varies from run to run, and with it
        // the sign it pulls out of a denominator.
        const char* or_printed = nullptr;
    } cases[] = {
        {"y - b*x/(a + x)", "[a*y/(b - y)]", true, "[-a*y/(-b + y)]"},
        {"y - b/(a*x + 1)", "[(b - y)/(a*y)]", true},
        {"y - b*exp(a/x)", "[a/log(y/b)]", true},
        {"a/(x - b) - c", "[(a + b*c)/c]", true},
        {"(x - a)/(x - b)", "[a]", true},
        {"1/x - 1/a", "[a]", true},
        {"y - log(a*x)", "[exp(y)/a]", false},
        {"sin(x/a)", "[0, pi*a]", true},
    };
    for (const auto& c : cases) {
        const ex f = cas::parse(c.input);
        const auto roots = cas::solve(f, x);
        const std::string printed = cas::print_list(roots);
        EXPECT_TRUE(printed == c.printed || (c.or_printed && printed == c.or_printed))
            << c.input << " gave " << printed;
        for (const auto& r : roots) {
            if (c.cancels) {
                EXPECT_TRUE(f.subs(x == r).normal().is_zero())
                    << c.input << " at " << cas::print(r);
            }
            expect_root_at_random_values(f, r, c.input);
        }
    }
}

// The values at the sample point kept from one test to the next decide as a test of its own
// does: for the same symbols, for other symbols in between, and for values that are no roots.
TEST(SolveSymbolic, SampleMemoDecidesAsAFreshSample) {
    struct Case {
        const char* f;
        const char* value;
        bool vanishes;
    };
    const Case cases[] = {
        {"x**5 - a", "a**(1/5)", true},
        {"x**5 - a", "(cos(2*pi/5) + I*sin(2*pi/5))*a**(1/5)", true},
        {"x**5 - a", "(a + 1)**(1/5)", false},
        {"x**3 - a*b", "(a*b)**(1/3)", true},
        {"x**5 - a", "(cos(4*pi/5) + I*sin(4*pi/5))*a**(1/5)", true},
        {"x**3 - a*b", "(a*b - 3)**(1/3)", false},
        {"x**2 - b", "sqrt(b)", true},
        {"x**2 - b", "sqrt(b + 2)", false},
        {"x**2 - 1/a", "sqrt((a + 1)/a)", false},
        {"x**2 - 1/a", "sqrt(1/a)", true},
        // The tower a**(b**(c**d)) is beyond the range at the samples, 1.3**(2.1**(2.9**3.7)),
        // and is decided at points near 1: 0 there, or a constant other than 0.
        {"x**2 - a**(2*b**(c**d)) - 2*a**(b**(c**d)) - 1", "a**(b**(c**d)) + 1", true},
        {"x**2 - a**(2*b**(c**d)) - 2*a**(b**(c**d))", "a**(b**(c**d)) + 1", false},
        {"x**3 - a**(b**(c**d))*y", "(a**(b**(c**d))*y)**(1/3)", true},
    };
    cas::detail::SampleMemo memo;
    for (const Case& c : cases) {
        const ex f = cas::parse(c.f);
        const ex value = cas::parse(c.value);
        EXPECT_EQ(cas::detail::vanishes_at(f, x, value, &memo), c.vanishes)
            << c.f << " at " << c.value;
        EXPECT_EQ(cas::detail::vanishes_at(f, x, value), c.vanishes) << c.f << " at " << c.value;
    }
}

// A candidate whose denominator vanishes for every value of the symbols is a pole, no root.
TEST(SolveSymbolic, PolesWithSymbolsAreNoRoots) {
    const PrintedCase cases[] = {
        {"(x - a)/((x - a)*(x - b))", "[]"},
        {"(x**2 - a**2)/(x - a)", "[-a]"},
        {"x/(x - a) - a/(x - a)", "[]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cas::print_list(cas::solve(cas::parse(c.input), x)), c.printed) << c.input;
    }
}

// The gcd of the integer exponents through which an expression holds x; 1 where x stands
// alone or with another exponent, 0 without x.
TEST(SolveSymbolic, PowerPeriodIsTheGcdOfTheExponentsOfX) {
    const struct {
        const char* input;
        long period;
    } cases[] = {
        {"a*x**660 + 1", 660},     {"exp(x**6)*log(a) - x**4", 2},
        {"sin(x**3)/x**6 + a", 3}, {"(x**4 + 1)**(1/3) - b", 4},
        {"2**(x**10) - a", 10},    {"x**6 + x", 1},
        {"sqrt(x) + x**2", 1},     {"a + 1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cas::detail::power_period(cas::parse(c.input), x), c.period) << c.input;
}

// Values w*r with one r and one w**7 share the answer of one check, which is asked of r itself
// where w**7 is 1 and of the first value of the class otherwise; each answer is right.
TEST(SolveSymbolic, SharedChecksAskOncePerClassOfRootsOfUnity) {
    const ex f = cas::parse("x**7/a - 1");
    struct Case {
        const char* value;
        bool root;
    };
    const Case cases[] = {
        {"(cos(2*pi/7) + I*sin(2*pi/7))*a**(1/7)", true},
        {"a**(1/7)", true},
        {"(cos(4*pi/7) - I*sin(4*pi/7))*a**(1/7)", true},
        {"-(cos(pi/7) + I*sin(pi/7))*a**(1/7)", true},  // exp(8*pi*I/7)
        {"-a**(1/7)", false},                           // (-1)**7 is -1
        {"2*a**(1/7)", false},
        {"(cos(2*pi/7) + I*sin(2*pi/7))*(2*a)**(1/7)", false},
        {"(2*a)**(1/7)", false},
    };
    cas::detail::SharedChecks shared(f, x);
    std::vector<ex> asked;
    const auto check = [&](const ex& v) {
        asked.push_back(v);
        return cas::detail::vanishes_at(f, x, v);
    };
    for (const Case& c : cases)
        EXPECT_EQ(shared(cas::parse(c.value), check), c.root) << c.value;
    // The classes of w**7 = 1, -1, 128 and 2.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_TRUE(asked[0].is_equal(cas::parse("a**(1/7)"))) << cas::print(asked[0]);
}

// The roots of a binomial in x**7, put into an equation that holds x only in powers x**(7*k),
// lie in its domain all together or not at all: a pole or a logarithm of 0 at one is one at
// every other, also where GiNaC keeps (w*r)**7 as w**7*r**7 and cannot see it there.
TEST(SolveSymbolic, RootsOfUnityShareTheDomain) {
    struct Case {
        const char* input;
        const char* power;  // x**7 at every root
        std::size_t count;
    };
    const Case cases[] = {
        {"(exp(x**7) - a)/(x**7 - log(a))", "", 0},
        {"(x**7 - a)*log(x**7 - a)", "a + 1", 7},
        {"(exp(x**7) - a)*log(x**7 - log(a))", "log(a) + 1", 7},
        {"exp(x**7) - a", "log(a)", 7},
    };
    for (const auto& c : cases) {
        const auto roots = cas::solve(cas::parse(c.input), x);
        ASSERT_EQ(roots.size(), c.count) << c.input << " gave " << cas::print_list(roots);
        if (c.count == 0)
            continue;
        const ex binomial = GiNaC::pow(x, 7) - cas::parse(c.power);
        for (const auto& r : roots)
            expect_root_at_random_values(binomial, r, c.input);
    }
}

// a*x**(m/q) + b with symbols: the candidates are among the m values (-b/a)**(q/m) times the
// m-th roots of unity, each once, and the principal one among them solves the equation. Only
// the branches with |k| < (m/q + 1)/2 can: x**(m/q) keeps the argument of x times m/q inside
// (-pi, pi], so the base's argument is (arg(-b/a) + 2*pi*k)*q/m. Below a whole power that is
// the principal value alone. Floats in the exponent become such fractions: 0.576 is 72/125.
// The values lie beyond the double range, so they are compared as numbers of 30 digits.
TEST(SolveSymbolic, FractionalPowerBinomialsGiveEachBranchThatCanSolveOnce) {
    struct Case {
        const char* input;
        long m, q;
        const char* ratio;  // -b/a
        std::size_t count;
        bool numeric_instances;  // solved with numbers for the symbols, to compare
    };
    const Case cases[] = {
        {"a*x**(3/5) - 2", 3, 5, "2/a", 1, true},
        {"a*x**(2/3) - 2", 2, 3, "2/a", 1, true},
        {"x**(7/2) + b", 7, 2, "-b", 5, true},
        {"x**(3/2) - b", 3, 2, "b", 3, true},
        {"46152*k*x**0.576 + 29", 72, 125, "-29/(46152*k)", 1, true},
        {"x**4.52 + 0.26*b", 113, 25, "-0.26*b", 5, true},
        {"(x**0.7)*x*x*k + 515", 27, 10, "-515/k", 3, true},
        // Raising each root in t = x**(1/10**4) to the power 10**4 had to expand it.
        {"x**101e-4^1*t**e308-045+5", 101, 10000, "40/t**e308", 1, false},
    };
    using GiNaC::numeric;
    const auto number = [](const ex& e) {
        const ex v = e.evalf();
        return GiNaC::is_a<numeric>(v) ? GiNaC::ex_to<numeric>(v) : numeric(-1234567);
    };
    const numeric tolerance("1e-20");
    const cas::detail::Precision precision(30);
    for (const auto& c : cases) {
        const ex f = cas::parse(c.input);
        const auto roots = cas::solve(f, x);
        ASSERT_EQ(roots.size(), c.count) << c.input << " gave " << cas::print_list(roots);
        const ex ratio = cas::parse(c.ratio);
        GiNaC::exmap values;
        for (const auto& p : parameters(f))
            values[p] = numeric(17, 10);
        const numeric r = number(ratio.subs(values));
        const numeric target = r.power(c.q);
        std::vector<numeric> points;
        for (const auto& root : roots) {
            const numeric v = number(root.subs(values));
            points.push_back(v);
            EXPECT_LT(GiNaC::abs(v.power(c.m) - target), tolerance * GiNaC::abs(target))
                << c.input << " at " << cas::print(root);
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_GT(GiNaC::abs(points[i] - points[j]), tolerance * GiNaC::abs(points[i]))
                    << c.input << ": repeated root";
            }
        }
        // With a positive -b/a the real positive candidate is a root of f itself.
        if (r.is_real() && r.is_positive()) {
            const numeric principal = r.power(numeric(c.q, c.m));
            bool found = false;
            for (const auto& v : points)
                found = found || GiNaC::abs(v - principal) < tolerance * principal;
            EXPECT_TRUE(found) << c.input << ": no root " << principal;
        }
        if (!c.numeric_instances)
            continue;
        // No branch that solves the equation for some values of the symbols is left out:
        // each root of a numeric instance is a candidate there.
        for (const numeric& v :
             {numeric(17, 10), numeric(-17, 10), numeric(3, 10) + numeric(11, 10) * GiNaC::I}) {
            GiNaC::exmap at;
            for (const auto& p : parameters(f))
                at[p] = v;
            for (const auto& found : cas::solve(f.subs(at), x)) {
                const numeric z = number(found);
                bool listed = false;
                for (const auto& root : roots)
                    listed = listed || GiNaC::abs(number(root.subs(at)) - z) <
                                           numeric(1, 1000000) * (1 + GiNaC::abs(z));
                EXPECT_TRUE(listed) << c.input << " at " << v << ": root " << z << " not listed";
            }
        }
    }
}

// A difference of two solutions is plainly nonzero at a sample, or is left to normal(): a zero
// function rounds to far below its largest term there.
TEST(SolveSymbolic, DifferenceNonzeroAtASample) {
    const struct {
        const char* difference;
        bool nonzero;
    } cases[] = {
        {"(1e300*b + a + 1) - (1e300*b + a)", true},
        {"(cos(2*pi/9) + I*sin(2*pi/9) - 1)*a**(1/9)", true},
        {"1e-40*b", true},
        {"(a + 1)**2 - a**2 - 2*a - 1", false},
        {"sin(a)**2 + cos(a)**2 - 1", false},
        {"0", false},
        // A difference far below the 30 digits of its largest terms, seen to more digits;
        // a zero stays below their rounding at every precision.
        {"sqrt(a**2 + 10**60) - sqrt(a**2 + 10**60 - 1)", true},
        {"(10**50*sqrt(a) + 1)**2 - 10**100*a - 2*10**50*sqrt(a) - 1", false},
        // No value at the first point, a = 1.3, where 4**(-10**(5*a)) lies beyond the range.
        {"4**(-10**(5*a))*(b + 1) - 4**(-10**(5*a))*b", true},
        {"4**(-10**(5*a))*(b + 1)**2 - 4**(-10**(5*a))*(b**2 + 2*b + 1)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cas::detail::nonzero_at_sample(cas::parse(c.difference)), c.nonzero)
            << c.difference;
}

// Roots told apart where their value at the sample point is of no help: beyond every number's
// range there (r**(e14x**805)), or a huge constant beside the part that differs. Each root of
// unity stays, none merged with another.
TEST(SolveSymbolic, RootsApartWhereTheSampleCannotTell) {
    struct Case {
        const char* input;
        std::size_t count;
    };
    const Case cases[] = {
        {"x**101 - e41*r**e14001 - e41*r**e14x**805 - 40", 101},
        {"x**7 - r**(s**805) - 1", 7},
        {"-e10 - (401*x + 9876*4e22)**99", 99},
        {"(x - 10**30)**5 - a", 5},
    };
    for (const auto& c : cases) {
        const auto roots = cas::solve(cas::parse(c.input), x);
        EXPECT_EQ(roots.size(), c.count) << c.input << " gave " << cas::print_list(roots);
    }
}

}  // namespace
