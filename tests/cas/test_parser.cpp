// The parser: valid forms against expressions built directly with GiNaC, every kind of syntax
// error with the key part of its message, and the limits.
#include <gtest/gtest.h>

#include <string>

#include "cas/error.h"
#include "cas/limits.h"
#include "cas/parser.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;

// Feeds text to cas::parse and checks for one of two outcomes: an expression equal to one built
// directly with GiNaC, or a CasError whose message holds a given phrase. The symbols below come
// from the same cas functions that the parser is held to, since GiNaC compares symbols by identity
// and a separately made symbol named a would not match. Limit tests mostly work in pairs, with one
// input at or within the limit that must parse and one beyond it that must be refused.
const ex x = cas::x_symbol();
const ex y = cas::y_symbol();
const ex a = cas::symbol_named("a");

struct ValidCase {
    const char* text;
    ex expected;
};

class ParseValid : public testing::TestWithParam<ValidCase> {};

TEST_P(ParseValid, GivesTheExpectedExpression) {
    const ValidCase& c = GetParam();
    const ex parsed = cas::parse(c.text);
    // is_equal compares structure after GiNaC's automatic simplification, not mathematical value:
    // x*(x + 1) would not match x**2 + x. An expected value must therefore be written in the form
    // that the parser builds.
    EXPECT_TRUE(parsed.is_equal(c.expected)) << c.text << " parsed as " << parsed;
}

// The cases fix precedence and grouping. Powers group from the right, so 2**3**2 is 2**9 = 512
// while (2**3)**2 is 64; division groups from the left, so x/y/2 is (x/y)/2. A leading minus binds
// more loosely than a power, so -2**2 is -4, yet a sign may stand directly in an exponent, as in
// 2**-1.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseValid,
    testing::Values(ValidCase{"2", 2}, ValidCase{"  42  ", 42}, ValidCase{"2+3*4", 14},
                    ValidCase{"(2+3)*4", 20}, ValidCase{"2**3+1", 9}, ValidCase{"2^3", 8},
                    ValidCase{"2**3**2", 512}, ValidCase{"2^3^2", 512}, ValidCase{"(2**3)**2", 64},
                    ValidCase{"-x**2", -GiNaC::pow(x, 2)}, ValidCase{"(-x)**2", GiNaC::pow(x, 2)},
                    ValidCase{"2**-1", numeric(1, 2)}, ValidCase{"-2**2", -4},
                    ValidCase{"x**-y", GiNaC::pow(x, -y)}, ValidCase{"--x", x}, ValidCase{"+x", x},
                    ValidCase{"x - y - 1", x - y - 1}, ValidCase{"x/y/2", x / y / 2},
                    ValidCase{"1/2", numeric(1, 2)}, ValidCase{"6/4", numeric(3, 2)},
                    ValidCase{"x**2 - 5*x + 6", GiNaC::pow(x, 2) - 5 * x + 6},
                    ValidCase{"a*x", a* x}, ValidCase{"sin(x)", GiNaC::sin(x)},
                    ValidCase{"cos(x)*sin(y)", GiNaC::cos(x) * GiNaC::sin(y)},
                    ValidCase{"tan(x)", GiNaC::tan(x)}, ValidCase{"asin(x)", GiNaC::asin(x)},
                    ValidCase{"acos(x)", GiNaC::acos(x)}, ValidCase{"atan(x)", GiNaC::atan(x)},
                    ValidCase{"sinh(x)", GiNaC::sinh(x)}, ValidCase{"cosh(x)", GiNaC::cosh(x)},
                    ValidCase{"tanh(x)", GiNaC::tanh(x)}, ValidCase{"exp(x)", GiNaC::exp(x)},
                    ValidCase{"log(x)", GiNaC::log(x)}, ValidCase{"sqrt(x)", GiNaC::sqrt(x)},
                    ValidCase{"abs(x)", GiNaC::abs(x)}, ValidCase{"sin((x))", GiNaC::sin(x)},
                    ValidCase{"sin(pi/6)", numeric(1, 2)}, ValidCase{"pi", GiNaC::Pi},
                    ValidCase{"E", GiNaC::exp(ex(1))}, ValidCase{"I*I", -1},
                    ValidCase{"1+2*I", 1 + 2 * GiNaC::I}, ValidCase{"sqrt(-4)", 2 * GiNaC::I},
                    ValidCase{"x+y", x + y}, ValidCase{"2*x*y", 2 * x* y},
                    ValidCase{"x**(1/3)", GiNaC::pow(x, numeric(1, 3))},
                    ValidCase{"sqrt(sqrt(16))", 2}, ValidCase{"\tx\n", x}));

