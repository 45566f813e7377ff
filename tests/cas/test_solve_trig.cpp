// solve for sums of sin, cos and tan of one argument, and the digits of numeric multiple roots.
//
// The convention of the principal solutions, per form of the equation in u (the argument):
//   sin(u) = t        u = asin(t) and pi - asin(t)            (as for one function alone)
//   cos(u) = t        u = acos(t) and 2*pi - acos(t)          (as for one function alone)
//   a*cos(u) + b*sin(u) + c = 0, both a and b not 0: R*cos(u - phi) = -c with
//                     R = sqrt(a**2 + b**2), phi = atan2(b, a), so u = phi - acos(-c/R) and
//                     u = phi + acos(-c/R), each moved by a multiple of 2*pi into (-pi, pi].
// tan(u) is sin(u)/cos(u); a factor in sin(u) with even powers of cos(u) only (or the other way
// round) becomes one in sin(u) (cos(u)) alone through sin(u)**2 + cos(u)**2 = 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;

const GiNaC::symbol& x = cas::x_symbol();
const double PI = std::acos(-1.0);

struct TrigCase {
    const char* input;
    const char* printed;
    double period;  // of the equation in x; every root of one period is listed once
    double from;    // the period searched for roots: [from, from + period)
};

// Each printed root substitutes to 0, and every sign change of f over one period is a listed
// root, up to a multiple of the period.
void expect_roots_of(const TrigCase& c) {
    const ex f = cas::parse(c.input);
    const auto roots = cas::solve(f, x);
    EXPECT_EQ(cas::print_list(roots), c.printed) << c.input;
    std::vector<double> values;
    for (const auto& r : roots) {
        ASSERT_TRUE(cas::is_real(r)) << c.input << ": " << cas::print(r);
        values.push_back(cas::to_double(r));
        const ex at = f.subs(x == r).evalf();
        ASSERT_TRUE(GiNaC::is_a<GiNaC::numeric>(at)) << c.input << " at " << cas::print(r);
        EXPECT_LT(std::abs(GiNaC::ex_to<GiNaC::numeric>(at).to_double()), 1e-12)
            << c.input << " at " << cas::print(r);
    }
    const cas::NumericFunction function(f, {x});
    const int samples = 20000;
    const auto xs = cas::linspace(c.from, c.from + c.period, samples + 1);
    const auto ys = function.evaluate(xs);
    for (int i = 0; i + 1 < samples; ++i) {
        // A change of sign between finite values close to 0: a root, not a pole of tan.
        if (!(std::isfinite(ys[i]) && std::isfinite(ys[i + 1])) || (ys[i] < 0) == (ys[i + 1] < 0))
            continue;
        if (std::abs(ys[i]) > 0.1 || std::abs(ys[i + 1]) > 0.1)
            continue;
        bool listed = false;
        for (double v : values) {
            const double turns = (xs[i] - v) / c.period;
            const double offset = std::abs(turns - std::round(turns)) * c.period;
            listed = listed || offset <= 2 * (xs[1] - xs[0]);
        }
        EXPECT_TRUE(listed) << c.input << ": the root near " << xs[i] << " is missing";
    }
}

TEST(SolveTrig, LinearCombinationsOfCosAndSin) {
    const TrigCase cases[] = {
        {"cos(x) - sin(x)", "[-3*pi/4, pi/4]", 2 * PI, -PI},
        {"sin(x) + cos(x)", "[-pi/4, 3*pi/4]", 2 * PI, -PI},
        {"sin(x) + cos(x) - 1", "[0, pi/2]", 2 * PI, -PI + 0.1},
        {"sqrt(3)*sin(x) + cos(x)", "[-pi/6, 5*pi/6]", 2 * PI, -PI},
        {"sin(x) - sqrt(3)*cos(x) - 1", "[-5*pi/6, pi/2]", 2 * PI, -PI},
        {"sqrt(3)*cos(x) - sin(x) + 1", "[-5*pi/6, pi/2]", 2 * PI, -PI},
        {"-cos(x) - sin(x)", "[-pi/4, 3*pi/4]", 2 * PI, -PI},
        // A double root where R equals -c: phi alone.
        {"sin(x) - cos(x) + sqrt(2)", "[-pi/4]", 2 * PI, -PI},
        {"3*cos(x) + 4*sin(x) - 5", "[atan(4/3)]", 2 * PI, -PI},
        // Angles that are no multiple of pi/12 stay in closed form.
        {"2*cos(x) + sin(x) - 1", "[atan(1/2) - acos(sqrt(5)/5), pi/2]", 2 * PI, -PI},
        // The argument 2*x: the values of u halved.
        {"sin(2*x) + cos(2*x)", "[-pi/8, 3*pi/8]", PI, -PI / 2},
        {"cos(x/2) - sin(x/2)", "[-3*pi/2, pi/2]", 4 * PI, -2 * PI},
    };
    for (const auto& c : cases)
        expect_roots_of(c);
}

