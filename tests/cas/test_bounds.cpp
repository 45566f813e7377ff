// Inputs whose work has no natural bound: huge floats, functions of huge arguments, powers and
// expansions whose size multiplies. Each gives its value or the error that names the limit.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <span>
#include <string>

#include "cas/algebra.h"
#include "cas/error.h"
#include "cas/evaluate.h"
#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/step_by_step.h"
#include "cas/symbols.h"

namespace {

enum class Operation { Latex, Evaluate, Simplify, Expand, Factor, Solve, Steps };

std::string run(Operation operation, const std::string& input) {
    if (operation == Operation::Steps) {
        const cas::StepOutcome outcome = cas::step_by_step(input);
        return outcome.kind == cas::StepOutcome::Kind::Failed ? "error: " + outcome.message
                                                              : outcome.text();
    }
    try {
        const GiNaC::ex e = cas::parse(input);
        switch (operation) {
            case Operation::Latex:
                return cas::latex(e);
            case Operation::Evaluate:
                return cas::print(cas::evaluate(e));
            case Operation::Simplify:
                return cas::print(cas::simplify(e));
            case Operation::Expand:
                return cas::print(cas::expand(e));
            case Operation::Factor:
                return cas::print(cas::factor(e));
            case Operation::Solve:
                return cas::print_list(cas::solve(e, cas::x_symbol()));
            case Operation::Steps:
                break;
        }
    } catch (const cas::CasError& error) {
        return std::string("error: ") + error.what();
    }
    return {};
}

struct BoundCase {
    Operation operation;
    const char* input;
    const char* result;  // the whole result, or the beginning of an error
};

const char* const TOO_LARGE = "error: the value is too large to compute";
const char* const TOO_SMALL = "error: the value is too small to compute";
const char* const TOO_LARGE_TO_EXPAND = "error: the expression is too large to expand";

class Bounds : public testing::TestWithParam<BoundCase> {};

TEST_P(Bounds, GiveTheValueOrNameTheLimit) {
    const BoundCase& c = GetParam();
    const std::string result = run(c.operation, c.input);
    if (std::string(c.result).rfind("error: ", 0) == 0) {
        EXPECT_EQ(result.rfind(c.result, 0), 0u) << c.input << " gave " << result;
    } else {
        EXPECT_EQ(result, c.result) << c.input;
    }
}

INSTANTIATE_TEST_SUITE_P(
    HostileInputs, Bounds,
    testing::Values(
        // Functions and powers of floats beyond the range stay unevaluated when read ...
        BoundCase{Operation::Latex, "exp(1e13)", "e^{10000000000000.0}"},
        BoundCase{Operation::Latex, "cosh(1e13)", "\\cosh{\\left(10000000000000.0 \\right)}"},
        BoundCase{Operation::Latex, "0.5**(10**30)", "0.5^{1000000000000000000000000000000}"},
        BoundCase{Operation::Latex, "cosh(cosh(sqrt(1e3)))",
                  "\\cosh{\\left(27074932645829.5 \\right)}"},
        BoundCase{Operation::Factor, "exp(1e8)", "exp(100000000.0)"},
        // ... and their values are refused by name.
        BoundCase{Operation::Evaluate, "exp(1e13)", TOO_LARGE},
        BoundCase{Operation::Evaluate, "cosh(1e13)", TOO_LARGE},
        BoundCase{Operation::Evaluate, "0.5**(10**30)", TOO_SMALL},
        BoundCase{Operation::Evaluate, "cos(1)**(-10**30)", TOO_LARGE},
        BoundCase{Operation::Evaluate, "cosh(cosh(sqrt(1e3)))", TOO_LARGE},
        BoundCase{Operation::Evaluate, "exp(10**20)", TOO_LARGE},
        BoundCase{Operation::Evaluate, "exp(-1e13)", TOO_SMALL},
        BoundCase{Operation::Evaluate, "exp(exp(exp(10)))", TOO_LARGE},
        BoundCase{Operation::Evaluate, "sin(1e6*I)", TOO_LARGE},
        BoundCase{Operation::Evaluate, "10**(1e13)", TOO_LARGE},
        BoundCase{Operation::Evaluate, "(1.0 + I)**(10**6)", TOO_LARGE},
        BoundCase{Operation::Simplify, "exp(1e13)", TOO_LARGE},
        BoundCase{Operation::Simplify, "2.0**(10**30)", TOO_LARGE},
        BoundCase{Operation::Latex, "1e99999*1e99999", TOO_LARGE},
        // Found by fuzzing: simplifying radicals met the power kept unevaluated.
        BoundCase{Operation::Simplify, "0.5**(17**49)", TOO_SMALL},
        // A constant to a huge float power: GiNaC computed it while building the power.
        BoundCase{Operation::Evaluate, "E**40e30", TOO_LARGE},
        BoundCase{Operation::Evaluate, "sqrt(2)**1e40", TOO_LARGE},
        BoundCase{Operation::Evaluate, "pi**(-1e40)", TOO_SMALL},
        BoundCase{Operation::Latex, "E**40e30", "e^{4.0 \\cdot 10^{31}}"},
        BoundCase{Operation::Evaluate, "E**2.5", "12.1824939607035"},
        // A periodic function of a float zero: its size is minus infinity.
        BoundCase{Operation::Evaluate, "cos(0e64)", "1.0"},
        BoundCase{Operation::Evaluate, "sin(0.0)", "0.0"},
        // GiNaC raises the content of a sum or the coefficient of a product as it builds the
        // power: 9**97654321 has 93 million digits.
        BoundCase{Operation::Latex, "(123456789*x+987654321)**97654321",
                  "error: the power is too large"},
        BoundCase{Operation::Latex, "(9*x)**97654321", "error: the power is too large"},
        BoundCase{Operation::Latex, "(2*x+4)**3", "8 \\left(x + 2\\right)^{3}"},
        // A float elsewhere in the sum does not stop GiNaC taking the content out (found by
        // fuzzing: it raised 1/765432150 to the power 3**263) ...
        BoundCase{Operation::Latex, "(x/3 + 2.5)**(10**6)", "error: the power is too large"},
        // ... unless the first term's coefficient over the content is no integer.
        BoundCase{Operation::Latex, "(2.5*x + 1/3)**(10**6)",
                  "\\left(2.5 x + \\frac{1}{3}\\right)^{1000000}"},
        // With exact and float coefficients among its terms, the content comes out whichever
        // term GiNaC keeps first.
        BoundCase{Operation::Latex, "(x/3 + 2.5*y)**(10**6)", "error: the power is too large"},
        BoundCase{Operation::Simplify, "(x/3 + 2.5*y)**3", "(x + 7.5*y)**3/27"},
        // So with complex coefficients beside real ones: GiNaC took the conjugate's content out
        // in some runs, and the abs below raised a number of 63,000 digits to 45,050 for
        // minutes.
        BoundCase{Operation::Simplify, "(I*y + z - 6/5)**3", "(5*I*y + 5*z - 6)**3/125"},
        // The abs of a tower whose real part takes log(0), held as it is, was evaluated again
        // as its factors came out, and GiNaC's own message "log_eval(): log(0)" was shown
        // (found by fuzzing).
        BoundCase{Operation::Latex, "abs(x*2**b**c**(I**0**x*e + I*y)*100*N)**2 + d**2",
                  "d^{2} + 10000 \\left|2^{b^{c^{i^{0^{x}} e + i y}}}\\right|^{2} "
                  "\\left|N\\right|^{2} \\left|x\\right|^{2}"},
        BoundCase{Operation::Latex, "abs(x*(I*y + z - 6/5)**90100 + 1)**90100",
                  "error: the power is too large"},
        BoundCase{Operation::Latex, "(x+1)**97654321", "\\left(x + 1\\right)^{97654321}"},
        BoundCase{Operation::Latex, "x*0**(-I)", "error: 0**(-I) is undefined"},
        BoundCase{Operation::Latex, "10**0**I", "error: 0**(I) is undefined"},
        BoundCase{Operation::Latex, "0**(1 + I)", "0"},
        // Floats at the edges of double and beyond it, within the range.
        BoundCase{Operation::Evaluate, "1e308*10", "1.0e+309"},
        BoundCase{Operation::Evaluate, "1e-400", "1.0e-400"},
        BoundCase{Operation::Evaluate, "exp(1e5)", "2.80666336042612e+43429"},
        BoundCase{Operation::Evaluate, "exp(-1e5)", "3.56294956530937e-43430"},
        BoundCase{Operation::Evaluate, "1.0**(10**100000)", "1.0"},
        // Periodic functions of large arguments keep every printed digit.
        BoundCase{Operation::Evaluate, "sin(10**20)", "-0.645251285265781"},
        BoundCase{Operation::Evaluate, "sin(10**50)", "-0.78967249342931"},
        BoundCase{Operation::Evaluate, "cos(10**100)", "-0.928081905074655"},
        BoundCase{Operation::Evaluate, "sin(10**100000)",
                  "error: the argument of sin is too large to compute its value"},
        // Exact sizes that multiply.
        BoundCase{Operation::Expand, "(123456789*x + 987654321)**999", TOO_LARGE_TO_EXPAND},
        BoundCase{Operation::Expand, "(x**2 + 3*x + 7)**500", TOO_LARGE_TO_EXPAND},
        BoundCase{Operation::Expand, "(x + 1)**999*(x + 1)**999",
                  "error: the polynomial degree 1998 is above the limit of 1000"},
        // A power is factored base by base, never expanded.
        BoundCase{Operation::Factor, "(x + 1)**5000", "(x + 1)**5000"},
        BoundCase{Operation::Factor, "(x**1001 + 1)**5",
                  "error: the polynomial degree 1001 is above the limit of 1000"},
        BoundCase{Operation::Expand,
                  "(a+b)*(c+d)*(e+f)*(g+h)*(i+j)*(k+l)*(m+n)*(o+p)*(q+r)*"
                  "(s+t)*(u+v)*(w+y)*(z+a1)*(b1+c1)*(d1+e1)*(f1+g1)*(h1+i1)",
                  TOO_LARGE_TO_EXPAND},
        BoundCase{Operation::Factor, "(x + 10)**1000", "(x + 10)**1000"},
        // A power with a sum in its exponent expands to one factor per term of the exponent,
        // and a product of many sums costs GiNaC about the square of its terms.
        BoundCase{Operation::Factor, "33*X**(33*X**(3*x + A)**493*x + 5*x + A)**49 + 2",
                  "error: the expression is too large to expand: its terms would have more than "
                  "500000 factors in all"},
        // With one term fewer in the exponent, each of its 50 terms still holds the 494
        // coefficients of (3*x + A)**493, of about 240 digits each.
        BoundCase{Operation::Factor, "33*X**(33*X**(3*x + A)**493*x + 5*x*A)**49 + 2",
                  "error: the expression is too large to expand: its coefficients would have more "
                  "than 2000000 digits in all"},
        BoundCase{Operation::Simplify, "X**(X**(3*x + A)**493*x + A)**49 + 2",
                  "X**(X**(3*x + A)**493*x + A)**49 + 2"},
        BoundCase{Operation::Steps,
                  "(a+1)*(b+1)*(c+1)*(d+1)*(f+1)*(g+1)*(h+1)*(k+1)*(l+1)*(m+1)*(n+1)*(p+1)*(q+1)",
                  "error: the expression is too large to expand: multiplying out its products "
                  "would take more than 20000000 term operations"},
        BoundCase{Operation::Simplify,
                  "(a+1)*(b+1)*(c+1)*(d+1)*(f+1)*(g+1)*(h+1)*(k+1)*(l+1)*(m+1)*(n+1)*(p+1)*(q+1)*"
                  "(r+1)*(s+1)*(t+1)",
                  "(a + 1)*(b + 1)*(c + 1)*(d + 1)*(f + 1)*(g + 1)*(h + 1)*(k + 1)*(l + 1)*(m + 1)*"
                  "(n + 1)*(p + 1)*(q + 1)*(r + 1)*(s + 1)*(t + 1)"},
        BoundCase{Operation::Steps, "(x + y + z + 1)**20*(a + b + c + d + f + g + h + k + l + m)",
                  TOO_LARGE_TO_EXPAND},
        // FLINT took seconds on a dense polynomial of degree 999 with 300-digit coefficients.
        BoundCase{Operation::Factor, "(x + 1)**999 - 1",
                  "error: cannot factor: the polynomial of degree 999 has coefficients of 300 "
                  "digits, and degree times digits is above the limit of 100000"},
        BoundCase{Operation::Factor, "(x + 1)**300 - 2", "(x + 1)**300 - 2"},
        // In several variables, FLINT took over a minute for this one; the same size shown
        // irreducible by an image in one variable is factored.
        BoundCase{Operation::Factor, "(x**2 + 7)**58 - y**188",
                  "error: cannot factor: the polynomial has the degrees 188 and 116 in two of its "
                  "variables and coefficients of 52 digits, and their product is above the limit "
                  "of 100000"},
        BoundCase{Operation::Factor, "(x*1*x + 7)**58 + A538^188", "A538**188 + (x**2 + 7)**58"},
        // In three variables and more FLINT's time follows the three highest degrees, whatever
        // the digits: these sums of powers took it 3.4 s and 1.4 s. simplify keeps the input;
        // the step text factors the equation, as for the refusals above. Shown irreducible by
        // an image in one variable, a polynomial of the same degrees is factored.
        BoundCase{Operation::Factor, "(2*z - x*y*z)**45 + (3*x*z - x*y)**45",
                  "error: cannot factor: the polynomial has the degrees 45, 45 and 45 in three of "
                  "its variables, and their product is above the limit of 50000"},
        BoundCase{Operation::Factor, "(2*z - x**2*y**2*z)**30 + (y*z**2 + 1)**30",
                  "error: cannot factor: the polynomial has the degrees 60, 60 and 60 in three of "
                  "its variables, and their product is above the limit of 50000"},
        BoundCase{Operation::Simplify, "(2*z - x*y*z)**45 + (3*x*z - x*y)**45",
                  "-(x*y - 3*x*z)**45 - (x*y*z - 2*z)**45"},
        BoundCase{Operation::Steps, "(2*z - x*y*z)**45 + (3*x*z - x*y)**45",
                  "error: cannot factor: the polynomial has the degrees 45, 45 and 45 in three of "
                  "its variables, and their product is above the limit of 50000"},
        BoundCase{Operation::Factor, "(x**5*z**5 + 1)**11 + y**45", "y**45 + (x**5*z**5 + 1)**11"},
        // Far inside those limits, FLINT took over 20 s for this difference of squares: it is
        // stopped after half a second, with that said; simplify keeps the input. Polynomials of
        // higher degree still factor in the time.
        BoundCase{
            Operation::Factor, "(y**40 + z**37 + y*z + 3)**2 - 4*y**2",
            "error: cannot factor: the polynomial in 2 variables, of degrees 80 and 74, takes "
            "longer than the limit of 500 ms"},
        BoundCase{Operation::Simplify, "(y**40 + z**37 + y*z + 3)**2 - 4*y**2",
                  "-4*y**2 + (y**40 + y*z + z**37 + 3)**2"},
        BoundCase{
            Operation::Solve, "(x**40 + z**37 + x*z + 3)**2 - 4*x**2",
            "error: cannot factor: the polynomial in 2 variables, of degrees 80 and 74, takes "
            "longer than the limit of 500 ms"},
        // A binomial with numbers alone is not solved whole as a symbolic one, with exact
        // radicals of 24,000 digits for roots.
        BoundCase{Operation::Solve, "(x + 7)**57 + 538**(-8889)",
                  "error: cannot factor: the polynomial of degree 57 has coefficients of 24275 "
                  "digits, and degree times digits is above the limit of 100000"},
        BoundCase{
            Operation::Solve, "(x + 7)**58 + 538**8888",
            "error: cannot find the roots of this polynomial of degree 58 as floats: they are "
            "beyond the range of floats"},
        BoundCase{Operation::Factor, "(y**60 + z**57 + y*z + 3)*(y**60 + z**57 - y*z + 3)",
                  "(y**60 + y*z + z**57 + 3)*(y**60 - y*z + z**57 + 3)"},
        BoundCase{Operation::Factor, "(x + y)**30 - (x - y)**30",
                  "4*x*y*(3*x**2 + y**2)*(x**2 + 3*y**2)*(5*x**4 + 10*x**2*y**2 + y**4)*(x**4 + "
                  "10*x**2*y**2 + 5*y**4)*(x**8 + 28*x**6*y**2 + 134*x**4*y**4 + 92*x**2*y**6 + "
                  "y**8)*(x**8 + 92*x**6*y**2 + 134*x**4*y**4 + 28*x**2*y**6 + y**8)"},
        // Over a power of a sum in many variables, cancelling the common divisor took GiNaC
        // seconds: simplify keeps the input, and the equation's numerator is refused by name.
        // In few variables the same power is cancelled.
        BoundCase{
            Operation::Simplify,
            "a + 1/(s*t*u*v*w*x*y*z + b*c*d*e*f + g*h*i*j*k*l + m*n*o*p*q*r + A*B*C*D*F*G)**9",
            "a + 1/(s*t*u*v*w*x*y*z + A*B*C*D*F*G + b*c*d*e*f + g*h*i*j*k*l + "
            "m*n*o*p*q*r)**9"},
        BoundCase{Operation::Factor,
                  "a + 1/(x*s*t*u*v*w + b*c*d*e*f + g*h*i*j*k*l + m*n*o*p*q*r)**9",
                  "error: the expression is too large to bring over one denominator: cancelling "
                  "221 terms in 24 variables would take too long"},
        BoundCase{Operation::Simplify, "x/(x + 1)**9 + 1/(x + 1)**9", "1/(x + 1)**8"},
        // A quotient nested in a denominator multiplies the terms over one denominator: 35
        // terms expanded, 517 in the numerator, and 0.8 s in GiNaC's gcd. In one variable the
        // same shape is cancelled.
        BoundCase{Operation::Factor,
                  "a*b*c/(d*e*f*g + h*k*l - m*n/(p*q*r/(s*t) + u)**9) + "
                  "(v*w*y + z*A*B*C*D*F*G*H*K*L)**20 + M*N",
                  "error: the expression is too large to bring over one denominator: cancelling "
                  "517 terms in 33 variables would take too long"},
        BoundCase{Operation::Simplify,
                  "a*b*c/(d*e*f*g + h*k*l - m*n/(p*q*r/(s*t) + u)**9) + "
                  "(v*w*y + z*A*B*C*D*F*G*H*K*L)**20 + M*N",
                  "M*N + a*b*c/(d*e*f*g + h*k*l - m*n/(p*q*r/(s*t) + u)**9) + "
                  "(A*B*C*D*F*G*H*K*L*z + v*w*y)**20"},
        BoundCase{Operation::Factor, "x/(x - 1/(x + 1/x)**3) + (x + 1)**2",
                  "(x**8 + 2*x**7 + 5*x**6 + 6*x**5 + 8*x**4 + 4*x**3 + 6*x**2 + 2*x + 2)/(x**6 + "
                  "3*x**4 + 2*x**2 + 1)"},
        // A power around a fractional power of a sum multiplies it by itself: S**36 here.
        BoundCase{Operation::Factor, "((a + b + c + x)**(9/2)*y + 1)**9 + 8", TOO_LARGE_TO_EXPAND},
        BoundCase{Operation::Simplify, "((a + b + c + x)**(9/2)*y + 1)**9 + 8",
                  "(y*(x + a + b + c)**(9/2) + 1)**9 + 8"},
        BoundCase{Operation::Factor, "(a + b + c + x)**(41/2) - 1", "(x + a + b + c)**(41/2) - 1"},
        // Reading 2,003 terms in 42 variables into FLINT and back took most of a second: refused
        // from the estimate, before multiplying out.
        BoundCase{
            Operation::Factor,
            "(a*b*c*d*f*g*h + k*l*m*n*p*q*r + s*t*u*v*w*y*z + A*B*C*D*F*G*H + "
            "K*L*M*N*P*Q*R + S*T*U*V*W*Y*Z)**9 + 8",
            "error: cannot factor: the polynomial is too large: its terms hold 84146 factors in "
            "42 variables, and factors times variables is above the limit of 2000000"},
        // 2,049 terms of 11 factors each in 22 variables are read in and shown irreducible.
        BoundCase{Operation::Factor,
                  "(a+b)*(c+d)*(e+f)*(g+h)*(i+j)*(k+l)*(m+n)*(o+p)*(q+r)*(s+t)*(u+v) + 1",
                  "(a + b)*(c + d)*(e + f)*(g + h)*(i + j)*(k + l)*(m + n)*(o + p)*(q + r)*"
                  "(s + t)*(u + v) + 1"},
        BoundCase{Operation::Factor, "(a*b*c*d + k*l*m*n + s*t*u*v)**3 + 8",
                  "(a*b*c*d + k*l*m*n + s*t*u*v + 2)*(a**2*b**2*c**2*d**2 - 2*a*b*c*d + "
                  "2*a*b*c*d*k*l*m*n + 2*a*b*c*d*s*t*u*v + k**2*l**2*m**2*n**2 - 2*k*l*m*n + "
                  "2*k*l*m*n*s*t*u*v + s**2*t**2*u**2*v**2 - 2*s*t*u*v + 4)"},
        // A tower of powers is a symbol to the common denominator, in factor and simplify alike:
        // normal() took time exponential in its height.
        BoundCase{Operation::Factor, "2**(x**(y**z))/y - 1", "-(y - 2**x**y**z)/y"},
        BoundCase{Operation::Simplify,
                  "a**x**2**x**2**x**2**x**2**x**2**x**2**x**2**x**2**x**2**b/y - 1",
                  "a**x**2**x**2**x**2**x**2**x**2**x**2**x**2**x**2**x**2**b/y - 1"},
        // FLINT's multivariate factoring slows down with many variables.
        BoundCase{Operation::Factor, "X**((3*x + A + 5*y)**49) + 2",
                  "error: cannot factor: the polynomial has 1275 different symbols and function "
                  "terms, above the limit of 64"},
        // Found by fuzzing. A float is held to the exponent it prints with, so that the text
        // reads back: 2.9e+100001 would not.
        BoundCase{Operation::Latex, "1e100000*29", TOO_LARGE},
        BoundCase{Operation::Evaluate, "1e100000*9", "9.0e+100000"},
        BoundCase{Operation::Evaluate, "-9.99e100000", "-9.99e+100000"},
        BoundCase{Operation::Evaluate, "1e-100000", "1.0e-100000"},
        BoundCase{Operation::Evaluate, "1e-100000/3", TOO_SMALL},
        BoundCase{Operation::Evaluate, "2 + 1e-100000/3*I", TOO_SMALL},
        BoundCase{Operation::Latex, "0.001e-100000",
                  "error: the number 0.001e-100000 is out of range: its size must lie between "
                  "1e-100000 and 1e100001"},
        BoundCase{Operation::Latex, "123.0e99999", "error: the number 123.0e99999 is out of range"},
        BoundCase{Operation::Evaluate, "0.001e100000", "1.0e+99997"},
        // Rounded to the 15 digits it prints with, this is 1.0e+100001.
        BoundCase{Operation::Latex, "9.99999999999999999e100000",
                  "error: the number 9.99999999999999999e100000 is out of range"},
        // A power of a number's power: GiNaC folds sqrt(8)**n into 8**(n/2) ...
        BoundCase{Operation::Latex, "sqrt(8)**(10**30)", "error: the power is too large"},
        BoundCase{Operation::Latex, "(2**(1/3))**(3*10**30)", "error: the power is too large"},
        BoundCase{Operation::Latex, "sqrt(8)**4", "64"},
        // ... and so does a float's power, refused before GiNaC builds it.
        BoundCase{Operation::Latex, "(12354321.**9987654321)**97654321", TOO_LARGE},
        BoundCase{Operation::Latex, "12354321.**9987654321", "12354321.0^{9987654321}"},
        BoundCase{Operation::Evaluate, "(1.5**1e6)**(10**9)", TOO_LARGE},
        BoundCase{Operation::Evaluate, "(2.0*x)**(10**30)", TOO_LARGE},
        // A value kept beyond the range is refused as the operand of a function or a power:
        // rebuilding the expression computes it, and 10 to it would take terabytes.
        BoundCase{Operation::Factor, "10**cosh(1e13)", TOO_LARGE},
        BoundCase{Operation::Simplify, "exp(cosh(1e13))", TOO_LARGE},
        BoundCase{Operation::Latex, "sin(exp(1e13))", TOO_LARGE},
        BoundCase{Operation::Factor, "10**(x*cosh(1e13))", TOO_LARGE},
        BoundCase{Operation::Latex, "sqrt(0.5**(10**30))", TOO_SMALL},
        BoundCase{Operation::Factor, "exp(1e13) + x", "x + exp(10000000000000.0)"},
        // A product computes a power of a number as it is built; CLN gave 1.0 for these.
        BoundCase{Operation::Evaluate, "-21e308**3**+400", TOO_LARGE},
        BoundCase{Operation::Latex, "x*21e308**3**400", TOO_LARGE},
        BoundCase{Operation::Solve, "x - 21e308**3**400", TOO_LARGE},
        // 999 roots, each holding the 494 terms of (y + 1)**493: 115 million characters in all
        // (found by fuzzing). The 1,000 roots of a polynomial of degree 1,000 are listed.
        BoundCase{Operation::Solve, "(y + 1)**493*8 + 999 + (x + 1)**999",
                  "error: the result is too long to show: the list has more than 1000000 "
                  "characters"},
        // An equation too long to show is named as the equation in the message; a short one
        // by its text.
        BoundCase{Operation::Solve, "x**x*b + 5**32891",
                  "error: cannot solve the equation for x: no formula applies, and the numeric "
                  "search needs numbers in place of the symbol b"},
        BoundCase{Operation::Solve, "x**x*b + 5**3",
                  "error: cannot solve b*x**x + 125 = 0 for x: no formula applies, and the "
                  "numeric search needs numbers in place of the symbol b"},
        // Each root holds (3*y + A)**493 multiplied out, as 494 powers of X: too many for
        // normal() to decide whether a root put back is 0, and too long to show.
        BoundCase{Operation::Solve, "33*X**(86**X**(3*y + A)**493*x)**49 + 2",
                  "error: the result is too long to show: the list has more than 1000000 "
                  "characters"},
        BoundCase{Operation::Simplify, "x**-21e308**3**+400", TOO_LARGE},
        BoundCase{Operation::Latex, "-1e308**1e308", TOO_LARGE},
        BoundCase{Operation::Latex, "x + 0.5**(10**30)",
                  "x + 0.5^{1000000000000000000000000000000}"},
        // Solving reads floats as exact numbers: this one would have 10**29 digits.
        BoundCase{Operation::Solve, "0.5**(10**30) + x", TOO_SMALL},
        BoundCase{Operation::Solve, "x + 2.0**(10**30)", TOO_LARGE},
        // The root (-1/(2*c**3))**(10**8/101) raises the coefficient 1/2 on its own: 298,000
        // digits, and comparing the 101 roots took 10 s.
        BoundCase{Operation::Solve, "x**101e-8*10*c**3 + 5", "error: the power is too large"},
        // Found by fuzzing: checking a root put a small float into x**(-1/x**8), and the
        // power of it took all memory; in doubles the value underflows to 0 on an interval.
        BoundCase{Operation::Solve, "x**x**(-1/x**8)", "[]"},
        // (-4)**(-65536) is 0 in doubles, but no root.
        BoundCase{Operation::Solve, "x**(-x**8)", "[]"},
        // An exponent beyond double in both parts: inf - inf let it through to CLN, which
        // threw from inside the power GiNaC was building (and GiNaC leaked it).
        BoundCase{Operation::Evaluate, "(-0.25)**(4e39456 - 1e39442*I)", TOO_SMALL},
        // No digit of the angle 1e400*log(0.25) is known at the working precision; it gave 1.0.
        BoundCase{Operation::Evaluate, "0.25**(1e400*I)", "error: the power cannot be computed"},
        // Found by fuzzing: the root's power 10**41 of (40/t**e308)**(1/101) raised 40**(1/101).
        // As a fraction, the exponent 1.01e-39 has the denominator 10**41.
        BoundCase{Operation::Solve, "x**101e-41*t**e308-045+5",
                  "error: the exponent is too large: a power of an expression with symbols may "
                  "have a fraction as exponent whose denominator"},
        // GiNaC takes the content 10**(-4001) out of the base once it holds fractions.
        BoundCase{Operation::Solve, "(1e-4001*x+987654722)**999E9+3*abs(361)**999",
                  "error: the power is too large"},
        // GiNaC expands a sum to the power n + b as (sum)**n*(sum)**b, n the constant term of
        // the exponent: here 4**9, from a fuzz input that hung in factor and simplify.
        BoundCase{Operation::Factor, "(x**7 + x)**((2*I*x + 4)**9) + 1",
                  "error: the polynomial degree 1835008 is above the limit"},
        BoundCase{Operation::Factor, "(x**7 + x)**((2*I*x + 4)**9)", "(x**7 + x)**(2*I*x + 4)**9"},
        BoundCase{Operation::Factor, "(x + 1)**(y + 30000)", "(x + 1)**(y + 30000)"},
        BoundCase{Operation::Factor, "(x + 1)**(y + 3) + 1", "(x + 1)**(y + 3) + 1"},
        // I, -1 and -I to huge powers are taken modulo their period: GiNaC computed them in
        // floats (1.0*I), or overflowed and leaked the power it was building.
        BoundCase{Operation::Simplify, "I**(45**80)", "I"},
        BoundCase{Operation::Simplify, "(-I)**(45**80)", "-I"},
        BoundCase{Operation::Simplify, "(-1)**(45**80)", "-1"},
        BoundCase{Operation::Simplify, "sqrt(I)**(45**80)", "sqrt(I)"},
        BoundCase{Operation::Simplify, "((-1)**(1/3))**(10**30 + 1)", "-I**(1/3)*I"},
        BoundCase{Operation::Simplify, "2**I**090**30000", "2"},
        // abs(a) to an even power raises a's numbers: GiNaC writes it as a**(n/2)*conj(a)**(n/2).
        BoundCase{Operation::Latex, "abs(x/7**20000)**20", "error: the power is too large"},
        BoundCase{Operation::Latex, "abs(3*x)**4", "81 \\left|x\\right|^{4}"},
        // The same when the exponent's constant is negative, and for a product's coefficient.
        BoundCase{Operation::Factor, "(x**7 + x)**(-(2*I*x + 4)**9) + 1",
                  "error: the polynomial degree"},
        BoundCase{Operation::Factor, "(3*x**8)**((I*x - 400)**9) + 1", TOO_LARGE_TO_EXPAND},
        // Sums in exponents of sums in exponents: each of 1,327 terms holds another 1,327.
        BoundCase{
            Operation::Solve,
            "(x*x**133**(x*x**133**x*y*(x + A + 3)**50 + 7)**x*y*(x + A + 3)**50 + 7)**e + 500",
            "error: the expression is too large to expand: its terms times the terms inside"},
        BoundCase{
            Operation::Steps,
            "(x*x**133**(x*x**133**x*y*(x + A + 3)**50 + 7)**x*y*(x + A + 3)**50 + 7)**e + 500",
            "error: the expression is too large to expand: its terms times the terms inside"},
        // Found by fuzzing: GiNaC raises sums with complex coefficients far more slowly.
        BoundCase{Operation::Steps, "((3 - I)*x + y)**999 + x",
                  "error: the expression is too large to expand: multiplying out its products"},
        BoundCase{Operation::Simplify, "((3 - I)*x + y)**999 + x", "x + ((3 - I)*x + y)**999"},
        // GiNaC multiplies out the real and imaginary parts of a product to take its real part,
        // also for abs of an exponential; these ran for minutes (found by fuzzing).
        BoundCase{Operation::Latex, "real_part(x*(y + 1)**999)",
                  "error: the expression is too large to"},
        BoundCase{Operation::Latex, "imag_part(x*(y + 1)**999)",
                  "error: the expression is too large to"},
        BoundCase{Operation::Latex, "abs(exp(x*(y + 1)**999))",
                  "error: the expression is too large to"},
        BoundCase{Operation::Latex, "abs(2**(x*(y + 1)**999))",
                  "error: the expression is too large to"},
        // Expanding the real part of 2**u takes the number out of u: here 2**(-5**95), which
        // CLN computed for ever (found by fuzzing).
        BoundCase{Operation::Latex, "abs(exp(k*2**(k - 5)**95))",
                  "error: the expression is too large"},
        BoundCase{Operation::Latex, "imag_part(k*2**(k - 5)**95)",
                  "error: the expression is too large"},
        // So does the real part of x**u and of exp(u), with the parts of u multiplied out:
        // 133**(14**20) here (found by fuzzing).
        BoundCase{Operation::Latex, "imag_part(x**133**(y*x + 14)**20*x)",
                  "error: the expression is too large"},
        BoundCase{Operation::Latex, "imag_part(exp(133**(y*x + 14)**20))",
                  "error: the expression is too large"},
        // The real part of 2**A is a sum of two terms, as a symbol's is: GiNaC worked out
        // 2**15 terms for a second before the result was refused by its size.
        BoundCase{Operation::Latex, "imag_part(a*b*c*d*e*f*g*h*i*j*k*m*2**A*3**B*5**C)",
                  TOO_LARGE_TO_EXPAND},
        // The real part of a quotient holds the divisor multiplied out in every term, and each
        // term its factors: these were refused by their size only after GiNaC built them, for
        // 0.2 s to 14 s (found by fuzzing).
        BoundCase{Operation::Latex, "real_part(1/(X**2*VV*V*t*V**V/XV - 3*AI/s)*B)",
                  "error: the expression is too large"},
        BoundCase{Operation::Latex,
                  "real_part(F*y*BBxB*RRR*exp(b)*x*E1*v*VV*V**VVV*VVeV*x**2*5**(x**2))",
                  "error: the expression is too large"},
        BoundCase{Operation::Simplify, "real_part(1/(x + y))",
                  "(real_part(x) + real_part(y))/((imag_part(x) + imag_part(y))**2 + "
                  "(real_part(x) + real_part(y))**2)"},
        BoundCase{Operation::Simplify, "abs(exp(x**2 + y))",
                  "exp(-imag_part(x)**2 + real_part(x)**2 + real_part(y))"},
        // The abs of a product is raised factor by factor once its exponent is even, and
        // dividing by it made the exponent even: a number of 22 million digits, printed for
        // seconds (found by fuzzing).
        BoundCase{Operation::Simplify, "abs(x/4936**17576)*x/abs(x/4936**17576)**343",
                  "error: the power is too large"},
        // A power of a sum with some 10**300 terms was estimated at half a term: the count
        // of its monomials lost every digit. Steps ran for minutes (found by fuzzing).
        BoundCase{Operation::Steps, "(imag_part(Y/X/XX**9 + 4)**9 + 4)**8 + x",
                  TOO_LARGE_TO_EXPAND},
        BoundCase{Operation::Factor, "(imag_part(Y/X/XX**9 + 4)**9 + 4)**8 + x",
                  TOO_LARGE_TO_EXPAND},
        // Each level of a tower doubles the parts to work out, and a power n multiplies them.
        BoundCase{Operation::Latex, "abs(2*x*2**x**x**2**x**2**r**361)**6",
                  "error: the expression is too large to take its real and imaginary parts apart"},
        BoundCase{Operation::Latex, "real_part(x*y*2**x**2**x**2**x**2**x**2**x**2**x**2**b)",
                  "error: the expression is too large to take its real and imaginary parts apart"},
        BoundCase{Operation::Latex, "abs(exp(x*y*2**x**2**x**2**x**2**x**2**x**2**x**2**b))",
                  "error: the expression is too large to take its real and imaginary parts apart"},
        // The abs of a product's float power is shown as the product's abs, and that is bounded
        // as its own: 1/abs(7**(...)*sin(...)) was shown, and refused when read back (found by
        // fuzzing).
        BoundCase{Operation::Latex, "abs(imag_part(7**r**x**2**a + 1)**(-1.0))",
                  "error: the expression is too large to take its real and imaginary parts apart"},
        BoundCase{Operation::Latex, "abs((x*y)**(-1.0))", "\\frac{1}{\\left|x y\\right|}"},
        // The printer writes the conjugates of a factor's parts as their abs, which GiNaC works
        // out with the real part of each exponent: the factored form of a tower of sums in abs
        // was printed for 2 s, to be refused as too long (found by fuzzing).
        BoundCase{
            Operation::Factor,
            "(x*-11e08 + 1*x**0 + 3*abs(N5*x*0.2**xa*x*0.2**x**2**x**2**y**2**x**S**x**2**x"
            "**2**x**2**x**Z**x + 7*x**2**x**2**x**2**w**E361)**4)**99.0 + I*xf/ff*sqrt(-11e8)",
            "error: the expression is too large to take its real and imaginary parts apart"},
        // GiNaC's parts share their pieces, which evaluating walks again each time they are met:
        // 1.6 million parts, 14 s (found by fuzzing).
        BoundCase{Operation::Evaluate, "imag_part(X*V**exp(v**4*Y/W/X*s/W**V)**e/d)**5",
                  "error: the expression is too large: written out in full"},
        BoundCase{Operation::Simplify, "abs(exp(x*(y + 1)))",
                  "exp(-imag_part(x)*imag_part(y) + real_part(x) + real_part(x)*real_part(y))"},
        // normal() took the float of a kept power for a symbol, and its gcd put an integer in
        // for it and raised that to 10**30 (found by fuzzing).
        BoundCase{Operation::Factor, "0.5**(10**30) + (a - b*x)**(-5)", TOO_SMALL},
        BoundCase{Operation::Simplify, "0.5**(10**30)*x + 1/(x + 1)", TOO_SMALL},
        // Expanded, X**((3*y + A)**493) is a product of 494 powers of X, each a variable of
        // its own: they were counted as one, and normal() worked for a second first.
        BoundCase{Operation::Solve, "33*X**(86*X**(3*y + A)**493*x)**49 + 2",
                  "error: cannot factor: the polynomial has 497 different symbols"},
        // GiNaC's degree() threw for the power beyond 32 bits.
        BoundCase{Operation::Solve, "x + 0.8**9060401000", TOO_SMALL},
        // So it did ordering the factors of a product to print it (found by fuzzing).
        BoundCase{Operation::Latex, "(x + sinh(4722)**999987627361)*(x + 1)",
                  "\\left(x + \\sinh{\\left(4722 \\right)}^{999987627361}\\right) "
                  "\\left(x + 1\\right)"},
        // An odd power kept beyond the range with a negative base is shown with the sign out,
        // and that text is refused: so is the power (found by fuzzing).
        BoundCase{Operation::Latex, "(-2e-3982*a)**99", TOO_SMALL},
        BoundCase{Operation::Latex, "-(2e-3982*a)**99", TOO_SMALL},
        BoundCase{Operation::Latex, "(2e-3982*a)**99",
                  "\\left(2.0 \\cdot 10^{-3982} a\\right)^{99}"},
        // Equal terms join into a multiple, 2*0.5**(10**30), and that text is refused as well
        // (found by fuzzing).
        BoundCase{Operation::Latex, "0.5**(10**30) + 0.5**(10**30)", TOO_SMALL},
        // Equal factors join into a power, cosh(4e22)**2, refused when typed (found by fuzzing).
        BoundCase{Operation::Latex, "cosh(4e22)*cosh(4e22)", TOO_LARGE},
        BoundCase{Operation::Latex, "3*y/36.5**(-1432**E)/36.5**(-1432**E)", TOO_SMALL},
        BoundCase{Operation::Latex, "cosh(4e22)/cosh(4e22)", "1"},
        BoundCase{Operation::Latex, "2*cosh(4e22)*cosh(4e21)",
                  "2 \\cosh{\\left(4.0 \\cdot 10^{21} \\right)} \\cosh{\\left(4.0 \\cdot 10^{22} "
                  "\\right)}"},
        BoundCase{Operation::Latex, "I**(9**32270.001) + I**(9**32270.001) - 5",
                  "error: the power cannot be computed"},
        BoundCase{Operation::Latex, "(-2e-3982*a)**98",
                  "\\left(2.0 \\cdot 10^{-3982} a\\right)^{98}"},
        // The radicand 419594343911378*10**83048: its factors 2 and 5 are divided out by
        // powers, where one at a time took seconds.
        BoundCase{Operation::Solve, "x*x*+11e-0520^160-5",
                  "[-1.09161674636531e+41517, 1.09161674636531e+41517]"},
        BoundCase{Operation::Solve, "x**2 - 2**101*3**7",
                  "[-30399297484750848*sqrt(6), 30399297484750848*sqrt(6)]"},
        // normal() raised the base's content 1/2 to the whole part of -400777777772.5.
        BoundCase{Operation::Solve, "x + (y + 2.5)**(z - 400777777772.5)*w",
                  "error: the polynomial degree 40077777777"},
        // 4**((y + 14)**91) expands to 4**(14**91) times the rest, but over one denominator
        // it stays a power: the step text, which expands, refuses; solve finds the root.
        BoundCase{Operation::Steps, "x*pi*4**((y + 14)**91)", TOO_LARGE_TO_EXPAND},
        BoundCase{Operation::Solve, "x*pi*4**((y + 14)**91)", "[0]"},
        BoundCase{Operation::Solve, "(x + 1)**(y + 30000)",
                  "error: cannot solve (x + 1)**(y + 30000) = 0 for x: no formula applies"},
        // Floats beyond the double range stay themselves, where doubles made them 0.
        BoundCase{Operation::Solve, "x - 1e-4001", "[1.0e-4001]"},
        BoundCase{Operation::Solve, "x - 1e400", "[1.0e+400]"},
        BoundCase{Operation::Solve, "x**2 - 1e-700", "[-1.0e-350, 1.0e-350]"},
        BoundCase{Operation::Solve, "x**4 - 1e-2000",
                  "[-1.0e-500, 1.0e-500, -1.0e-500*I, 1.0e-500*I]"},
        BoundCase{Operation::Solve, "x**3 - 1e-900*x", "[-1.0e-450, 0.0, 1.0e-450]"},
        BoundCase{Operation::Latex, "((9*x + 18)**2*y)**60000", "error: the power is too large"},
        BoundCase{Operation::Solve, "x**x**(-x**(-x**3))", "[]"},
        // exp of a huge integer stays one exact number, not exp(1) to a huge degree.
        BoundCase{Operation::Solve, "x - exp(10**20)", "[exp(100000000000000000000)]"},
        BoundCase{Operation::Factor, "x**2 - exp(10**10)", "x**2 - exp(10000000000)"},
        BoundCase{Operation::Factor, "exp(2) - 1", "(E - 1)*(E + 1)"},
        // The double-angle rules would raise their substitute to the power 37**30.
        BoundCase{Operation::Simplify, "cos(1)**(-37**30)",
                  "1/cos(1)**111186413610993811950185637819224232932533011049"},
        // GiNaC counts degrees in 32-bit integers: larger exponents of expressions with symbols
        // are refused as read, however the power comes about.
        BoundCase{Operation::Evaluate, "((2*x + 1)**999987627361 - x)**3",
                  "error: the exponent is too large"},
        BoundCase{Operation::Latex, "x**(1/3000000000)", "error: the exponent is too large"},
        BoundCase{Operation::Latex, "(x**2000000)**2000000", "error: the exponent is too large"},
        BoundCase{Operation::Latex, "x**2000000000*x**2000000000",
                  "error: the exponent is too large"},
        BoundCase{Operation::Latex, "x**2147483647", "x^{2147483647}"},
        // Roots of a huge index are kept as they are instead of raising the radicand.
        BoundCase{Operation::Simplify, "(12354321)**97⁻¹1", "12354321**(1/7153014030880804126753)"},
        BoundCase{Operation::Simplify, "3**(5/200001)", "3**(5/200001)"},
        BoundCase{Operation::Simplify, "(2**100000)**(1/100000)", "2"}));

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

TEST(BoundsLargeInputs, GiveTheValueOrNameTheLimit) {
    struct Case {
        Operation operation;
        std::string input;
        std::string result;
    };
    const std::string deep_sin = repeated("sin(", 500) + "x" + repeated(")", 500);
    const std::string sin_190 = repeated("sin(", 190) + "0" + repeated(")", 190);
    for (const Case& c : {
             Case{Operation::Latex, repeated("(", 10000) + "x" + repeated(")", 10000),
                  "error: the expression is too long: at most 10000 characters are accepted"},
             Case{Operation::Latex, repeated("(", 150) + "x" + repeated(")", 150), "x"},
             Case{Operation::Latex, deep_sin,
                  "error: the expression is nested too deeply: at most 200 levels are accepted"},
             Case{Operation::Evaluate, sin_190, "0.0"},
             // 5,000 terms within the length limit
             Case{Operation::Simplify, "x" + repeated("+x", 4999), "5000*x"},
             Case{Operation::Latex, "10**10**10",
                  "error: the power is too large: its exact value would have more than 100,000 "
                  "digits"},
             Case{Operation::Factor, "x**100000 - 1",
                  "error: the polynomial degree 100000 is above the limit of 1000"},
             Case{Operation::Expand, "(x+1)**5000",
                  "error: the polynomial degree 5000 is above the limit of 1000"},
         }) {
        EXPECT_EQ(run(c.operation, c.input), c.result) << c.input.substr(0, 60);
    }
}

// Every result shown reads back as the same text: floats at the edges of the range, and exact
// numbers up to the length that the parser accepts; longer results are refused as shown.
TEST(BoundsRoundTrip, ShownResultsReadBack) {
    for (const std::string input :
         {"9.99999999999999e100000", "-9.5e100000", "1e-100000", "1.0000000000000001e-100000",
          "1e100000*9", "exp(230258.0)", "exp(-230258.0)", "(1e-99999 + 2*I)/10", "x*1e99999",
          "10**9999", "sin(10**9990)", "2.5e-100000 + x"}) {
        try {
            const std::string shown = cas::print_result(cas::parse(input));
            EXPECT_EQ(cas::print_result(cas::parse(shown)), shown) << input;
        } catch (const cas::CasError& e) {
            ADD_FAILURE() << input << ": " << e.what();
        }
    }
    for (const char* input : {"10**10000", "sin(10**100000)", "2**30000*x + 3**20000*y"}) {
        try {
            const std::string shown = cas::print_result(cas::parse(input));
            ADD_FAILURE() << input << " was shown with " << shown.size() << " characters";
        } catch (const cas::CasError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "the result is too long to show: it has more than 10000 characters, the "
                      "most an expression may have")
                << input;
        }
    }
}