TEST(Parse, NumbersWithPointOrExponentAreFloatsAndIntegersStayExact) {
    struct Case {
        const char* text;
        bool is_float;
        double value;
    };
    // The notation decides exactness, not the value: "2." is a float although it is whole. The
    // 20-digit integer is beyond a signed 64-bit integer and must still be exact.
    for (const Case& c :
         {Case{"2", false, 2}, Case{"0.5", true, 0.5}, Case{"1e-3", true, 1e-3},
          Case{"2.", true, 2}, Case{".25", true, 0.25}, Case{"1E3", true, 1000},
          Case{"2.5e+2", true, 250}, Case{"12345678901234567890", false, 1.2345678901234567e19}}) {
        const ex e = cas::parse(c.text);
        // ex_to casts without checking the type, so the test has to stop here if the result is not
        // a number.
        ASSERT_TRUE(GiNaC::is_a<numeric>(e)) << c.text;
        const numeric& n = GiNaC::ex_to<numeric>(e);
        // In GiNaC a float is never rational, even when its value is whole, so this tells 2.0 from
        // 2.
        EXPECT_EQ(!n.is_rational(), c.is_float) << c.text;
        EXPECT_DOUBLE_EQ(n.to_double(), c.value) << c.text;
    }
}

// Dividing by a sum with floats and fractions among its terms takes the denominators out, as a
// power of it does: GiNaC does so only when a fraction's term comes first in its order, which
// changes from run to run.
TEST(Parse, DivisorWithFloatsAndFractionsHasItsDenominatorsOut) {
    // For example, (2.5*y + x/3)**(-2) can become 9*(7.5*y + x)**(-2): the 3 leaves the sum and
    // the exact coefficients that remain are integers.
    for (const char* text : {"z/(1000.0*x + 3/5*y)", "1/(0.5*x - y/7)", "(2.5*y + x/3)**(-2)"}) {
        const ex e = cas::parse(text);
        bool divisor_found = false;
        // A product is walked factor by factor; anything else is wrapped in a list of one, so a
        // bare power goes through the same loop.
        for (const ex& f : GiNaC::is_a<GiNaC::mul>(e) ? e : GiNaC::lst{e}) {
            if (!GiNaC::is_a<GiNaC::power>(f))
                continue;
            // Records that a power was seen. Without it, a result holding no power would skip the
            // checks below and pass.
            divisor_found = true;
            ASSERT_TRUE(GiNaC::is_a<GiNaC::add>(f.op(0))) << text;
            for (const ex& term : f.op(0)) {
                // GiNaC hands out a product's numeric coefficient as its last operand. A term with
                // coefficient 1 has none, so c is then a symbol and the numeric test passes over
                // it.
                const ex c = GiNaC::is_a<GiNaC::mul>(term) ? term.op(term.nops() - 1) : term;
                // Floats are not rational and are left alone; only exact coefficients have to be
                // integers.
                if (GiNaC::is_a<numeric>(c) && GiNaC::ex_to<numeric>(c).is_rational()) {
                    EXPECT_TRUE(GiNaC::ex_to<numeric>(c).is_integer()) << text << ": " << f;
                }
            }
        }
        EXPECT_TRUE(divisor_found) << text;
    }
}

TEST(Parse, TheSameNameGivesTheSameSymbolInEveryCall) {
    const ex first = cas::parse("alpha + 1");
    const ex second = cas::parse("alpha*2");
    // With one shared alpha this is 2*alpha - 2*alpha and cancels to zero. Two symbols with the
    // same name would leave a difference.
    EXPECT_TRUE((second - 2 * (first - 1)).is_zero());
    EXPECT_TRUE(cas::parse("x").is_equal(cas::x_symbol()));
    EXPECT_TRUE(cas::parse("y").is_equal(cas::y_symbol()));
    // "e" is a free symbol; only "E" is the constant
    EXPECT_TRUE(cas::parse("e").is_equal(cas::symbol_named("e")));
}

struct ErrorCase {
    const char* text;
    // Matched as a substring, so a case can pin the whole sentence or just the part that matters.
    const char* message_part;
};

class ParseError : public testing::TestWithParam<ErrorCase> {};

TEST_P(ParseError, FailsWithAPlainSentence) {
    const ErrorCase& c = GetParam();
    try {
        const ex e = cas::parse(c.text);
        FAIL() << c.text << " parsed as " << e;
    } catch (const cas::CasError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(c.message_part), std::string::npos)
            << c.text << " gave: " << message;
        // Never a library's own text
        EXPECT_EQ(message.find("::"), std::string::npos) << message;
        // GiNaC's own text for a zero divisor, "power::eval(): division by zero", contains the
        // expected phrase too, so the substring check alone would let it through.
        EXPECT_EQ(message.find("eval"), std::string::npos) << message;
    }
}

