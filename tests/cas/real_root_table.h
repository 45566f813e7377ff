#pragma once
// A table row of real roots and its check, shared by the tables of equations whose solutions
// are real numbers: the listed roots in order, each root satisfying the equation as typed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace test_support {

struct RealRootCase {
    const char* input;
    std::vector<double> roots;  // every root, ascending
    const char* printed;        // nullptr: only the values are checked
};

// The real value of a solution; a failure when it has none or an imaginary part above
// `max_imaginary`.
inline double real_value(const GiNaC::ex& e, double max_imaginary) {
    const GiNaC::ex v = e.evalf();
    EXPECT_TRUE(GiNaC::is_a<GiNaC::numeric>(v)) << cas::print(e);
    if (!GiNaC::is_a<GiNaC::numeric>(v))
        return NAN;
    const auto& n = GiNaC::ex_to<GiNaC::numeric>(v);
    EXPECT_LE(std::abs(n.imag().to_double()), max_imaginary) << cas::print(e) << " is not real";
    return n.real().to_double();
}

// solve(c.input) lists exactly c.roots, each one making the input vanish.
inline void expect_real_roots(const RealRootCase& c, double max_imaginary) {
    const GiNaC::symbol& x = cas::x_symbol();
    const GiNaC::ex f = cas::parse(c.input);
    const auto solutions = cas::solve(f, x);
    ASSERT_EQ(solutions.size(), c.roots.size())
        << c.input << " gave " << cas::print_list(solutions);
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        const double r = real_value(solutions[i], max_imaginary);
        EXPECT_NEAR(r, c.roots[i], 1e-12 * std::max(1.0, std::abs(c.roots[i])))
            << c.input << ": root " << i << " of " << cas::print_list(solutions);
        const GiNaC::ex residual = f.subs(x == solutions[i]).evalf();
        ASSERT_TRUE(GiNaC::is_a<GiNaC::numeric>(residual)) << c.input;
        EXPECT_LT(GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(residual)).to_double(), 1e-9)
            << c.input << " at " << cas::print(solutions[i]);
    }
    if (c.printed) {
        EXPECT_EQ(cas::print_list(solutions), c.printed) << c.input;
    }
}

}  // namespace test_support
