// The printed forms: plain text in the input syntax and LaTeX, the order of terms and factors,
// and the round trip from printed text back to an equal expression.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace {

using GiNaC::ex;
using GiNaC::numeric;

const ex x = cas::x_symbol();
const ex y = cas::y_symbol();

struct PrintCase {
    const char* input;
    const char* printed;
};

class PrintForm : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintForm, ReadsLikeATextbook) {
    EXPECT_EQ(cas::print(cas::parse(GetParam().input)), GetParam().printed) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PrintForm,
    testing::Values(
        // term order and signs
        PrintCase{"6 - 5*x + x**2", "x**2 - 5*x + 6"}, PrintCase{"2 - x**2", "-x**2 + 2"},
        PrintCase{"1 + x*a + x**2", "x**2 + a*x + 1"}, PrintCase{"y + x", "x + y"},
        PrintCase{"1 + b + a", "a + b + 1"}, PrintCase{"-1 - x", "-x - 1"},
        PrintCase{"x**3 - x", "x**3 - x"}, PrintCase{"1/x + 1 + x", "x + 1/x + 1"},
        PrintCase{"pi + x", "x + pi"}, PrintCase{"sin(x) + x**2 + 1", "x**2 + sin(x) + 1"},
        // products and quotients
        PrintCase{"x*2", "2*x"}, PrintCase{"-5*x", "-5*x"}, PrintCase{"(2+x)*2", "2*x + 4"},
        PrintCase{"x/2", "x/2"}, PrintCase{"3*x/4", "3*x/4"}, PrintCase{"-x/2", "-x/2"},
        PrintCase{"(x-3)*(x-2)", "(x - 2)*(x - 3)"},
        PrintCase{"(x+2)*2*(x-2)", "2*(x - 2)*(x + 2)"}, PrintCase{"1/x", "1/x"},
        PrintCase{"x**(-2)", "1/x**2"}, PrintCase{"y/x**2", "y/x**2"},
        PrintCase{"x/(2*y)", "x/(2*y)"}, PrintCase{"(x+1)/(x-1)", "(x + 1)/(x - 1)"},
        PrintCase{"1/(x+1)", "1/(x + 1)"}, PrintCase{"y*x", "x*y"},
        PrintCase{"x*(x+1)", "x*(x + 1)"}, PrintCase{"y*(1+y*(1+y))", "y*(y*(y + 1) + 1)"},
        PrintCase{"cos(y)*sin(x)", "sin(x)*cos(y)"},
        // powers and roots
        PrintCase{"sqrt(2)", "sqrt(2)"}, PrintCase{"sqrt(2)*2", "2*sqrt(2)"},
        PrintCase{"(x+1)**2", "(x + 1)**2"}, PrintCase{"x**(1/3)", "x**(1/3)"},
        PrintCase{"1/sqrt(x)", "1/sqrt(x)"}, PrintCase{"(-2)**x", "(-2)**x"},
        PrintCase{"(1/2)**x", "(1/2)**x"}, PrintCase{"2**(-x)", "2**(-x)"},
        PrintCase{"x**y**2", "x**y**2"}, PrintCase{"(x**y)**2", "(x**y)**2"},
        PrintCase{"x**(y+1)", "x**(y + 1)"}, PrintCase{"-x**2", "-x**2"},
        // constants, functions, complex numbers
        PrintCase{"pi", "pi"}, PrintCase{"E", "E"}, PrintCase{"exp(1)", "E"}, PrintCase{"I", "I"},
        PrintCase{"sin(x)", "sin(x)"}, PrintCase{"log(2)", "log(2)"}, PrintCase{"exp(x)", "exp(x)"},
        PrintCase{"abs(x - 1)", "abs(x - 1)"}, PrintCase{"1 + 2*I", "1 + 2*I"},
        PrintCase{"-I", "-I"}, PrintCase{"1 - I", "1 - I"}, PrintCase{"sqrt(3)*I/2", "sqrt(3)*I/2"},
        PrintCase{"I/2", "I/2"}, PrintCase{"-1/2 - sqrt(3)*I/2", "-1/2 - sqrt(3)*I/2"},
        PrintCase{"sqrt(2)*I + 1", "1 + sqrt(2)*I"}, PrintCase{"x - I", "x - I"},
        PrintCase{"(1+2*I)*x", "(1 + 2*I)*x"},
        // numbers
        PrintCase{"3", "3"}, PrintCase{"-5", "-5"}, PrintCase{"2/4", "1/2"},
        PrintCase{"-3/4", "-3/4"}, PrintCase{"9.0", "9.0"}, PrintCase{"0.5", "0.5"},
        PrintCase{"3.141592653589793", "3.14159265358979"}, PrintCase{"1e-20", "1.0e-20"},
        PrintCase{"1.5e21", "1.5e+21"}, PrintCase{"0.0001", "0.0001"}, PrintCase{"2.5*x", "2.5*x"},
        PrintCase{"-0.25", "-0.25"}, PrintCase{"1e300*1e300", "1.0e+600"}));

TEST(PrintFloats, FifteenSignificantDigitsAndAlwaysAPointOrExponent) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c :
         {Case{9, "9.0"}, Case{0.5, "0.5"}, Case{M_PI, "3.14159265358979"}, Case{1e-20, "1.0e-20"},
          Case{-2.5, "-2.5"}, Case{123456, "123456.0"}, Case{1.0 / 3, "0.333333333333333"},
          Case{2e15, "2.0e+15"}, Case{std::sqrt(2.0), "1.4142135623731"}, Case{0, "0.0"}}) {
        EXPECT_EQ(cas::print(numeric(c.value)), c.text) << c.value;
    }
}