// Large equations explained step by step: factor and solve work on the equation as written,
// not on its expansion (a polynomial of degree 500 in floats); an expansion of more terms than
// the step text shows is refused by name.
TEST(BoundsSteps, LargePowersAreExplainedOrRefused) {
    struct Case {
        const char* input;
        bool explained;
        const char* text;  // the last line, or the message
    };
    for (const Case c : {
             Case{"(x*1e-400 + 3*x + 7)**500", true, "x = [-2.33333333333333]"},
             Case{"(8*x+7)**500", true, "x = [-7/8]"},
             Case{"(x+y+1)**43", true, "x = [-y - 1]"},
             // Found by fuzzing: expanding put 1,326 terms into the exponent that solve met.
             Case{"(x*2+3*x**1+33*x**(1+3*x+A)**50*01*x+7)**e+500", false,
                  "cannot solve (33*x*x**(3*x + A + 1)**50 + 5*x + 7)**e + 500 = 0 for x: no "
                  "formula applies, and the numeric search needs numbers in place of the symbols A "
                  "and e"},
             Case{"(x+y+z+1)**30", false,
                  "the equation has 5456 terms once expanded: too many to explain step by step "
                  "(at most 1000)"},
         }) {
        const cas::StepOutcome outcome = cas::step_by_step(c.input);
        if (!c.explained) {
            EXPECT_EQ(outcome.kind, cas::StepOutcome::Kind::Failed) << c.input;
            EXPECT_EQ(outcome.message, c.text) << c.input;
            continue;
        }
        ASSERT_EQ(outcome.kind, cas::StepOutcome::Kind::Explained) << c.input << outcome.message;
        ASSERT_FALSE(outcome.lines.empty());
        const std::string& last = outcome.lines.back();
        EXPECT_NE(last.find(c.text), std::string::npos) << c.input << ": " << last;
    }
}