// Positions start at 1 and count characters, blanks included: the '=' of "x**2 = 4" is at 6, and
// the sign in "x€" at 2 although it takes three bytes. Trailing blanks are left out of the quoted
// input. A name before a parenthesis is read as a call, so "x(2)" is an unknown function and not a
// product. "x/(x-x)" shows that a divisor which only simplifies to zero is caught as well.
INSTANTIATE_TEST_SUITE_P(
    Errors, ParseError,
    testing::Values(
        ErrorCase{"", "enter an expression"}, ErrorCase{"   ", "enter an expression"},
        ErrorCase{"2+", "unexpected end of input after '2+'"},
        ErrorCase{"2+  ", "unexpected end of input after '2+'"},
        ErrorCase{"x**2=4", "unexpected '=' at position 5: enter an expression, not an equation"},
        ErrorCase{"x**2 = 4", "unexpected '=' at position 6"},
        ErrorCase{"foo(x)", "unknown function 'foo'"}, ErrorCase{"x(2)", "unknown function 'x'"},
        ErrorCase{"sin x", "'sin' at position 1 needs its argument in parentheses"},
        ErrorCase{"2*sqrt", "'sqrt' at position 3 needs its argument in parentheses"},
        ErrorCase{"2x", "write 2*x"}, ErrorCase{"x y", "write x*y"},
        ErrorCase{"(x+1)(x-1)", "unexpected '(' at position 6"},
        ErrorCase{"(x", "missing ')': the '(' at position 1 is not closed"},
        ErrorCase{"sin(x", "missing ')'"}, ErrorCase{"x)", "unexpected ')' at position 2"},
        ErrorCase{"x**", "unexpected end of input after 'x**'"},
        ErrorCase{"*x", "unexpected '*' at position 1: expected a number, a name or '('"},
        ErrorCase{"2 $ 3", "unexpected character '$' at position 3"},
        ErrorCase{"x€", "unexpected character '€' at position 2"},
        ErrorCase{"∑x + 1", "unexpected character '∑' at position 1"},
        ErrorCase{"sin(x, y)", "unexpected ',' at position 6"},
        ErrorCase{"sin()", "unexpected ')' at position 5"}, ErrorCase{"1/0", "division by zero"},
        ErrorCase{"x/(x-x)", "division by zero"}, ErrorCase{"1/0.0", "division by zero"},
        ErrorCase{"0**-1", "division by zero"}, ErrorCase{"0**0", "0**0 is undefined"},
        ErrorCase{"log(0)", "log(0) is undefined"},
        ErrorCase{"tan(pi/2)", "tan(pi/2) is undefined"}));

TEST(ParseLimits, InputLength) {
    std::string longest = "x";
    // Each step adds two characters, so the loop ends at the limit or one short of it, whichever
    // parity the limit has. One more "+1" then exceeds it.
    while (longest.size() + 2 <= cas::MAX_INPUT_LENGTH)
        longest += "+1";
    ASSERT_LE(longest.size(), cas::MAX_INPUT_LENGTH);
    EXPECT_NO_THROW(cas::parse(longest));
    const std::string too_long = longest + "+1";
    ASSERT_GT(too_long.size(), cas::MAX_INPUT_LENGTH);
    EXPECT_THROW(cas::parse(too_long), cas::CasError);
    // Characters count, not bytes: 5000 two-byte signs and blanks are within the limit and fail
    // for their content, not their length.
    std::string wide;
    // Makes 8000 characters in 12,000 bytes, since é takes two bytes in UTF-8. This tells the two
    // ways of counting apart only while MAX_INPUT_LENGTH is at least 8000 and below 12,000.
    for (int i = 0; i < 4000; ++i)
        wide += "é ";
    try {
        cas::parse(wide);
        FAIL();
    } catch (const cas::CasError& e) {
        EXPECT_NE(std::string(e.what()).find("unexpected character"), std::string::npos);
    }
}

// Repeats open and close the same number of times around inner. An empty close suits forms that
// nest without brackets: "x**" at two levels gives x**x**x.
std::string nested(const std::string& open, const std::string& inner, const std::string& close,
                   int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < levels; ++i)
        s += close;
    return s;
}

