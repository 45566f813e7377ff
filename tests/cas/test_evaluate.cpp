// Numeric evaluation at 15 significant digits: printed results, values against the C++ library
// and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "cas/error.h"
#include "cas/evaluate.h"
#include "cas/parser.h"
#include "cas/printer.h"

namespace {

// A row pairs the text to parse with the exact text expected back. The comparison is of strings,
// so a wrong last digit, a missing ".0" or a reordered term fails as surely as a wrong value.
struct EvaluateCase {
    const char* input;
    const char* printed;
};

class Evaluate : public testing::TestWithParam<EvaluateCase> {};

// Parser, evaluator and printer run in one chain, so a failing row may come from any of the three;
// the input is streamed to tell which row it was.
TEST_P(Evaluate, PrintsTheValue) {
    EXPECT_EQ(cas::print(cas::evaluate(cas::parse(GetParam().input))), GetParam().printed)
        << GetParam().input;
}

// Trailing zeros are dropped after rounding: sqrt(2) is 1.41421356237310 at 15 digits and prints
// as 1.4142135623731. Coefficients turn into decimals while the exponent in x**2 stays an integer.
INSTANTIATE_TEST_SUITE_P(
    Values, Evaluate,
    testing::Values(
        EvaluateCase{"2**3+1", "9.0"}, EvaluateCase{"sin(pi/6)", "0.5"},
        EvaluateCase{"x + pi", "x + 3.14159265358979"}, EvaluateCase{"sqrt(2)", "1.4142135623731"},
        EvaluateCase{"2+3*4", "14.0"}, EvaluateCase{"1/3", "0.333333333333333"},
        EvaluateCase{"2/3", "0.666666666666667"}, EvaluateCase{"E", "2.71828182845905"},
        EvaluateCase{"2*x", "2.0*x"}, EvaluateCase{"x**2 + 1/4", "x**2 + 0.25"},
        EvaluateCase{"sin(x) + cos(0)", "sin(x) + 1.0"},
        EvaluateCase{"log(-1)", "3.14159265358979*I"},
        EvaluateCase{"sqrt(-2)", "1.4142135623731*I"}, EvaluateCase{"1 + 2*I", "1.0 + 2.0*I"},
        EvaluateCase{"exp(1000)", "1.97007111401705e+434"}, EvaluateCase{"10**20", "1.0e+20"},
        EvaluateCase{"1e-30 + 0", "1.0e-30"}, EvaluateCase{"0.1 + 0.2", "0.3"},
        EvaluateCase{"sin(1)**2 + cos(1)**2", "1.0"}, EvaluateCase{"atan(1)*4 - pi", "0.0"},
        // A complex part at the rounding of the other is a zero part: these came out as
        // -2.5e-20 + 1.0*I and -1.0 - 5.0e-20*I.
        EvaluateCase{"(-1.0)**0.5", "1.0*I"}, EvaluateCase{"exp(I*pi*1.0)", "-1.0"},
        EvaluateCase{"(-2.0)**1.5", "-2.82842712474619*I"},
        EvaluateCase{"(-1.0)**0.25", "0.707106781186548 + 0.707106781186548*I"},
        // 0.89591434491194949878...: the double nearest to it prints as 0.89591434491195.
        EvaluateCase{"3**(1/200)*sin(35*pi/100)", "0.895914344911949"},
        EvaluateCase{"-3**(1/200)*sin(35*pi/100)*I", "-0.895914344911949*I"},
        EvaluateCase{"9.9999999999999996", "10.0"}));

TEST(EvaluateValues, MatchTheCLibraryToFifteenDigits) {
    struct Case {
        const char* input;
        double expected;
    };
    // Must equal the 0.7 spelled out in the inputs below, or the two sides compute different
    // things.
    const double t = 0.7;
    for (const Case& c :
         {Case{"sin(0.7)", std::sin(t)}, Case{"cos(0.7)", std::cos(t)},
          Case{"tan(0.7)", std::tan(t)}, Case{"asin(0.7)", std::asin(t)},
          Case{"acos(0.7)", std::acos(t)}, Case{"atan(0.7)", std::atan(t)},
          Case{"sinh(0.7)", std::sinh(t)}, Case{"cosh(0.7)", std::cosh(t)},
          Case{"tanh(0.7)", std::tanh(t)}, Case{"exp(0.7)", std::exp(t)},
          Case{"log(0.7)", std::log(t)}, Case{"sqrt(0.7)", std::sqrt(t)}, Case{"abs(-0.7)", t},
          Case{"2**0.5", std::sqrt(2.0)}, Case{"exp(2)/7", std::exp(2.0) / 7}}) {
        const GiNaC::ex v = cas::evaluate(cas::parse(c.input));
        // ex_to does not check the type it casts to, so a result left symbolic has to stop the
        // test here.
        ASSERT_TRUE(GiNaC::is_a<GiNaC::numeric>(v)) << c.input;
        // Rounding to 15 digits moves a value by at most half a unit of the last digit: near 1.0
        // that is 0.5 * 1e-14 = 5e-15, the worst relative case. The bound scales with the expected
        // value, whose sign abs removes for log(0.7).
        EXPECT_NEAR(GiNaC::ex_to<GiNaC::numeric>(v).to_double(), c.expected,
                    5e-15 * std::abs(c.expected))
            << c.input;
    }
}

TEST(EvaluateValues, ResultIsRoundedToFifteenDigits) {
    // Rounded, the value is exactly what the printed text reads back as.
    const GiNaC::ex v = cas::evaluate(cas::parse("pi"));
    // is_equal allows no tolerance, so digits kept beyond the printed ones would show up here.
    EXPECT_TRUE(v.is_equal(cas::parse(cas::print(v))));
    // 3.14159265358979 lies about 3e-15 below M_PI: far enough to be another double, yet within
    // the 1e-14 allowed next.
    EXPECT_NE(GiNaC::ex_to<GiNaC::numeric>(v).to_double(), M_PI);
    EXPECT_NEAR(GiNaC::ex_to<GiNaC::numeric>(v).to_double(), M_PI, 1e-14);
}

TEST(EvaluateFailures, OverflowIsAPlainSentence) {
    // cosh is even, so a large negative argument overflows too.
    for (const char* input : {"exp(10**100)", "cosh(-10**20)"}) {
        try {
            cas::evaluate(cas::parse(input));
            FAIL() << input;
        } catch (const cas::CasError& e) {
            EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << input;
        }
    }
}

}  // namespace