// A power kept beyond the range with a negative exponent prints as 1/b**e, which reads back as
// the same kept power; anything built on top of it is still refused.
TEST(BoundsParse, KeptPowersBelowTheLineReadBack) {
    for (const char* input :
         {"cos(1)**(-2e224)", "0.5**(-2e224)", "pi**(-1e6)", "x + cos(1)**(-1e6)"}) {
        const std::string printed = cas::print(cas::parse(input));
        EXPECT_NE(printed.find("1/"), std::string::npos) << printed;
        EXPECT_EQ(cas::print(cas::parse(printed)), printed) << input;
    }
    EXPECT_THROW(cas::parse("1/cos(1)**2e224*2"), cas::CasError);
    EXPECT_THROW(cas::parse("2/cos(1)**2e224"), cas::CasError);
}

// Exact roots closer together than any double, or smaller than one, are still told apart.
// Each pair of the 18 roots differs only in a 9th root that is tiny against their common part
// at the sample; normal() of a difference in thirty symbols, one to the power 60, took 20 s
// (found by fuzzing).
TEST(BoundsSolve, RootsThatDifferInASmallPartAreToldApart) {
    const char* const input =
        "abs(iNaC5powerERRRR^E12*πx*3^E1*BBxB*-BBBx*B*v*BF*Bxy**6E1*BBxB*πx*4^E11v*E1"
        "*v*BBBxpiBBxpixBBB*-1*8+2*x*4^E11v*E1*v*BBBxpiBBxpixBBB*-BB*BxBVVVVVVVTVVVVV"
        "*VVV^VVVHVVVVyI⁰*RXRXXXRRRR^E12*πx*3^E1*BBxB*-BBBx*B*v*BF*Bxy**6E1*BBxB*πx*4"
        "^E11v*E1*v*BBBxpiBBxpixBBB*-1*8+2*x*4^E1A1v*E1*v*BBBxpiBBxpixBBB*-BBBx*BVVVV"
        "VVVTVVVVV*VVV^VVVHVVVVyI⁰*Y/WsX÷XXXXXX*VV*x0*+8)**9*100+I1+IRπ*a";
    const auto roots = cas::solve(cas::parse(input), cas::x_symbol());
    EXPECT_EQ(roots.size(), 18u);
}

