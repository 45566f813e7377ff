// simplify: the table of rewritings, the input unchanged when nothing is simpler, and the value
// kept at sample points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cas/algebra.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;

// GiNaC compares symbols by identity, not by name, so this must be the very symbol the parser uses
// for x. With another one, subs would leave x in place and the numeric check below would fail.
const GiNaC::symbol& x = cas::x_symbol();

struct SimplifyCase {
    const char* input;
    const char* simplified;  // nullptr: unchanged
};

class SimplifyTable : public testing::TestWithParam<SimplifyCase> {};

TEST_P(SimplifyTable, SmallestFormOrTheInputItself) {
    const auto& c = GetParam();
    ex input = cas::parse(c.input);
    ex result = cas::simplify(input);
    if (c.simplified == nullptr) {
        // is_equal compares structure, not value: (x - 2)*(x - 3) returned in expanded form fails
        // here, though both are equal as functions.
        EXPECT_TRUE(result.is_equal(input)) << c.input << " became " << cas::print(result);
    } else {
        EXPECT_TRUE(result.is_equal(cas::parse(c.simplified)))
            << c.input << " became " << cas::print(result);
    }
    // The value is kept.
    for (double v : {0.3, 1.7, 2.9}) {
        // The points avoid 0 and 1, where 1/x and (x**2 - 1)/(x - 1) have no value.
        ex a = input.subs(x == v).evalf();
        ex b = result.subs(x == v).evalf();
        // ex_to casts without checking, so a non-numeric value has to end the test here.
        ASSERT_TRUE(GiNaC::is_a<GiNaC::numeric>(a) && GiNaC::is_a<GiNaC::numeric>(b));
        double da = GiNaC::ex_to<GiNaC::numeric>(a).to_double();
        double db = GiNaC::ex_to<GiNaC::numeric>(b).to_double();
        // The tolerance is absolute up to 1 and relative above: 4*x at 2.9 is 11.6, which allows
        // 1.16e-11.
        EXPECT_NEAR(da, db, 1e-12 * std::max(1.0, std::abs(da))) << c.input;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimplifyTable,
    testing::Values(
        SimplifyCase{"x**2 - 5*x + 6", nullptr}, SimplifyCase{"x**2 + 1", nullptr},
        SimplifyCase{"x**3 - 6*x**2 + 11*x - 6", nullptr}, SimplifyCase{"sin(x) + x", nullptr},
        SimplifyCase{"(x - 2)*(x - 3)", nullptr}, SimplifyCase{"(x - 1)*(x + 2)", nullptr},
        SimplifyCase{"(x - 1)*(x + 1)", nullptr}, SimplifyCase{"(x + 1)**2 - (x - 1)**2", "4*x"},
        SimplifyCase{"x - x", "0"}, SimplifyCase{"sin(x)**2 + cos(x)**2", "1"},
        SimplifyCase{"sin(x)**2 + cos(x)**2 + x", "x + 1"},
        SimplifyCase{"2*cos(x)**2 + 2*sin(x)**2", "2"}, SimplifyCase{"sqrt(8)", "2*sqrt(2)"},
        SimplifyCase{"sqrt(12)*x", "2*sqrt(3)*x"}, SimplifyCase{"exp(x)*exp(2*x)", "exp(3*x)"},
        SimplifyCase{"exp(log(x + 1))", "x + 1"}, SimplifyCase{"(x**2 - 1)/(x - 1)", "x + 1"},
        SimplifyCase{"1/x + 1/x", "2/x"}, SimplifyCase{"x*(x + 1) - x**2", "x"},
        SimplifyCase{"sin(x)/cos(x)", "tan(x)"},
        SimplifyCase{"2*sin(x)/cos(x) + 1", "2*tan(x) + 1"}));

TEST(Simplify, HugePowersAreLeftAlone) {
    // Multiplied out, this has 100001 terms. Values aren't compared, since even 1.3**100000
    // overflows a double.
    ex input = cas::parse("(x + 1)**100000");
    EXPECT_TRUE(cas::simplify(input).is_equal(input));
}

// A power of a sum beside the reciprocal power of the negated sum cancels, also where the sum
// has floats and GiNaC keeps the two apart: normal() took 21 s to find the common divisor of
// the two in 25 variables, when the signs came out so from the order of the terms.
TEST(Simplify, PowersOfASumAndItsNegationCancel) {
    const ex a = cas::symbol_named("a");
    const ex b = cas::symbol_named("b");
    const ex c = cas::symbol_named("c");
    const ex y = cas::symbol_named("y");
    const ex sum = GiNaC::numeric("1.5") * a * b + GiNaC::numeric("2.5") * c;
    const ex kept =
        GiNaC::mul(GiNaC::exvector{GiNaC::power(-sum, 2).hold(), GiNaC::power(sum, -2).hold(), y});
    // GiNaC keeps the two powers apart, as the order of the terms gave them.
    ASSERT_EQ(kept.nops(), 3u) << kept;
    EXPECT_EQ(cas::print(cas::normal_keeping_towers(x + kept)), "x + y");
    const ex odd =
        GiNaC::mul(GiNaC::exvector{GiNaC::power(-sum, 3).hold(), GiNaC::power(sum, -3).hold(), y});
    EXPECT_EQ(cas::print(cas::normal_keeping_towers(x + odd)), "x - y");
}

// Every part is counted, though GiNaC builds the operands of a sum anew each time they are
// handed out, its terms being numbers times products: the sum's count is 1 and its terms'
// counts, terms of sizes that differ.
// Counted by the address of such operands, freed and taken again by the next, it came to
// 40,001 of its 45,001.
TEST(NormalKeepingTowers, PartsAreCountedAsOftenAsTheyAreMet) {
    GiNaC::exvector terms;
    double counted_alone = 1;
    for (int k = 0; k < 2000; ++k) {
        ex term = (k + 2) * cas::symbol_named("a" + std::to_string(k));
        for (int j = 0; j < k % 40; ++j)
            term *= cas::symbol_named("b" + std::to_string(j));
        terms.push_back(term);
        counted_alone += cas::unrolled_parts(term);
    }
    const ex sum = GiNaC::add(terms);
    EXPECT_EQ(cas::unrolled_parts(sum), counted_alone);
    EXPECT_GT(counted_alone, 2000 * 20.0);
}

// An expression whose parts are met far more often than they are stored is brought over one
// denominator with its functions kept whole, and stays the same quotient; a small one has the
// insides of its functions brought over one denominator too.
TEST(NormalKeepingTowers, PartsMetManyTimesKeepTheirFunctionsWhole) {
    ex shared = x;
    for (int level = 0; level < 15; ++level)
        shared = GiNaC::sin(shared) + x * shared;  // 2**15 paths through 15 stored levels
    const ex e = 1 / (x + 1) + shared / x;
    const ex fraction = cas::numer_denom_keeping_towers(e);
    ASSERT_EQ(fraction.nops(), 2u);
    const GiNaC::exmap at{{x, GiNaC::numeric(3, 7)}};
    const ex back = (fraction.op(0) / fraction.op(1) - e).subs(at).evalf();
    ASSERT_TRUE(GiNaC::is_a<GiNaC::numeric>(back)) << back;
    EXPECT_LT(GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(back)).to_double(), 1e-9);
    const ex normal = cas::normal_keeping_towers(e);
    const ex again = (normal - e).subs(at).evalf();
    ASSERT_TRUE(GiNaC::is_a<GiNaC::numeric>(again)) << again;
    EXPECT_LT(GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(again)).to_double(), 1e-9);
    EXPECT_EQ(cas::print(cas::normal_keeping_towers(cas::parse("sin((x**2 - 1)/(x - 1))"))),
              "sin(x + 1)");
}

}  // namespace
