#pragma once
// The limits that keep every request of the algebra layer short. Each is enforced with a
// CasError that says which limit was hit, never with a crash, a hang or a huge allocation.
#include <ginac/ginac.h>

#include <cstddef>
#include <string_view>

namespace cas {

// Largest decimal exponent of a number in the input, as in 1e100000.
inline constexpr long MAX_FLOAT_EXPONENT = 100'000;
// Longest expression text accepted, in characters.
inline constexpr std::size_t MAX_INPUT_LENGTH = 10'000;
// Longest list of results shown, such as the solutions, in bytes of text: the 1,000 roots of a
// polynomial of degree 1,000 take some 40,000.
inline constexpr std::size_t MAX_LIST_LENGTH = 1'000'000;
// Longest text the printers build, in bytes. A result shown has at most MAX_INPUT_LENGTH
// characters, but a part GiNaC shares is printed again each time it is met, and the imaginary
// part of X*V**exp(v**4*Y/W/X*s/W**V)**e/d ran to 16 MB.
inline constexpr std::size_t MAX_PRINTED_TEXT = 1'000'000;
// Deepest nesting of parentheses, function calls and powers accepted.
inline constexpr int MAX_NESTING_DEPTH = 200;
// Most decimal digits an exact power may produce (numerator and denominator each).
inline constexpr double MAX_POWER_DIGITS = 100'000;

// Largest exponent, numerator and denominator alike, of a power of an expression with symbols:
// GiNaC counts degrees in 32-bit integers.
inline constexpr long MAX_SYMBOLIC_EXPONENT = 2'147'483'647;

// Polynomials of higher degree are refused by expand, factor and solve.
inline constexpr int MAX_POLYNOMIAL_DEGREE = 1000;
// Expansions estimated to give more terms than this are refused before they start.
inline constexpr double MAX_EXPANDED_TERMS = 100000;
// Expansions whose coefficients are estimated to have more decimal digits in all are refused.
inline constexpr double MAX_EXPANDED_DIGITS = 2'000'000;
// Expansions whose terms are estimated to hold more factors in all are refused: powers of
// powers with sums in the exponent, such as X**((x + y + 1)**40), multiply them.
inline constexpr double MAX_EXPANDED_FACTORS = 500'000;
// Products of sums whose multiplication GiNaC is estimated to take more term operations for
// are refused: (a + 1)*(b + 1)*...*(m + 1) costs about the square of its 2**13 terms.
inline constexpr double MAX_EXPANSION_WORK = 20'000'000;
// Real and imaginary parts whose taking apart is estimated to work out more parts are refused:
// each product, power or function doubles the parts below it, and the real part of
// x*y*2**x**2**x**2**x**2**x**2**x**2**x**2**b with 49,152 took 1.3 s.
inline constexpr double MAX_REAL_PART_WORK = 10'000;
// Expressions with more parts, each counted as often as it is met, are refused where GiNaC
// builds them sharing parts (real parts, abs): evaluating and printing walk every part.
inline constexpr double MAX_UNROLLED_PARTS = 200'000;
// Parts of an equation, counted as often as they are met, above which the insides of its
// functions are not brought over one denominator.
inline constexpr double MAX_NORMALIZED_PARTS = 10'000;
// Parts of an equation, counted so, above which a message names it without its text.
inline constexpr double MAX_NAMED_PARTS = 4'000;
// normal() is refused for expressions estimated to have more terms once expanded: GiNaC adds
// the terms' fractions one at a time, in time that grows with the square of their number
// (0.3 s for 5,000 terms, 1.8 s for 10,000).
inline constexpr double MAX_NORMAL_TERMS = 4000;
// expand() and normal() also expand the arguments of functions and symbolic exponents, and
// each term of the result carries them: GiNaC compares them whenever it sorts terms, and walks
// them whenever it takes the result apart. Terms times the terms inside, at every level, stay
// below this.
inline constexpr double MAX_NORMAL_NESTED_TERMS = 1'000'000;
// normal() over a denominator with a power of a sum cancels the greatest common divisor of the
// expanded numerator and denominator, in time that grows with their terms and steeply with the
// variables: 0.36 s for a + 1/(a product of 5 symbols and 3 more of 5)**9 (221 terms, 21
// variables), 5 s with 5 products of 8, while 12 variables in 4,370 terms took 0.1 s. Terms
// times the cube of the variables stay below this.
inline constexpr double MAX_NORMAL_GCD_WORK = 3'000'000;
// simplify factors its form over one denominator only up to this many terms, counted as for
// MAX_NORMAL_NESTED_TERMS: factoring expands, normalizes and walks it several times over, and
// took 0.3 s for a numerator of 2,003 terms.
inline constexpr double MAX_SIMPLIFY_FACTOR_TERMS = 500;
// ... and only while its numerator's degree times the digits of its largest coefficient stays
// below this, a tenth of MAX_FACTOR_SIZE: factoring is one candidate among several there, and
// FLINT took 0.1 s for the numerator of 2*(x**2 + 3*x + 7)**125 + 3 (degree 250, 160 digits).
inline constexpr double MAX_SIMPLIFY_FACTOR_SIZE = 10'000;
// Polynomials in one variable whose degree times the decimal digits of their largest
// coefficient is above this are not factored: FLINT took 4 s for (x + 1)**999 - 1 (degree 999,
// 300 digits) and about 0.3 s at a fifth of that.
inline constexpr double MAX_FACTOR_SIZE = 100'000;
// Polynomials in several variables are not factored when the product of their two highest
// degrees in any variable times the digits of their largest coefficient is above
// MAX_FACTOR_SIZE, unless they are shown irreducible first: FLINT took 1.2 s for
// (x**2 + 7)**30 + y**100 (degrees 60 and 100, 33 digits) and over a minute for
// (x**2 + 7)**58 - y**188, while (x + y)**60 - (x - y)**60 (60, 60 and 18 digits) takes 10 ms.
// Polynomials in three or more variables, of more than two terms, are also not factored when
// the product of their three highest degrees in any variable is above this, unless they are
// shown irreducible first. FLINT factors an image in two of the variables, and the time follows
// the degrees, not the digits: (2*z - x*y*z)**45 + (3*x*z - x*y)**45 (degrees 45, 45 and 45)
// took 3.4 s, (2*z - x**2*y**2*z)**30 + (y*z**2 + 1)**30 (60, 60 and 60) 1.4 s, while sums of
// powers of the same shape below the limit take under 0.15 s, and (x + y + z)**30 - 1 (27,000)
// 30 ms. Variables found only together, as x*z, count as one (they are factored as one): FLINT
// took 11 s for (x*z + 1)**55 + y**45 in three. Two terms are left to FLINT, which takes them as
// a polynomial in one variable: x**40*y**40*z**40 - 1 takes 10 ms.
inline constexpr double MAX_FACTOR_DEGREES_IN_THREE = 50'000;
// The real roots of a polynomial of degree above 100 are counted exactly by a chain of
// remainders, whose work, counted as degree times coefficient bits times a logarithm of the
// bits at each step, stays below this: about a nanosecond each, 0.18 s for a polynomial of
// degree 100 with coefficients of 30 digits, 2 s for degree 200.
inline constexpr double MAX_REAL_ROOT_COUNT_WORK = 300'000'000;
// FLINT's factoring in several variables has inputs of a few terms, far inside the limits above,
// that take it minutes: (y**40 + z**37 + y*z + 3)**2 - 4*y**2 (degrees 80 and 74) over 20 s,
// while (y**20 + z**17 + y*z + 3)**2 - 4*y**2 takes 0.3 s and products of other sums of degree
// 200 a few milliseconds. Where the two highest degrees multiply to at least this, and the
// polynomial is not shown irreducible first, FLINT factors it in a child process, which is
// stopped after MAX_FACTOR_SECONDS.
inline constexpr double MIN_BOUNDED_FACTOR_DEGREES = 400;
inline constexpr double MAX_FACTOR_SECONDS = 0.5;
// Most variables (symbols, and functions or powers standing in as variables) a polynomial may
// have for factor: FLINT's work to pack the exponents grows with their count times the terms.
inline constexpr std::size_t MAX_FACTOR_VARIABLES = 64;
// ... and the most factors in all its terms times its variables: reading the terms into FLINT
// and the factors back walks every factor for every variable, and (a product of 7 symbols
// and 5 more)**9 + 8 (2,003 terms, 126,000 factors, 42 variables) took 0.8 s, 792 terms with
// 22,000 factors in 24 variables 0.15 s.
inline constexpr double MAX_FACTOR_WORK = 2'000'000;

// Throws CasError when a polynomial degree is above MAX_POLYNOMIAL_DEGREE.
void check_polynomial_degree(double degree);
// Throws CasError when an expansion is estimated to give more than MAX_EXPANDED_TERMS terms.
void check_expanded_terms(double terms);
// Throws CasError when an expansion is estimated to give more than MAX_EXPANDED_DIGITS digits.
void check_expanded_digits(double digits);
// Throws CasError when an expression to put over one denominator is estimated to have more
// than MAX_NORMAL_TERMS terms once expanded.
void check_normal_terms(double terms);
// Throws CasError when terms around times terms inside a function or exponent is above
// MAX_NORMAL_NESTED_TERMS.
void check_normal_nested_terms(double terms);
// Throws CasError when terms times the cube of the variables of an expression to bring over a
// denominator with a power of a sum is above MAX_NORMAL_GCD_WORK.
void check_normal_gcd_work(double terms, double variables);
// Throws CasError when degree times coefficient digits is above MAX_FACTOR_SIZE.
void check_factor_size(double degree, double digits);
// Throws CasError when first times second times digits is above MAX_FACTOR_SIZE, for a
// polynomial in several variables whose two highest degrees are first and second.
void check_factor_size_in_two(double first, double second, double digits);
// Throws CasError when first times second times third is above MAX_FACTOR_DEGREES_IN_THREE, for
// a polynomial in three or more variables whose three highest degrees are first, second and
// third.
void check_factor_degrees_in_three(double first, double second, double third);
// Throws CasError when a polynomial to factor has more than MAX_FACTOR_VARIABLES variables.
void check_factor_variables(std::size_t count);
// Throws CasError when the factors in all terms of a polynomial to factor times its variables
// are more than MAX_FACTOR_WORK.
void check_factor_work(double factors, std::size_t variables);
// Throws CasError when expanded terms are estimated to hold more than MAX_EXPANDED_FACTORS
// factors in all.
void check_expanded_factors(double factors);
// Throws CasError when an expansion is estimated to take more than MAX_EXPANSION_WORK term
// operations.
void check_expansion_work(double work);
// Throws CasError when taking real and imaginary parts apart is estimated to work out more
// than MAX_REAL_PART_WORK parts.
void check_real_part_work(double parts);
// Throws CasError when an expression has more than MAX_UNROLLED_PARTS parts counted as often as
// they are met.
void check_unrolled_parts(double parts);
// Throws CasError when text is longer than MAX_INPUT_LENGTH characters.
void check_input_length(std::string_view text);
// Throws CasError when depth exceeds MAX_NESTING_DEPTH.
void check_nesting_depth(int depth);
// A sum whose content is not 1 and whose terms have real exact coefficients beside floats or
// complex ones, such as 1.5*x + y/7 or I*x + y/5. GiNaC takes the content out of its integer
// power when the sum's first term's coefficient divided by it is an integer, and the first term
// is the one of the lowest hash value, which changes from run to run. (The number of a sum is
// not a term: (x/3 + 2.5)**n always loses its 1/3.)
bool content_out_by_order(const GiNaC::ex& base);
// An estimate of the decimal digits of base**exponent when both are exact numbers, 0 otherwise.
double estimated_power_digits(const GiNaC::ex& base, const GiNaC::ex& exponent);
// base**exponent; throws CasError when the exact result would have more than MAX_POWER_DIGITS
// digits, instead of computing it.
GiNaC::ex checked_power(const GiNaC::ex& base, const GiNaC::ex& exponent);
// Throws CasError when e, or a factor of the product e, is a power of an expression with symbols
// whose exponent is beyond MAX_SYMBOLIC_EXPONENT, such as (2*x + 1)**999987627361.
void check_symbolic_exponents(const GiNaC::ex& e);
// Throws CasError when the product or quotient of two exact numbers would have more than
// MAX_POWER_DIGITS digits (a product of many large powers).
void check_product_size(const GiNaC::ex& a, const GiNaC::ex& b);

}  // namespace cas