TEST(SolveTrig, TangentAndProductsOfSinAndCos) {
    const TrigCase cases[] = {
        // sin(x)*(cos(x) + 1)/cos(x): sin(x) = 0, and cos(x) = -1 at pi, a triple root.
        {"sin(x) + tan(x)", "[0, pi]", 2 * PI, -PI / 2},
        {"tan(x) - sin(x)", "[0, pi, 2*pi]", 2 * PI, -PI / 2},
        {"2*sin(x)*cos(x) - cos(x)", "[pi/6, pi/2, 5*pi/6, 3*pi/2]", 2 * PI, -PI / 2 + 0.1},
        {"sin(x)**2 - cos(x) - 1", "[pi/2, pi, 3*pi/2]", 2 * PI, -PI / 4},
        {"cos(x)**2 - sin(x) - 1", "[-pi/2, 0, pi, 3*pi/2]", 2 * PI, -PI},
        {"tan(x)*cos(x) - 1/2", "[pi/6, 5*pi/6]", 2 * PI, -PI / 2 + 0.1},
    };
    for (const auto& c : cases)
        expect_roots_of(c);
}

// Sums these forms do not cover, and polynomials in sin and cos of high degree, are still solved
// by the numeric search: real roots only.
TEST(SolveTrig, OtherSumsFallBackToTheSearch) {
    for (const char* input : {"sin(x) + cos(2*x)", "sin(x)*cos(x) - 1/4 + x/100",
                              "tan(x)**50 + sin(x)", "sin(x)**200 + cos(x)"}) {
        const ex f = cas::parse(input);
        const auto roots = cas::solve(f, x);
        EXPECT_FALSE(roots.empty()) << input;
        for (const auto& r : roots) {
            ASSERT_TRUE(cas::is_real(r)) << input << ": " << cas::print(r);
            EXPECT_LT(std::abs(cas::to_double(f.subs(x == r).evalf())), 1e-9)
                << input << " at " << cas::print(r);
        }
    }
}

// The digits after the decimal point of a printed real number.
int decimals(const std::string& printed) {
    const auto dot = printed.find('.');
    return dot == std::string::npos ? 0 : static_cast<int>(printed.size() - dot - 1);
}

// A numeric multiple root is known to about the square (cube) root of double precision only;
// each digit printed is right, so the printed number is the true root rounded.
TEST(SolveTrig, MultipleNumericRootsShowOnlyCertainDigits) {
    const struct {
        const char* input;
        double root;
        int at_least;  // decimals that a double or triple root still determines
    } cases[] = {
        {"x**2 - 2*x*cos(x) + cos(x)**2", 0.7390851332151607, 6},
        {"exp(x - 1/3) - x - 2/3", 1.0 / 3.0, 6},
        {"sin(x)**2 - x*sin(x) + x**2/4", 1.895494267033981, 6},
        {"sin(x) + tan(x) + (x - pi)**4", PI, 4},
    };
    for (const auto& c : cases) {
        const auto roots = cas::solve(cas::parse(c.input), x);
        bool seen = false;
        for (const auto& r : roots) {
            const double v = cas::to_double(r);
            if (std::abs(v - c.root) > 1e-3)
                continue;
            seen = true;
            const std::string printed = cas::print(r);
            const int k = decimals(printed);
            EXPECT_GE(k, c.at_least) << c.input << " printed " << printed;
            EXPECT_LE(std::abs(std::strtod(printed.c_str(), nullptr) - c.root),
                      0.5 * std::pow(10.0, -k) * (1 + 1e-9))
                << c.input << " printed " << printed;
        }
        EXPECT_TRUE(seen) << c.input << " gave " << cas::print_list(roots);
    }
}

}  // namespace