// Products kept unexpanded, as factoring returns them, keep their parentheses and signs.
TEST(PrintHeld, UnexpandedProducts) {
    using GiNaC::mul;
    struct Case {
        ex e;
        const char* printed;
    };
    for (const Case& c :
         {Case{mul(ex(2), x + 2).hold(), "2*(x + 2)"}, Case{mul(ex(-1), x - 3).hold(), "-(x - 3)"},
          Case{mul(GiNaC::exvector{-2, x - 1, x + 1}).hold(), "-2*(x - 1)*(x + 1)"},
          Case{mul(ex(numeric(-1, 2)), x + 1).hold(), "-(x + 1)/2"},
          Case{GiNaC::power(x - 1, 2).hold(), "(x - 1)**2"}}) {
        EXPECT_EQ(cas::print(c.e), c.printed);
        EXPECT_TRUE((cas::parse(c.printed) - c.e).expand().is_zero()) << c.printed;
    }
}

TEST(PrintList, SquareBracketsCommaAndBlank) {
    EXPECT_EQ(cas::print_list({}), "[]");
    EXPECT_EQ(cas::print_list({2, 3}), "[2, 3]");
    EXPECT_EQ(cas::print_list({-GiNaC::I, GiNaC::I, numeric(1, 2) - x}), "[-I, I, -x + 1/2]");
}

// A list is refused unprinted when half the symbols its items hold, counted as often as they
// are met, pass the list's limit: an item of 1,001 symbols 1,998 times is 999,999, and 2,000
// times 1,001,000. The shorter list is no refusal, nor is a list that prints to the limit.
TEST(PrintList, CertainlyTooLongIsRefusedUnprinted) {
    GiNaC::exvector symbols;
    for (int k = 0; k < 1001; ++k)
        symbols.push_back(cas::symbol_named("a" + std::to_string(k)));
    const ex sum = GiNaC::add(symbols);
    const std::vector<ex> shorter(1998, sum);
    const std::vector<ex> longer(2000, sum);
    EXPECT_NO_THROW(cas::check_list_length(shorter));
    try {
        cas::check_list_length(longer);
        ADD_FAILURE() << "a list of 2,002,000 symbols was not refused";
    } catch (const cas::CasError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "the result is too long to show: the list has more than 1000000 characters");
    }
    // 1,998 sums of 1,001 names of 2 to 5 characters print to far more than the limit: that
    // list is refused by print_list when it is printed.
    EXPECT_THROW(cas::print_list(shorter), cas::CasError);
}

// One printer prints the whole list: each item reads as it does printed alone, whether or not
// others hold a conjugate, or share parts with it.
TEST(PrintList, ItemsPrintAsAlone) {
    const GiNaC::symbol& y = cas::y_symbol();
    const GiNaC::symbol& a = cas::symbol_named("a");
    const ex root = cas::parse("8**(989/990)*(-a)**(1/990)/8");
    const std::vector<std::vector<ex>> lists = {
        {x * GiNaC::conjugate(x), cas::parse("x**2 - 2*x + 1"), GiNaC::conjugate(y) * y * x + 1},
        {cas::parse("-(x - 1)**3"), cas::parse("(x - 1)**3*y"), cas::parse("-(1 - x)**2")},
        {-root * GiNaC::cos(GiNaC::Pi / 495) - 1, root * GiNaC::I * GiNaC::sin(GiNaC::Pi / 495) - 1,
         root * GiNaC::conjugate(a)},
    };
    for (const auto& items : lists) {
        std::string alone = "[";
        for (std::size_t i = 0; i < items.size(); ++i)
            alone += (i > 0 ? ", " : "") + cas::print(items[i]);
        EXPECT_EQ(cas::print_list(items), alone + "]");
    }
}

