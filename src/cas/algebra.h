#pragma once
// Rewriting and inspecting expressions: simplify, expand, collect, the polynomial view, factor,
// and the structural tests that the step-by-step explanation asks.
#include <ginac/ginac.h>

#include <optional>
#include <vector>

#include "cas/limits.h"

namespace cas {

// Throws CasError when expanding e would exceed MAX_POLYNOMIAL_DEGREE, MAX_EXPANDED_TERMS or
// MAX_EXPANDED_DIGITS.
void check_expansion_limits(const GiNaC::ex& e);

// Throws CasError when the real or imaginary part of u is estimated to exceed
// MAX_REAL_PART_WORK or the expansion limits. GiNaC takes them by multiplying out the real and
// imaginary parts of u's factors, and takes the real part of u for abs(exp(u)) and abs(2**u):
// abs(exp(x*(y + 1)**999)) ran for minutes. The expansion estimated is that of u with each
// symbol, function and power with a symbolic exponent as p + I*q, p and q symbols of their own,
// and each integer power with a positive exponent, as GiNaC expands (a + I*b)**(-n) too.
void check_real_part_limits(const GiNaC::ex& u);
// The first of those checks alone: the parts GiNaC works out, each level of products, powers
// and functions doubling the work below it.
void check_real_part_doubling(const GiNaC::ex& u);
// Throws CasError when e, with each part counted as often as it is met, has more than
// MAX_UNROLLED_PARTS parts. GiNaC's real parts share their pieces: the imaginary part of
// X*V**exp(v**4*Y/W/X*s/W**V)**e/d has 1.6 million, and evaluating it took 14 s.
void check_unrolled_size(const GiNaC::ex& e);
// The parts of e, each counted as often as it is met.
double unrolled_parts(const GiNaC::ex& e);

// Throws CasError when e, multiplied out, is estimated to be beyond MAX_FACTOR_WORK: too large
// to read into FLINT and back.
void check_factor_expansion(const GiNaC::ex& e);
// check_expansion_limits(sum) and check_factor_expansion(sum), and check_normal_limits(sum)
// when the sum is brought over one denominator too, from one estimate of its expansion.
void check_factor_limits(const GiNaC::ex& sum, bool over_one_denominator);

// check_expansion_limits(e), and then the terms of e once expanded times the terms inside its
// functions and exponents, as those limits estimate them (an upper bound).
double checked_nested_terms(const GiNaC::ex& e);

// Throws CasError when e is beyond the expansion limits or, expanded, would have more than
// MAX_NORMAL_TERMS terms to bring over one denominator.
void check_normal_limits(const GiNaC::ex& e);

// A power with symbols in its exponent, such as (x + 1)**(y + 30000), stays a power when it is
// expanded, brought over one denominator or factored: nothing raises its base. When e is one,
// runs check on its base and on its exponent, each on its own, and returns true.
bool check_power_apart(const GiNaC::ex& e, void (*check)(const GiNaC::ex&));

// The input unchanged when nothing is simpler.
GiNaC::ex simplify(const GiNaC::ex& e);
// The same; when the input comes back unchanged, expansion is set to expand(e) where simplify
// expanded it on the way, and is left empty otherwise.
GiNaC::ex simplify(const GiNaC::ex& e, std::optional<GiNaC::ex>& expansion);
GiNaC::ex expand(const GiNaC::ex& e);
// e.expand(), the same expression, with the limits left to the caller: powers of sums in one
// symbol with rational coefficients are multiplied out by FLINT first, far faster than GiNaC.
GiNaC::ex expand_unchecked(const GiNaC::ex& e);
// e over one denominator, with common factors cancelled (GiNaC's normal()), after
// check_normal_limits.
GiNaC::ex normal(const GiNaC::ex& e);
// Whether normal(e) is 0; nothing where check_normal_limits refuses e, so that a check that
// can decide otherwise (by numbers, at a sample) does so.
std::optional<bool> normal_is_zero(const GiNaC::ex& e);
// The list {numerator, denominator} of e over one denominator, after check_normal_limits. It
// takes the place of normal(e).numer_denom(), which normalizes twice: the second time every
// term of the numerator brings its own copy of each exponent over one denominator again.
GiNaC::ex numer_denom(const GiNaC::ex& e);
// GiNaC's normal() and numer_denom() of e, with every power whose exponent holds another power
// with symbols in its exponent (a**(x**(2**b))) kept as it stands, as a symbol would be: for
// such towers GiNaC's own work grows exponentially with their height. Where e, with each part
// counted as often as it is met, has more than MAX_NORMALIZED_PARTS parts, every function and
// radical is kept so, its inside as it is. No limits are checked.
GiNaC::ex normal_keeping_towers(const GiNaC::ex& e);
// normal_keeping_towers(b/a), with the factors of a that certainly share no divisor with b
// kept out of normal().
GiNaC::ex quotient_keeping_towers(const GiNaC::ex& b, const GiNaC::ex& a);
GiNaC::ex numer_denom_keeping_towers(const GiNaC::ex& e);
// numer_denom_keeping_towers(e) after check_normal_limits of what normal() then works on, the
// parts it keeps being symbols: the estimate walked each time a part was met, 1 s for the
// real parts of abs(...) that a fuzz input shared 40 million times.
GiNaC::ex checked_numer_denom_keeping_towers(const GiNaC::ex& e);
// numer_denom() of a sum that divides by powers of one sum B with integer coefficients and is
// otherwise a sum of numbers times powers of atoms, found without multiplying out B's power:
// {numerator expanded, c*B**K}. Nothing for other sums, and where B shares a factor with the
// numerator, or the sign or the content of the two would need adjusting, as numer_denom() does.
std::optional<GiNaC::ex> numer_denom_over_power(const GiNaC::ex& sum);
GiNaC::ex collect(const GiNaC::ex& e, const GiNaC::symbol& s);

// e as a polynomial in s; coefficients may hold other symbols.
struct PolynomialView {
    int degree = 0;                          // the zero polynomial has degree 0
    std::vector<GiNaC::ex> coefficients;     // highest power first; degree + 1 entries
    GiNaC::ex coefficient(int power) const;  // 0 outside 0..degree
};
// Nothing when e is not a polynomial in s.
std::optional<PolynomialView> as_polynomial(const GiNaC::ex& e, const GiNaC::symbol& s);

// Over the rationals; factors in the printer's order (product_operands). The textbook form
// with the number taken out of a lone sum is factor_form (cas/factored.h).
GiNaC::ex factor(const GiNaC::ex& e);
// The same, given e expanded (as expand() gives it), which a polynomial with floats is not
// factored beyond: the caller that has it spares multiplying it out again.
GiNaC::ex factor(const GiNaC::ex& e, const GiNaC::ex& expansion);
// Throws CasError when a base of the product or power e, taken on its own, would exceed the
// expansion limits, or when the degrees of the bases (exponents aside) add up to more than
// MAX_POLYNOMIAL_DEGREE. A base raised to a huge exponent is not expanded.
void check_limits_base_by_base(const GiNaC::ex& e);

bool is_product(const GiNaC::ex& e);
bool contains_product(const GiNaC::ex& e);
bool contains(const GiNaC::ex& e, const GiNaC::symbol& s);
// Degree of e in s; throws CasError when e is not a polynomial in s.
int degree(const GiNaC::ex& e, const GiNaC::symbol& s);
GiNaC::ex square_root(const GiNaC::ex& e);

}  // namespace cas
