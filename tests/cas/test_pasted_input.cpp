// Formulas pasted from documents: mathematical signs read as what they mean, other characters
// are refused by name and by the position the user sees.
#include <gtest/gtest.h>

#include <string>

#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"

namespace {

// Two table-driven suites feed pasted text to cas::parse. One parses each row's text and its ASCII
// counterpart and compares what cas::print makes of both, so a row holds when the two read alike.
// The other expects the parse to throw a CasError and compares the whole message, wording and
// position included. A new sign or refusal needs just a new row in the matching table.
struct PastedCase {
    const char* typed;
    const char* same_as;  // the ASCII input it must equal
};

class PastedSigns : public testing::TestWithParam<PastedCase> {};

TEST_P(PastedSigns, ReadAsTheirAsciiForms) {
    const PastedCase& c = GetParam();
    EXPECT_EQ(cas::print(cas::parse(c.typed)), cas::print(cas::parse(c.same_as))) << c.typed;
}

INSTANTIATE_TEST_SUITE_P(
    Signs, PastedSigns,
    testing::Values(
        PastedCase{"2\u00d7x", "2*x"}, PastedCase{"2\u00b7x", "2*x"}, PastedCase{"a\u22c5b", "a*b"},
        PastedCase{"x\u00f72", "x/2"}, PastedCase{"x \u2212 1", "x - 1"},
        PastedCase{"\u2212x\u00b2", "-x**2"}, PastedCase{"x\u00b2 + x\u00b3", "x**2 + x**3"},
        PastedCase{"x\u207b\u00b9", "x**(-1)"}, PastedCase{"x\u00b9\u2070", "x**10"},
        PastedCase{"2\u00d7\u03c0", "2*pi"}, PastedCase{"\u03c0", "pi"},
        PastedCase{"\u221ax", "sqrt(x)"}, PastedCase{"\u221a(x + 1)", "sqrt(x + 1)"},
        PastedCase{"\u221a2\u00d7x", "sqrt(2)*x"}, PastedCase{"\u221a\u221ax", "sqrt(sqrt(x))"},
        PastedCase{"\u221a-1", "sqrt(-1)"}, PastedCase{"\u221ax\u00b2", "sqrt(x**2)"},
        PastedCase{"\uff58\uff0b\uff11", "x+1"}, PastedCase{"\uff53\uff49\uff4e(x)", "sin(x)"},
        PastedCase{"sin\uff08x\uff09", "sin(x)"}, PastedCase{"x\u00a0+\u20031", "x + 1"},
        PastedCase{"x\u3000*\u202f2", "x*2"}));

struct RefusedCase {
    const char* typed;
    const char* message;
};

class RefusedCharacters : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCharacters, NameTheCharacterAndItsPosition) {
    const RefusedCase& c = GetParam();
    try {
        cas::parse(c.typed);
        // Reached when the parse accepts the text; without it such a row would pass with nothing
        // checked.
        FAIL() << c.typed;
    } catch (const cas::CasError& e) {
        // The std::string makes this a comparison of contents; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(e.what()), c.message) << c.typed;
    }
}

// In the second row the bad character is third as typed. Counted in the ASCII form, after pi*, it
// would be fourth, and counted in UTF-8 bytes, fifth.
INSTANTIATE_TEST_SUITE_P(
    Characters, RefusedCharacters,
    testing::Values(RefusedCase{"x\u00e9",
                                "unexpected character '\u00e9' at position 2: expected an "
                                "operator such as +, -, *, / or **"},
                    // Positions count what was typed, before the signs are read.
                    RefusedCase{"\u03c0\u00d7\u03b1",
                                "unexpected character '\u03b1' at position 3: "
                                "expected a number, a name or '('"},
                    RefusedCase{"x\u00b2 = 4",
                                "unexpected '=' at position 4: enter an expression, not an "
                                "equation"},
                    RefusedCase{
                        "2\u00d7",
                        "unexpected end of input after '2\u00d7': expected a number, a name "
                        "or '('"},
                    RefusedCase{"<b>x</b>",
                                "unexpected character '<' at position 1: expected a number, a "
                                "name or '('"},
                    RefusedCase{"x\u0001",
                                "unexpected character '\u0001' at position 2: expected an "
                                "operator such as +, -, *, / or **"}));

}  // namespace