TEST(ParseLimits, NestingDepth) {
    const int limit = cas::MAX_NESTING_DEPTH;
    struct Case {
        std::string open, close;
    };
    // Four ways to go deeper: a bracket, a call, a chain of powers grouping from the right, and a
    // signed bracket. "-(" must use up one level per repetition and not two, or the input at the
    // limit would be refused.
    for (const Case& c : {Case{"(", ")"}, Case{"sin(", ")"}, Case{"x**", ""}, Case{"-(", ")"}}) {
        EXPECT_NO_THROW(cas::parse(nested(c.open, "x", c.close, limit))) << c.open;
        try {
            // One level more than the accepted input, so the pair pins the limit exactly.
            cas::parse(nested(c.open, "x", c.close, limit + 1));
            FAIL() << c.open;
        } catch (const cas::CasError& e) {
            EXPECT_NE(std::string(e.what()).find("nested too deeply"), std::string::npos);
        }
    }
    // Far beyond the limit: refused without exhausting the stack.
    EXPECT_THROW(cas::parse(nested("(", "x", ")", 4000)), cas::CasError);
    // Signs do not nest: a long run of them is fine.
    EXPECT_TRUE(cas::parse(std::string(4000, '-') + "x").is_equal(x));
}

TEST(ParseLimits, EnormousExactPowersAreRefused) {
    // 2**400000 would have 120,412 digits. (10**99999)**2 starts from a base of exactly 100,000
    // digits, but its square has 199,999. (1/2)**400000 grows in its denominator, (1+I)**1000000
    // in a complex number, and the exponent of 7**(10**400) does not even fit a double.
    for (const char* text : {"10**10**10", "2**(10**9)", "2**400000", "(1/2)**400000",
                             "(1+I)**1000000", "(10**99999)**2", "7**(10**400)", "9**9**9"}) {
        try {
            cas::parse(text);
            FAIL() << text;
        } catch (const cas::CasError& e) {
            EXPECT_NE(std::string(e.what()).find("100,000 digits"), std::string::npos) << text;
        }
    }
}

TEST(ParseLimits, DecimalExponentsOfNumbers) {
    // The first exponent is one past the largest accepted below; the last does not fit 64 bits, so
    // reading it into a machine integer would overflow.
    for (const char* text : {"1e100001", "1e-999999999", "2.5E+99999999999999999999"}) {
        try {
            cas::parse(text);
            FAIL() << text;
        } catch (const cas::CasError& e) {
            EXPECT_NE(std::string(e.what()).find("out of range"), std::string::npos) << text;
        }
    }
    EXPECT_NO_THROW(cas::parse("1e100000"));
    // Leading zeros do not count: the exponent is 300, however many digits it is written with.
    EXPECT_NO_THROW(cas::parse("1.5e-00000000000000000000300"));
}

TEST(ParseLimits, ProductsOfLargePowersAreRefused) {
    // Each power alone is within the limit: 2**300000 has 90,309 digits and 3**200000 has 95,425,
    // but their product has 185,734. In the quotient nothing cancels, and it must be refused
    // although numerator and denominator each stay below 100,000. The last case hides the first
    // number as the coefficient of a symbolic product.
    for (const char* text : {"7**110000*7**110000", "2**300000*3**200000", "2**300000/3**200000",
                             "(2**300000*x)*3**200000"}) {
        try {
            cas::parse(text);
            FAIL() << text;
        } catch (const cas::CasError& e) {
            EXPECT_NE(std::string(e.what()).find("100,000 digits"), std::string::npos) << text;
        }
    }
    // 45,155 and 38,170 digits multiply to 83,325, so a product of large powers that fits is still
    // computed.
    EXPECT_NO_THROW(cas::parse("2**150000*3**80000"));
}

TEST(ParseLimits, PowersWithinTheLimitAreComputed) {
    EXPECT_TRUE(cas::parse("2**10").is_equal(1024));
    // 2**300000 has 90,309 digits
    const ex big = cas::parse("2**300000");
    ASSERT_TRUE(GiNaC::is_a<numeric>(big));
    // int_length counts bits, not digits: 2**300000 is a one followed by 300,000 zero bits.
    EXPECT_EQ(GiNaC::ex_to<numeric>(big).int_length(), 300001);
    // Results that stay small whatever the exponent
    EXPECT_TRUE(cas::parse("1**(10**100)").is_equal(1));
    // The exponent is odd, so the result is -1; it is also far too large for a machine integer, so
    // its parity must come from the exact number.
    EXPECT_TRUE(cas::parse("(-1)**(10**100+1)").is_equal(-1));
    EXPECT_TRUE(cas::parse("I**(10**100)").is_equal(1));
    // Symbolic and float powers are no exact numbers to guard
    EXPECT_NO_THROW(cas::parse("x**(10**9)"));
    // A float keeps a fixed precision whatever its size, so a huge exponent does not add digits as
    // it does for the exact 2.
    EXPECT_NO_THROW(cas::parse("2.0**(10**9)"));
}

}  // namespace
