/*
 * Checks the two directions between doubles and text: float_text prints the shortest digits that
 * read back as the same value, and parse_float reads what a user may type or gives an empty
 * optional. Fixed tables pin the exact output and the accepted and refused spellings, while a
 * random sweep covers the printing of values no table would list. The sweep reads back with
 * strtod, so a fault in parse_float cannot hide one in float_text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "plots/float_text.h"

namespace {

struct Printed {
    double value;
    const char* text;
};

class FloatTextTable : public testing::TestWithParam<Printed> {};

TEST_P(FloatTextTable, PrintsTheShortestRoundTripForm) {
    EXPECT_EQ(plots::float_text(GetParam().value), GetParam().text);
}

// The edges matter here: 9999999999999998.0 is the last double below 1e16 and prints in full,
// while 1e16 switches to an exponent, and 0.0001 stays plain where 1e-05 does not. The exponent
// has a sign and at least two digits. 0.1 * 0.1 is not the double nearest 0.01, so it needs 17
// significant digits.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatTextTable,
    testing::Values(
        Printed{1.0, "1.0"}, Printed{-1.0, "-1.0"}, Printed{2.5, "2.5"},
        Printed{0.1 * 0.1, "0.010000000000000002"}, Printed{9.0, "9.0"}, Printed{0.0, "0.0"},
        Printed{-0.0, "-0.0"}, Printed{100.0, "100.0"}, Printed{0.3, "0.3"},
        Printed{1.0 / 3.0, "0.3333333333333333"}, Printed{12345.678, "12345.678"},
        Printed{1e15, "1000000000000000.0"}, Printed{9007199254740992.0, "9007199254740992.0"},
        Printed{9999999999999998.0, "9999999999999998.0"}, Printed{1e16, "1e+16"},
        Printed{-2.5e16, "-2.5e+16"}, Printed{123456789012345678.0, "1.2345678901234568e+17"},
        Printed{1e100, "1e+100"}, Printed{1.7976931348623157e308, "1.7976931348623157e+308"},
        Printed{0.0001, "0.0001"}, Printed{0.00012, "0.00012"}, Printed{1e-05, "1e-05"},
        Printed{1.5e-05, "1.5e-05"}, Printed{-9.87e-7, "-9.87e-07"}, Printed{5e-324, "5e-324"},
        Printed{std::numeric_limits<double>::infinity(), "inf"},
        Printed{-std::numeric_limits<double>::infinity(), "-inf"},
        Printed{std::numeric_limits<double>::quiet_NaN(), "nan"}));

// Any finite double: the text reads back as the same value, carries a point or an exponent, and
// takes an exponent exactly outside 1e-4 <= |v| < 1e16.
TEST(FloatText, RoundTripsRandomDoubles) {
    // The fixed seed gives the same doubles in each run, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    int checked = 0;
    while (checked < 20000) {
        // Random bits, unlike a random number from an interval, spread over all exponents,
        // subnormals and both signs. Patterns for infinity and NaN are skipped before the count
        // goes up, so 20000 finite values are tested.
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        ++checked;
        const std::string text = plots::float_text(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        const bool has_exponent = text.find('e') != std::string::npos;
        ASSERT_TRUE(has_exponent || text.find('.') != std::string::npos) << text;
        const double magnitude = std::abs(value);
        // Zero is below 1e-4 but prints as 0.0, hence the separate test for it.
        const bool wants_exponent = magnitude != 0 && (magnitude < 1e-4 || magnitude >= 1e16);
        ASSERT_EQ(has_exponent, wants_exponent) << text;
    }
}

struct Parsed {
    const char* text;
    double value;
};

class ParseFloatAccepts : public testing::TestWithParam<Parsed> {};

TEST_P(ParseFloatAccepts, ReadsTheNumber) {
    const std::optional<double> value = plots::parse_float(GetParam().text);
    ASSERT_TRUE(value.has_value()) << GetParam().text;
    EXPECT_EQ(*value, GetParam().value);
    // -0.0 == 0.0 holds, so only the sign bit tells "-0" from "0".
    EXPECT_EQ(std::signbit(*value), std::signbit(GetParam().value)) << GetParam().text;
}

// Text too small for a double, such as 1e-400, is accepted as zero and keeps its sign.
INSTANTIATE_TEST_SUITE_P(Texts, ParseFloatAccepts,
                         testing::Values(Parsed{"1", 1}, Parsed{"-1", -1}, Parsed{"+3", 3},
                                         Parsed{"2.5", 2.5}, Parsed{"  2.5  ", 2.5},
                                         Parsed{"\t7\n", 7}, Parsed{"1.", 1}, Parsed{".5", 0.5},
                                         Parsed{"-.5", -0.5}, Parsed{"1e3", 1000},
                                         Parsed{"1E-2", 0.01}, Parsed{"2.5e+1", 25},
                                         Parsed{"0.1", 0.1}, Parsed{"007", 7}, Parsed{"-0", -0.0},
                                         Parsed{"1e-400", 0.0}, Parsed{"-1e-400", -0.0},
                                         Parsed{"1.7976931348623157e308", 1.7976931348623157e308}));

class ParseFloatRefuses : public testing::TestWithParam<const char*> {};

TEST_P(ParseFloatRefuses, GivesNothing) {
    EXPECT_FALSE(plots::parse_float(GetParam()).has_value()) << GetParam();
}

// Overflow is refused, unlike underflow: 1e400 gives nothing. So do inf, nan and 0x10, which
// strtod would accept.
INSTANTIATE_TEST_SUITE_P(Texts, ParseFloatRefuses,
                         testing::Values("", "   ", "abc", "x", "1a", "a1", "1 2", "1,5", "--1",
                                         "+-1", "+", ".", "e5", "1e", "1e+", "1.5.2", "0x10", "inf",
                                         "-inf", "Infinity", "nan", "NaN", "1e400", "-1e400",
                                         "1_000", "2*3"));

}  // namespace
