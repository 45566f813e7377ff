#pragma once
// Factoring over the rationals with FLINT: GiNaC polynomials with rational coefficients go in,
// an exact content and the irreducible primitive factors come out.
#include <ginac/ginac.h>

#include <optional>
#include <vector>

namespace cas::detail {

struct PolynomialFactor {
    GiNaC::ex polynomial;  // primitive, integer coefficients, positive leading coefficient
    long multiplicity = 1;
};

struct RationalFactorization {
    GiNaC::numeric content = 1;  // rational, carries the sign
    std::vector<PolynomialFactor> factors;
};

// p expanded, a polynomial in `variables` whose coefficients are rational numbers; nothing
// otherwise (and for the zero polynomial).
std::optional<RationalFactorization> factor_over_rationals(
    const GiNaC::ex& p, const std::vector<GiNaC::symbol>& variables);

// p expanded, as above, as its content times squarefree parts, each with its multiplicity: the
// powers p holds, found by gcds alone. FLINT factors some polynomials in two variables of
// degree 80 or more slowly, (y**40 + z**37 + y*z + 3)**2 - 4*y**2 in over 20 s, and finds their
// squarefree parts in milliseconds. Nothing when p is no such polynomial.
std::optional<RationalFactorization> squarefree_over_rationals(
    const GiNaC::ex& p, const std::vector<GiNaC::symbol>& variables);

// The integer coefficients of a polynomial in one variable with rational coefficients, scaled
// by the least common denominator, lowest power first; nothing when p is not such a polynomial.
std::optional<std::vector<GiNaC::numeric>> integer_coefficients(const GiNaC::ex& p,
                                                                const GiNaC::symbol& s);

// p**n multiplied out, for p a polynomial in s with rational coefficients; nothing for any
// other p.
std::optional<GiNaC::ex> polynomial_power(const GiNaC::ex& p, const GiNaC::symbol& s,
                                          unsigned long n);

// The number of distinct real roots of the polynomial with these integer coefficients.
long count_real_roots(const std::vector<GiNaC::numeric>& coefficients);

}  // namespace cas::detail