// A binomial of degree 999 with a complex coefficient of 600 digits: the general root finding
// took 3 s and gave up; its roots come from the m-th root of the radicand.
TEST(BoundsSolve, ComplexBinomialWithHugeCoefficients) {
    const auto roots = cas::solve(cas::parse("((4 + I)*x)**999*100 + 8*I"), cas::x_symbol());
    ASSERT_EQ(roots.size(), 999u);
    for (std::size_t k = 0; k < roots.size(); k += 97) {
        const GiNaC::numeric r = GiNaC::ex_to<GiNaC::numeric>(roots[k]);
        const std::complex<double> z(r.real().to_double(), r.imag().to_double());
        const std::complex<double> value =
            100.0 * std::pow(std::complex<double>(4, 1) * z, 999) + std::complex<double>(0, 8);
        EXPECT_LT(std::abs(value), 1e-9) << cas::print(roots[k]);
    }
}

TEST(BoundsSolve, TinyExactRootsStayApart) {
    const auto roots = cas::solve(cas::parse("x**2 - 10**(-700)"), cas::x_symbol());
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE((roots[0] + roots[1]).is_zero());
    EXPECT_TRUE((roots[1] - GiNaC::pow(10, -350)).is_zero()) << cas::print(roots[1]);
}

// Inputs the fuzzers found: GiNaC's own faults while solving reach the user as a sentence.
TEST(BoundsSolve, LibraryFaultsAreSentences) {
    struct Case {
        const char* input;
        const char* message;
    };
    const char* const POWER_OF_ZERO =
        "cannot solve with 0**(x): a power of 0 is 0 for a positive exponent and undefined "
        "otherwise, so it has no logarithm to solve with";
    for (const Case& c : {Case{"x*0**x* 10*6", POWER_OF_ZERO}, Case{"x**x*0**x*2", POWER_OF_ZERO},
                          // The equation is named with its floats, as typed.
                          Case{"log(x,log(x, 1e3082*U) - 1e7082) - 3",
                               "cannot solve log(x)/log(log(x)/log(1.0e+3082*U) - 1.0e+7082) - 3 "
                               "= 0 for x: no formula applies, and the numeric search needs "
                               "numbers in place of the symbol U"},
                          Case{"y*x + 0.5*sin(x)",
                               "cannot solve x*y + 0.5*sin(x) = 0 for x: no formula applies, and "
                               "the numeric search needs numbers in place of the symbol y"},
                          // All of them, by name, whatever order GiNaC keeps them in.
                          Case{"y*x + b*sin(x) + a*exp(x)",
                               "cannot solve x*y + a*exp(x) + b*sin(x) = 0 for x: no formula "
                               "applies, and the numeric search needs numbers in place of the "
                               "symbols a, b and y"}}) {
        try {
            cas::solve(cas::parse(c.input), cas::x_symbol());
            ADD_FAILURE() << c.input << " was solved";
        } catch (const cas::CasError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.input;
        }
    }
}

TEST(BoundsNumericFunctions, ValuesBeyondTheRangeAreInfiniteInDoubles) {
    const GiNaC::symbol& x = cas::x_symbol();
    struct Case {
        const char* input;
        double expected;
    };
    for (const Case& c : {Case{"exp(10**20) + x", HUGE_VAL}, Case{"exp(1e13)*x", HUGE_VAL},
                          Case{"x - exp(1e13)", -HUGE_VAL}, Case{"0.5**(10**30) + x", 1.0}}) {
        const cas::NumericFunction f(cas::parse(c.input), {x});
        const double at = 1.0;
        EXPECT_EQ(f.evaluate_at(std::span<const double>(&at, 1)), c.expected) << c.input;
    }
}

}  // namespace