// A float exponent with an integer value reads back as the integer when it prints as a
// quotient, so both take the signs of a sum, or of a product's coefficient, the same way and
// the text stays as it is.
TEST(PrintFloats, IntegerValuedExponentsTurnSumsRoundLikeIntegers) {
    for (const PrintCase& c :
         {PrintCase{"(7 - x)**(-1.0)", "-1/(x - 7)"},
          PrintCase{"2*(7 - x)**(-3.0)", "-2/(x - 7)**3.0"},
          PrintCase{"(7 - x)**3.0", "-(x - 7)**3.0"}, PrintCase{"(7 - x)**2.0", "(x - 7)**2.0"},
          PrintCase{"(7 - x)**2.5", "(-x + 7)**2.5"}, PrintCase{"(-einf)**(-1.0)", "-1/einf"},
          PrintCase{"b/(-a)**3.0", "-b/a**3.0"}, PrintCase{"b*(-2*y)**3.0", "-8.0*b*y**3.0"},
          PrintCase{"(-a)**(-2.0)", "1/a**2.0"}, PrintCase{"(-a)**3.5", "(-a)**3.5"},
          // 1/(-I*a) would read back as I/a, and 1/(a/b) as b/a.
          PrintCase{"(-I*a)**(-1.0)", "(-I*a)**(-1.0)"},
          PrintCase{"(-a/b)**(-1.0)", "-(a/b)**(-1.0)"}, PrintCase{"(a/b)**(-2.0)", "1/(a/b)**2.0"},
          // 1/(a*b*c**x) would read back with its factors in another order.
          PrintCase{"(-b*c**x*a)**(-1.0)", "-(a*b*c**x)**(-1.0)"},
          PrintCase{"b*((1 + I)*a)**(-1.0)", "b*((1 + I)*a)**(-1.0)"},
          PrintCase{"b*((1 + I)*a)**(-3.0)", "b/((1 + I)*a)**3.0"},
          // Read back as -1 times (a*b)**(-1.0), the term keeps its place in the sum.
          PrintCase{"0.5**(10**30) + (-b*a)**(-1.0)",
                    "0.5**1000000000000000000000000000000 - (a*b)**(-1.0)"},
          // -1/a and -1/x read back as powers of the symbols, and take their places
          // (found by fuzzing).
          PrintCase{"1/(-I*b + (-a)**(-1.0))", "-1/(1/a + I*b)"},
          PrintCase{"c*d + (-c)**(-1.0)", "c*d - 1/c"},
          PrintCase{"(-x)**(-1.0) + a/x + b", "b + a/x - 1/x"},
          PrintCase{"(-x)**3.0 + a*x**2 + b*x**3", "b*x**3 - x**3.0 + a*x**2"},
          // Read with the sign out, as it is shown: GiNaC takes x**3.0 and x**3 for one term,
          // and the shown -x**3.0 + x**3 would read back as 0 (found by fuzzing).
          PrintCase{"(-x)**3.0 + x**3 + sin(x**3.0)", "sin(x**3.0)"},
          PrintCase{"(7 - x)**3.0 + (x - 7)**3", "0"},
          // A sum to the power -1.0 reads as its reciprocal, whose content GiNaC takes out:
          // shown as 1/(x + 1/7), it read back as 7/(7*x + 1) (found by fuzzing).
          PrintCase{"(x + 1/7)**(-1.0)", "7/(7*x + 1)"},
          PrintCase{"y*(2*x + 4)**(-1.0) + z", "y/(2*(x + 2)) + z"},
          PrintCase{"(x/3 + 0.5)**(-1.0)", "3/(x + 1.5)"},
          PrintCase{"(x + 1/7)**(-3.0)", "1/(x + 1/7)**3.0"},
          // A product reads negative by its sums turned round too: (-x*(1000.0*V - 4))**9.0
          // was shown, which read back with the sign out (found by fuzzing).
          PrintCase{"(x*(4 - 1000.0*V))**9.0", "-(x*(1000.0*V - 4))**9.0"},
          PrintCase{"(x*(4 - 1000.0*V))**90.0", "(x*(1000.0*V - 4))**90.0"},
          PrintCase{"(x*(4 - 1000.0*V))**2.5", "(-x*(1000.0*V - 4))**2.5"},
          PrintCase{"(-2*x*(y - 1))**3.0", "-8.0*(x*(y - 1))**3.0"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// GiNaC takes 3 and 3.0 for the same number; the printer still shows each as it is, wherever
// the other stands in the same expression.
TEST(PrintFloats, FloatAndExactOfOneValueEachAsItIs) {
    for (const PrintCase& c : {PrintCase{"x**3*b + sin(x**3.0)", "b*x**3 + sin(x**3.0)"},
                               PrintCase{"x**3.0*b + x**3", "b*x**3.0 + x**3"},
                               PrintCase{"b*x**3 - x**3.0", "b*x**3 - x**3.0"},
                               PrintCase{"cos(2.0*a) + sin(2*a)", "sin(2*a) + cos(2.0*a)"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// A product with the float 1.0 as its number reads back as its other factors alone: the
// number is not shown, in a sum's term or on its own (found by fuzzing).
TEST(PrintFloats, UnitFloatCoefficientIsNotShown) {
    for (const PrintCase& c :
         {PrintCase{"b - log(x, 1e3082)*log(1e3082)", "b - log(x)"},
          PrintCase{"log(-b - log(x, 1e3082)*log(1e3082))", "log(-b - log(x))"},
          PrintCase{"b*log(x, 1e3082)*log(1e3082)", "b*log(x)"},
          // Other floats and an imaginary 1.0 stay.
          PrintCase{"b - 2.0*a", "-2.0*a + b"}, PrintCase{"1.0*I*a", "1.0*I*a"},
          // The unit follows an imaginary 1.0 at once: 1.0 times a power of a number alone is
          // the power, and 1.0*2**y*I*a read back as I*2**y*a (found by fuzzing).
          PrintCase{"1.0*I*2**y*a + b", "1.0*I*2**y*a + b"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// (1/u)**(-5/2) is not u**(5/2) on the branch cut, and GiNaC keeps it whole; shown as a
// quotient, 1/(1/u)**(5/2), it would read back as u**(5/2).
TEST(PrintPowers, NegativePowerOfAReciprocalKeepsItsExponent) {
    for (const PrintCase& c :
         {PrintCase{"csc(f)**(-5/2)", "(1/sin(f))**(-5/2)"},
          PrintCase{"b*csc(f)**(-2.0)", "b*(1/sin(f))**(-2.0)"},
          PrintCase{"csc(f)**(-1.1e8008)*10", "10*(1/sin(f))**(-1.1e+8008)"},
          PrintCase{"(1/(a + b))**(-2.5)", "(1/(a + b))**(-2.5)"},
          // Integer exponents are joined; positive ones print as before.
          PrintCase{"csc(f)**(-3)", "sin(f)**3"}, PrintCase{"csc(f)**2.5", "1/sin(f)**2.5"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
        EXPECT_TRUE(cas::parse(c.printed).is_equal(cas::parse(c.input))) << c.printed;
    }
}

// Read back, a number before a product of sums is multiplied into the first sum; a sum of
// floats keeps no number apart, so the text shows it inside already and reads back the same.
TEST(PrintFloats, NumberOfAProductOfSumsGoesIntoTheFirstSumOfFloats) {
    for (const PrintCase& c :
         {PrintCase{"2*(x + 4)*(7 - 2.8*n)", "-(5.6*n - 14)*(x + 4)"},
          PrintCase{"2*(x + 4)*(7 - 3*n)", "-2*(3*n - 7)*(x + 4)"},
          PrintCase{"3*x*(2.5*y + 1)*(z + 1)", "3*x*(2.5*y + 1)*(z + 1)"},
          // A float before exact sums stays before them when read back.
          PrintCase{"(a + b)*(c + 1)*1e8", "100000000.0*(a + b)*(c + 1)"},
          PrintCase{"2.5*(x + 1)/(y + 1)", "2.5*(x + 1)/(y + 1)"},
          // In a sum the term takes its place by the sum it shows
          // (found by fuzzing).
          PrintCase{"(x*0.0**x*I - 8/5*I)*(b + a)*15 + 5**e",
                    "5**e + 3*(5*0.0**x*I*x - 8*I)*(a + b)"},
          PrintCase{"2*(2.8*n - 7)*(x + 4) + 5**e", "5**e + (5.6*n - 14)*(x + 4)"},
          // Exact fractions that the number leaves among the floats come out again, as GiNaC
          // takes them out of the sum when the text is read (found by fuzzing).
          PrintCase{"(G*0.5 - 4/5)*(p - 4/5)*19", "(5*p - 4)*(47.5*G - 76)/25"},
          PrintCase{"(G*0.5 - 4/5*I)*(p - 4/5*I)*19", "(47.5*G - 76*I)*(5*p - 4*I)/25"},
          PrintCase{"(G*0.5 - 4/5)*(p - 4/5)*19 + 5**e", "(5*p - 4)*(47.5*G - 76)/25 + 5**e"},
          // A float elsewhere in the sum than its coefficients is no float sum: GiNaC takes
          // the number out of 135*0.0**x*a - 243 as of any other sum (found by fuzzing).
          PrintCase{"(x*0.0**x*I - 8/5*I)*(8/5*I*a*b + a)*16 + 5**e",
                    "5**e + 16*(5*0.0**x*I*x - 8*I)*(5*a + 8*I*a*b)/25"},
          PrintCase{"(x*0.0**x*I - 9/5*I)*(b + a)*15*(x*0*I - 9/5*I) + 5**e",
                    "5**e - 27*I*(5*0.0**x*I*x - 9*I)*(a + b)/5"},
          // A complex number turns the signs of the sum round; the minus comes out in front,
          // where it was shown as a factor -1 (found by fuzzing).
          PrintCase{"(-1 + 2*I)*(z + 1.0)*(0.5*x - y) + w",
                    "w - ((1 - 2*I)*z + 1.0 - 2.0*I)*(0.5*x - y)"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// A sum leads with a minus by the sign its first term prints with. With a complex coefficient
// that is the coefficient after the term's own sums are turned round: -5*I*a/(5 - I/a) prints
// as 5*I*a/(I/a - 5), so e*(...) took the minus out and showed -e*(-5*I*a/(I/a - 5) - 5*z)
// (found by fuzzing).
TEST(PrintComplex, SumSignFollowsTheTermAsPrinted) {
    for (const PrintCase& c : {PrintCase{"(z - I/(5 - I/a)*a)*5*e", "e*(5*I*a/(I/a - 5) + 5*z)"},
                               PrintCase{"(z + I/(5 - I/a)*a)*5*e", "-e*(5*I*a/(I/a - 5) - 5*z)"},
                               PrintCase{"(z - I*a/(I/a - 5))*e", "-e*(I*a/(I/a - 5) - z)"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// GiNaC writes |exp(u)| with the real part of u, and real parts of powers with imag_part and
// atan2; the text reads back (found by fuzzing).
TEST(PrintFunctions, RealPartsGiNaCWritesReadBack) {
    for (const PrintCase& c :
         {PrintCase{"abs(exp(x))", "exp(real_part(x))"},
          PrintCase{"-99*abs(789**y) - 2", "-99*789**real_part(y) - 2"},
          PrintCase{"abs(exp(x))**2", "exp(2*real_part(x))"}, PrintCase{"real_part(3 + 4*I)", "3"},
          PrintCase{"abs(exp(exp(x)))", "exp(cos(imag_part(x))*exp(real_part(x)))"},
          PrintCase{"abs(exp(sqrt(x)))",
                    "exp(cos(atan2(imag_part(x), real_part(x))/2)*sqrt(abs(x)))"},
          PrintCase{"imag_part(3 + 4*I)", "4"},
          // The real part of 0**b takes log(0): the abs stays as it stands.
          PrintCase{"abs(2**0**b*E)**6", "abs(2**0**b)**6*exp(6)"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// GiNaC holds 1/abs(u)**4 as u**(-2)*conjugate(u)**(-2), and may keep u and the conjugate of
// the conjugate as sums that differ in the signs of the sums inside them. Both print as the
// same sum, so they are one base and the power of abs is shown alone (found by fuzzing).
TEST(PrintComplex, ConjugatesPairWithBasesThatPrintAlike) {
    const GiNaC::symbol& v = cas::symbol_named("v");
    const GiNaC::symbol& V = cas::symbol_named("V");
    const GiNaC::symbol& y = cas::y_symbol();
    const ex inner = GiNaC::I * y - 2 * V;
    const ex turned = 2 * V - GiNaC::I * y;
    // 4 + v*(I*y - 2*V) beside the conjugate of -4 + v*(2*V - I*y), and of 4 + v*(I*y - 2*V).
    for (const ex& conjugated : {-4 + v * turned, 4 + v * inner}) {
        const ex e =
            x * GiNaC::pow(4 + v * inner, -2) * GiNaC::pow(GiNaC::conjugate(conjugated), -2);
        EXPECT_EQ(cas::print(e), "x/abs(v*(2*V - I*y) - 4)**4");
    }
    EXPECT_EQ(cas::print(cas::parse("x/abs(v*(V*-2 + I*y) + 4)**4")),
              "x/abs(v*(2*V - I*y) - 4)**4");
}

// abs(w)**2 is w*conjugate(w) inside GiNaC; a power w = u**x is paired with its conjugate as a
// whole, and so is one that holds abs(X)**4, which GiNaC holds with conjugates too (found by
// fuzzing: conjugate(...) was shown, which does not read back, and powers of powers with float
// exponents that read back joined).
TEST(PrintComplex, PowersPairWithTheirConjugates) {
    for (const PrintCase& c :
         {PrintCase{"abs(x**y)**2", "abs(x**y)**2"},
          PrintCase{"abs(x**y*z)**2/x**y", "abs(x**y)**2*abs(z)**2/x**y"},
          PrintCase{"abs((1/abs(X)**4)**x)**2", "abs((1/abs(X)**4)**x)**2"},
          PrintCase{"Y/abs(v*(e/abs(X)**4)**x)**4", "Y/(abs((e/abs(X)**4)**x)**4*abs(v)**4)"},
          // GiNaC joins (x**0.4)**(-4) into x**(-1.6), beside the conjugate of x**0.4 to the
          // power -4.
          PrintCase{"(I/abs(3*pi*x**0.4)*4)**8", "65536/(6561*pi**8*abs(x)**3.2)"},
          PrintCase{"abs(p**50.0*B)**8", "abs(B)**8*abs(p)**400.0"},
          // The conjugate of a sum that holds abs(N)**8, N**4*conjugate(N)**4 inside GiNaC, is
          // the one with more conjugates; it was shown as 3*abs(N)**8 + abs(N)**18.0/...
          PrintCase{"abs(abs(N)**9.0 + 3*abs(N)**8)**2", "abs(abs(N)**9.0 + 3*abs(N)**8)**2"},
          // A fractional power with its conjugate: (abs(x)**(1/4))**2 was shown, and GiNaC's
          // x**(3/4) beside conjugate(x**(1/4))**3 was not paired (found by fuzzing).
          PrintCase{"abs(x**(1/4)*N)**2", "abs(N)**2*sqrt(abs(x))"},
          PrintCase{"2*abs(x**(1/4)*N)**6", "2*abs(N)**6*abs(x)**(3/2)"},
          PrintCase{"abs(x**(1/2)*N)**2", "abs(N)**2*abs(x)"},
          PrintCase{"2*abs(abs(N)**9E9 + 3*abs(N)**8)**6",
                    "2*abs(abs(N)**9000000000.0 + 3*abs(N)**8)**6"},
          // A number's root with its conjugate is a number: GiNaC keeps
          // conjugate(sqrt(-2))**3*sqrt(-2), which was shown as -2*2**3*abs(x)**6/(-2).
          PrintCase{"abs(x*sqrt(-2))**6", "8*abs(x)**6"},
          PrintCase{"abs(x*sqrt(-3)*y)**4", "9*abs(x)**4*abs(y)**4"},
          PrintCase{"abs(x*(-2)**(1/3))**6", "4*abs(x)**6"},
          PrintCase{"abs(x*sqrt(-2))**(-6)", "1/(8*abs(x)**6)"},
          // The rest of a root's base joins the other factors, and its abs joins abs(x), as
          // they do read back: this was x*abs(-x)**2*abs(x)**4/x.
          PrintCase{"abs(x*sqrt(-x))**4", "abs(x)**6"},
          PrintCase{"2*abs(2)*abs(x*sqrt(-x))**96", "4*abs(x)**144"},
          PrintCase{"y*abs(sqrt(-x))**4", "y*abs(x)**2"},
          PrintCase{"abs(-2*x)**2*abs(x)**2", "4*abs(x)**4"},
          // The abs of exp is exp of the real part, and its square exp of twice that, as
          // GiNaC reads exp(w)**2 back (found by fuzzing).
          PrintCase{"abs(exp(I*x + y)*z)**2", "exp(-2*imag_part(x) + 2*real_part(y))*abs(z)**2"},
          // Float powers of one abs are one power, as GiNaC joins them read back; whole powers
          // stay apart from them, as GiNaC holds those with conjugates (found by fuzzing).
          PrintCase{"3*abs(abs(N)**9.0*N**9.0*abs(N)**8)**2", "3*abs(N)**44.0*abs(N)**8"},
          PrintCase{"abs(abs(N)**9.0*N**9.0)**2", "abs(N)**36.0"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// The factors of a product without symbols come out of its abs, and so do they from the base of
// a real power: GiNaC keeps abs(-x) and abs(x*sqrt(-2)) as they are, and the power of the
// latter was held with the conjugate of the root.
TEST(PrintComplex, ConstantFactorsComeOutOfAbs) {
    for (const PrintCase& c :
         {PrintCase{"abs(-3*x)", "3*abs(x)"}, PrintCase{"abs(-x)", "abs(x)"},
          PrintCase{"abs(I*x)", "abs(x)"}, PrintCase{"abs(-2.5*x)", "2.5*abs(x)"},
          PrintCase{"abs(pi*x)", "pi*abs(x)"}, PrintCase{"abs(x*sqrt(-2))", "sqrt(2)*abs(x)"},
          PrintCase{"abs(sqrt(-x))", "sqrt(abs(x))"}, PrintCase{"abs(2*x)**3", "8*abs(x)**3"},
          PrintCase{"abs(x*y)", "abs(x*y)"}, PrintCase{"abs(-x - 1)", "abs(x + 1)"},
          // A product that turns a sum round shows no minus in abs, which read back would come
          // out of it (found by fuzzing).
          PrintCase{"x/abs(s*(x*-B + I*x)*x)", "x/abs(s*x*(B*x - I*x))"},
          PrintCase{"abs(x*sqrt(-2))**6 + abs(x*sqrt(-x))**4", "9*abs(x)**6"},
          // So do they from the abs that GiNaC builds for a real part: sqrt(abs(-x)) was shown,
          // and read back as sqrt(abs(x)) (found by fuzzing).
          PrintCase{"real_part(sqrt(-3*x))",
                    "sqrt(3)*cos(atan2(-imag_part(x), -real_part(x))/2)*sqrt(abs(x))"},
          // A sum whose terms pair their conjugates alone is shown term by term, not as the
          // conjugate of another, abs(S)**2/S (found by fuzzing).
          PrintCase{"abs(x**(1/4)*N)**4 + 3*abs(abs(N)**9.0*N**9.0*abs(N)**8)**2",
                    "3*abs(N)**44.0*abs(N)**8 + abs(N)**4*abs(x)"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// A term that GiNaC holds with conjugates takes its place by the form it shows:
// 64*(2**e)**3*(2**conjugate(e))**3 shows 64*(2**real_part(e))**6, which read back came
// before 14**E (found by fuzzing).
TEST(PrintComplex, TermsWithConjugatesOrderAsShown) {
    for (const PrintCase& c :
         {PrintCase{"14**E + abs(2**e*2)**6", "14**E + 64*(2**real_part(e))**6"},
          PrintCase{"abs(2**e*2)**6 + 3**x", "64*(2**real_part(e))**6 + 3**x"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// GiNaC keeps a sum of floats and its negation as two factors; both print alike once turned
// round, and reading the text back joins them, so they are shown as one power (found by
// fuzzing).
TEST(PrintFloats, FactorsThatPrintAlikeAreOnePower) {
    for (const PrintCase& c :
         {PrintCase{"(1e2*x + 21)*-(1e2*x + 21)", "-(100.0*x + 21)**2"},
          PrintCase{"((1 + (1e2*x + 21)*-(1e2*x + 21))*8)**8",
                    "16777216*((100.0*x + 21)**2 - 1)**8"},
          PrintCase{"(1e2*x + 21)**3*(-1e2*x - 21)**(-1)", "-(100.0*x + 21)**2"},
          PrintCase{"(1e2*x + 21)**2*(-1e2*x - 21)**(-2)*y", "y"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// Powers of one base with symbols in their exponents are ordered by the exponents, not by the
// signs of their terms, so a sum turned round leads with the same term and its sign is shown
// alike whichever signs GiNaC keeps (found by fuzzing: the sign changed from run to run).
TEST(PrintComplex, PowersWithSymbolicExponentsOrderByTheExponent) {
    for (const PrintCase& c : {PrintCase{"(-N**k + N**e*I + a)*e", "e*(I*N**e - N**k + a)"},
                               PrintCase{"(N**k - N**e*I - a)*e", "-e*(I*N**e - N**k + a)"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// abs(-B + 4) prints as abs(B - 4), and takes its place in a sum by that text, which is what
// reads back (found by fuzzing).
TEST(PrintFunctions, AbsOfASumIsOrderedByTheArgumentShown) {
    for (const char* input : {"(3*x + 4)**2 + 8*abs(4 - B)", "(3*x + 4)**2 + 8*abs(B - 4)",
                              "8*abs(-B + 4) + (3*x + 4)**2"}) {
        EXPECT_EQ(cas::print(cas::parse(input)), "(3*x + 4)**2 + 8*abs(B - 4)") << input;
    }
}

// GiNaC takes the denominators out of a sum with complex coefficients in a product or a power,
// or keeps them, by the order its hash values give the terms; the text shows them out in every
// run (found by fuzzing).
TEST(PrintComplex, DenominatorsOfSumsInProductsComeOut) {
    for (const PrintCase& c :
         {PrintCase{"(e - I*v/4)**2", "(4*e - I*v)**2/16"},
          PrintCase{"(e - v*I/4)*(x + 1)", "(4*e - I*v)*(x + 1)/4"},
          PrintCase{"1/(e - v*I/4)", "4/(4*e - I*v)"},
          PrintCase{"y*(e - v*I/4)**2 + 1", "y*(4*e - I*v)**2/16 + 1"},
          PrintCase{"(e - 1e3**v*(x*I - 9/5*I)*B*I/4)**10",
                    "(1000.0**v*I*B*(5*I*x - 9*I) - 20*e)**10/10240000000000"},
          // With what the sums inside give out: 1 - (4*x/3 + I*y)**2 shows its terms as
          // 1 - (4*x + 3*I*y)**2/9, and the power of it takes the 1/9 out.
          PrintCase{"(1 - (4*x/3 + I*y)**2)**2", "((4*x + 3*I*y)**2 - 9)**2/81"},
          PrintCase{"(2 - 2*(4*x/3 + I*y)**2)**2", "4*((4*x + 3*I*y)**2 - 9)**2/81"},
          // A number under a lone such sum goes into it: 8/(5*(b + 5*I)) reads back with the
          // 5 multiplied in, and the term keeps its place by the sum it shows.
          PrintCase{"8/5/(b + 5*I)*a", "8*a/(5*b + 25*I)"},
          PrintCase{"8/5/(b + 5*I) + 1/(b + 24*I)", "8/(5*b + 25*I) + 1/(b + 24*I)"},
          PrintCase{"8/(5*(b + 5))", "8/(5*(b + 5))"},
          // Float coefficients keep theirs.
          PrintCase{"(e - 0.5*I*v/4)**2", "(e - 0.125*I*v)**2"},
          // Beside a float, the denominators a sum inside gives out count in its term, as read
          // back (found by fuzzing).
          PrintCase{"(2.5*x + y*(I*u/4 + v)**9)**3",
                    "(655360.0*x + y*(I*u + 4*v)**9)**3/18014398509481984"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
}

// Where GiNaC has kept the denominators in, and their power would be beyond the exact-number
// limit, the sum is shown as it is: 3**300000 was worked out and written, and a content of
// 47,000 digits to the power 999 took 17 s (found by fuzzing).
TEST(PrintComplex, DenominatorsBeyondTheNumberLimitStayIn) {
    const ex e = cas::symbol_named("e");
    const ex v = cas::symbol_named("v");
    const ex held = GiNaC::power(e - GiNaC::I * v / 3, 300000).hold();
    EXPECT_EQ(cas::print(held), "(e - I*v/3)**300000");
    EXPECT_EQ(cas::print(GiNaC::power(e - GiNaC::I * v / 3, 10).hold()), "(3*e - I*v)**10/59049");
}

class RoundTrip : public testing::TestWithParam<ex> {};

TEST_P(RoundTrip, PrintedTextParsesBackToAnEqualExpression) {
    const ex& e = GetParam();
    const std::string text = cas::print(e);
    const ex back = cas::parse(text);
    EXPECT_TRUE(back.is_equal(e)) << text << " parsed back as " << back;
}

const ex a = cas::symbol_named("a");
const ex b = cas::symbol_named("b");

INSTANTIATE_TEST_SUITE_P(
    Forms, RoundTrip,
    testing::Values(
        GiNaC::pow(x, 2) - 5 * x + 6, -GiNaC::pow(x, 2) + 2, GiNaC::pow(x, 2) + a * x + 1,
        2 * (x + 2), x / 2, 3 * x / 4, -x / 2, (x - 2) * (x - 3), 2 * (x - 2) * (x + 2), 1 / x,
        GiNaC::pow(x, -2), GiNaC::sqrt(ex(2)), 2 * GiNaC::sqrt(ex(2)), GiNaC::pow(x + 1, 2),
        GiNaC::pow(x, numeric(1, 3)), GiNaC::pow(x, numeric(-2, 3)), GiNaC::Pi, GiNaC::exp(ex(1)),
        GiNaC::I, 1 + 2 * GiNaC::I, -GiNaC::I, GiNaC::sqrt(ex(3)) * GiNaC::I / 2,
        -numeric(1, 2) + GiNaC::sqrt(ex(3)) * GiNaC::I / 2, GiNaC::sin(x) * GiNaC::cos(y),
        GiNaC::log(ex(2)), GiNaC::exp(x), GiNaC::exp(-x), GiNaC::exp(ex(2)),
        GiNaC::pow(GiNaC::exp(ex(1)), x), x + GiNaC::Pi, ex(numeric(0.5)), ex(numeric(9.0)),
        numeric(2.25) * x, ex(numeric("1.0e-20")), ex(numeric("-3.25e+40")), ex(numeric("0.1")),
        GiNaC::pow(ex(-2), x), GiNaC::pow(numeric(1, 2), x), GiNaC::pow(x, -y),
        GiNaC::pow(x, GiNaC::pow(y, 2)), GiNaC::pow(GiNaC::pow(x, y), 2), (x + 1) / (x - 1),
        x / (2 * y), 1 / GiNaC::sqrt(x), GiNaC::abs(x - 1), GiNaC::asin(x) + GiNaC::atan(y),
        GiNaC::sinh(x) - GiNaC::cosh(x) * GiNaC::tanh(x), (1 + 2 * GiNaC::I) * x,
        GiNaC::pow(x, 3) * y - a * b / (x + y), -a / (2 * b) + GiNaC::sqrt(ex(5)) / 2,
        GiNaC::pow(GiNaC::sin(x), 2) + GiNaC::pow(GiNaC::cos(x), 2), GiNaC::sqrt(x + 1),
        GiNaC::pow(ex(2), numeric(1, 3)) * x, numeric(-7, 3) * GiNaC::pow(x, 5) + x - 1,
        GiNaC::pow(x, numeric(5, 2)) / 3, GiNaC::sqrt(2 * x) / (x - GiNaC::I)));

// Regression: the ordering keys printed nested subexpressions again at every level, so that
// printing took time exponential in the depth.
TEST(PrintDeep, NestedSumsAndCallsPrintOnceAndParseBack) {
    for (const char* pattern : {"y*(1+%)", "x*sin(y+%)", "(a+%)**2", "1/(2+%)"}) {
        std::string text = "y";
        for (int i = 0; i < 150; ++i) {
            std::string next = pattern;
            next.replace(next.find('%'), 1, text);
            text = next;
        }
        const ex e = cas::parse(text);
        const ex back = cas::parse(cas::print(e));
        EXPECT_TRUE(back.is_equal(e)) << pattern;
        EXPECT_FALSE(cas::latex(e).empty());
    }
}

TEST(ProductOperands, CoefficientFirstThenLinearFactorsByConstant) {
    const ex p1 = (x - 3) * (x - 2);
    const auto ops1 = cas::product_operands(p1);
    ASSERT_EQ(ops1.size(), 2u);
    EXPECT_TRUE(ops1[0].is_equal(x - 2));
    EXPECT_TRUE(ops1[1].is_equal(x - 3));

    const ex p2 = (x + 2) * 2 * (x - 2);
    const auto ops2 = cas::product_operands(p2);
    ASSERT_EQ(ops2.size(), 3u);
    EXPECT_TRUE(ops2[0].is_equal(2));
    EXPECT_TRUE(ops2[1].is_equal(x - 2));
    EXPECT_TRUE(ops2[2].is_equal(x + 2));
}

TEST(ProductOperands, FollowThePrintedOrderAndMultiplyBack) {
    // The same product built in different orders gives the same operands.
    const ex built[] = {(x - 1) * x * (x + 3) * (-4) * (x - 5),
                        (x - 5) * (x + 3) * x * (x - 1) * (-4),
                        (-4) * (x - 5) * (x - 1) * (x + 3) * x};
    const auto expected = cas::product_operands(built[0]);
    std::string joined;
    ex product = 1;
    for (const ex& f : expected) {
        joined += (joined.empty() ? "" : "|") + cas::print(f);
        product *= f;
    }
    EXPECT_EQ(joined, "-4|x|x - 1|x + 3|x - 5");
    EXPECT_TRUE(product.is_equal(built[0]));
    for (const ex& p : built) {
        const auto ops = cas::product_operands(p);
        ASSERT_EQ(ops.size(), expected.size());
        for (std::size_t i = 0; i < ops.size(); ++i)
            EXPECT_TRUE(ops[i].is_equal(expected[i]));
    }
    EXPECT_EQ(cas::print(built[1]), "-4*x*(x - 1)*(x + 3)*(x - 5)");
}

TEST(ProductOperands, SumsWithALeadingMinusAreTurnedRound) {
    // GiNaC may keep the sign inside a sum of a product; the printer moves it to the front.
    struct Case {
        ex product;
        const char* printed;
    };
    const ex flipped = -GiNaC::pow(x, 2) + 2 * x - 2;
    const Case cases[] = {
        {flipped * (GiNaC::pow(x, 2) + 2 * x + 2) * ex(-1), "(x**2 + 2*x + 2)*(x**2 - 2*x + 2)"},
        {flipped * (x + 1), "-(x + 1)*(x**2 - 2*x + 2)"},
        {GiNaC::pow(1 - x, 3) * (x + 2), "-(x - 1)**3*(x + 2)"},
        {GiNaC::pow(1 - x, 2) * (x + 2), "(x - 1)**2*(x + 2)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cas::print(c.product), c.printed);
        ex product = 1;
        for (const ex& f : cas::product_operands(c.product))
            product *= f;
        EXPECT_TRUE((product - c.product).expand().is_zero()) << c.printed;
    }
}

TEST(ProductOperands, NoProductGivesItself) {
    for (const ex& e : {ex(x + 1), GiNaC::pow(x, 2), ex(x), ex(5)}) {
        const auto ops = cas::product_operands(e);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_TRUE(ops[0].is_equal(e));
    }
}

class LatexForm : public testing::TestWithParam<PrintCase> {};

TEST_P(LatexForm, ForFigureTitles) {
    EXPECT_EQ(cas::latex(cas::parse(GetParam().input)), GetParam().printed) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LatexForm,
    testing::Values(PrintCase{"sin(x)*cos(y)", "\\sin{\\left(x \\right)} \\cos{\\left(y \\right)}"},
                    PrintCase{"x**2", "x^{2}"}, PrintCase{"1/x", "\\frac{1}{x}"},
                    PrintCase{"sqrt(x)", "\\sqrt{x}"}, PrintCase{"exp(x)", "e^{x}"},
                    PrintCase{"log(x)", "\\log{\\left(x \\right)}"}, PrintCase{"pi", "\\pi"},
                    PrintCase{"x**2 - 5*x + 6", "x^{2} - 5 x + 6"},
                    PrintCase{"sqrt(x**2 + y**2)", "\\sqrt{x^{2} + y^{2}}"},
                    PrintCase{"(x+1)**2", "\\left(x + 1\\right)^{2}"},
                    PrintCase{"3*x/4", "\\frac{3 x}{4}"}, PrintCase{"-x/2", "-\\frac{x}{2}"},
                    PrintCase{"(x+1)/(x-1)", "\\frac{x + 1}{x - 1}"},
                    PrintCase{"x**(1/3)", "x^{\\frac{1}{3}}"},
                    PrintCase{"2*sqrt(2)", "2 \\sqrt{2}"}, PrintCase{"2*3**x", "2 \\cdot 3^{x}"},
                    PrintCase{"abs(x)", "\\left|x\\right|"},
                    PrintCase{"atan(x)", "\\arctan{\\left(x \\right)}"}, PrintCase{"E", "e"},
                    PrintCase{"1 + 2*I", "1 + 2 i"}, PrintCase{"x*y*pi", "\\pi x y"},
                    PrintCase{"1e-20", "1.0 \\cdot 10^{-20}"},
                    PrintCase{"1e-20**x", "\\left(1.0 \\cdot 10^{-20}\\right)^{x}"},
                    PrintCase{"exp(-x**2)", "e^{-x^{2}}"}));

}  // namespace

// Powers of complex numbers can leave an exact 0 as imaginary part; such a number is real in
// every printed form, and arithmetic on the parsed value sees the real number.
// 1.0*I is a product, and a power of it takes parentheses: it was shown as 1.0*I**x, which
// reads back as I**x (found by fuzzing).
TEST(PrintComplex, FloatUnitIsAProduct) {
    for (const PrintCase& c :
         {PrintCase{"(1.0*I)**x", "(1.0*I)**x"}, PrintCase{"(-1.0*I)**x", "(-1.0*I)**x"},
          PrintCase{"I**x", "I**x"}}) {
        EXPECT_EQ(cas::print(cas::parse(c.input)), c.printed) << c.input;
        EXPECT_EQ(cas::print(cas::parse(c.printed)), c.printed) << c.printed;
    }
    EXPECT_EQ(cas::latex(cas::parse("(1.0*I)**x")), "\\left(1.0 i\\right)^{x}");
}

TEST(PrintComplex, ZeroImaginaryPartIsReal) {
    struct Case {
        const char* input;
        const char* printed;
        const char* latex;
    };
    const Case cases[] = {
        {"I**2", "-1", "-1"}, {"(2*I)**2", "-4", "-4"},       {"x + I**2", "x - 1", "x - 1"},
        {"I**4*x", "x", "x"}, {"(2*I)**2*x", "-4*x", "-4 x"}, {"(1 + I)**2", "2*I", "2 i"},
    };
    for (const Case& c : cases) {
        const ex e = cas::parse(c.input);
        EXPECT_EQ(cas::print(e), c.printed) << c.input;
        EXPECT_EQ(cas::latex(e), c.latex) << c.input;
        EXPECT_TRUE(cas::parse(cas::print(e)).is_equal(e)) << c.input;
    }
    // Arithmetic after parsing: the discriminant of x**2 + 2*I*x + 3.
    const ex b = cas::parse("2*I");
    EXPECT_EQ(cas::print(GiNaC::pow(b, 2) - 12), "-16");
}
