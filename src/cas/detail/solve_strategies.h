#pragma once
// The strategies of solve, one file each: polynomials, one elementary function, and the numeric
// search. Each returns candidate roots of f = 0 for s; solve_equation picks among them.
#include <ginac/ginac.h>

#include <complex>
#include <optional>

#include "cas/detail/solve_support.h"
#include "cas/functions.h"
#include "cas/solve.h"

namespace cas::detail {

// Picks the strategy for f = 0; unordered, possibly with repeats.
Solutions solve_equation(const GiNaC::ex& f, const GiNaC::symbol& s, const SolveOptions& options);

// Thrown by solve_equation when f is 0 over one denominator: every value of s solves it, which
// no list of solutions can say.
struct EveryValueSolves {};

// The roots of a polynomial p in s, factor by factor.
Solutions polynomial_roots(const GiNaC::ex& p, const GiNaC::symbol& s);
// The roots of one irreducible (or at least squarefree) factor p in s.
Solutions roots_of_factor(const GiNaC::ex& p, const GiNaC::symbol& s);
// p = x**l*(a*x**n + b) with rational a and b, n >= 3: its roots from the formula, exact where
// a factor of degree 1 or 2 holds them; nothing for other p.
std::optional<Solutions> numeric_binomial_roots(const GiNaC::ex& p, const GiNaC::symbol& s);
// f = g(a*s + b) for a polynomial g of degree 3 or more, solved in t = a*s + b; nothing when f
// has no such form.
std::optional<Solutions> solve_through_linear_substitution(const GiNaC::ex& f,
                                                           const GiNaC::symbol& s,
                                                           const SolveOptions& options);

// numerator = P(t) with t one elementary function of s; nothing when there is no single one.
std::optional<Solutions> solve_in_one_function(const GiNaC::ex& numerator, const GiNaC::symbol& s,
                                               const SolveOptions& options);
// An exact solution such as log(8)/log(2) as the small rational it equals, when substitution
// proves it.
GiNaC::ex plain_rational(const GiNaC::ex& f, const GiNaC::symbol& s, const GiNaC::ex& value);

// f with radicals of sums in s (square roots, other rational powers): each radical raised away
// in turn, the polynomial that remains solved, and only the candidates that satisfy f kept.
// Nothing when f is out of this reach (other functions, other symbols, too many radicals, too
// high a degree).
std::optional<Solutions> solve_radical_equation(const GiNaC::ex& f, const GiNaC::symbol& s,
                                                const SolveOptions& options);
// f with absolute values of real expressions in s (or the conjugates GiNaC writes for abs(u)**2):
// one equation for each pattern of signs, and the real candidates where that pattern holds and
// f vanishes. Nothing when f has no absolute value of s or holds other symbols.
std::optional<Solutions> solve_absolute_values(const GiNaC::ex& f, const GiNaC::symbol& s,
                                               const SolveOptions& options);

// Values of a function's argument u where f(u) = t, periodic ones as multiples of pi when they are.
Solutions inverse_values(const ElementaryFunction& f, const GiNaC::ex& t);
// An angle as a rational multiple of pi with a small denominator when it is one.
GiNaC::ex angle_in_pi(const GiNaC::ex& angle);
// Solutions of u(s) = value; nothing when they are out of reach.
std::optional<Solutions> solve_argument(const GiNaC::ex& u, const GiNaC::symbol& s,
                                        const GiNaC::ex& value, const SolveOptions& options);

// The roots of a binomial a*s**n + b with symbolic coefficients, n >= 3, from its coefficients
// (highest power first): one n-th root times the n-th roots of unity. Nothing for any other form.
std::optional<Solutions> symbolic_binomial_roots(const std::vector<GiNaC::ex>& coefficients);
// One n-th root of radicand (some r with r**n = radicand, not always the principal one), with
// the powers of its factors taken out: -y for -y**5, sqrt(-3)*y for -3*y**2. Nothing when no
// power of a symbolic factor comes out. Where every n-th root is taken, as in a binomial's
// roots or the two of a quadratic, any one of them serves.
std::optional<GiNaC::ex> root_with_powers_out(const GiNaC::ex& radicand, long n);
// ((r - b)/a).expand() for numbers a and b; for a root r = u*R of symbolic_binomial_roots it is
// multiplied out term by term, without expanding R again.
GiNaC::ex expanded_through(const GiNaC::ex& r, const GiNaC::ex& a, const GiNaC::ex& b);
// A quotient -a*y/(y - b) as a*y/(b - y): the minus sign taken into the sum below.
GiNaC::ex with_plain_sign(const GiNaC::ex& quotient);
// denominator(s = value) is certainly 0: exactly, or to rounding for numbers; with symbols left,
// only when it cancels to 0 identically.
bool is_pole(const GiNaC::ex& denominator, const GiNaC::symbol& s, const GiNaC::ex& value);

// numerator = P(sin(u), cos(u), tan(u)) for one argument u, factored into parts in sin(u) or
// cos(u) alone and linear parts a*cos(u) + b*sin(u) + c; nothing for any other form.
std::optional<Solutions> solve_trigonometric(const GiNaC::ex& numerator, const GiNaC::symbol& s,
                                             const SolveOptions& options);

// The real roots in the search window, found numerically.
Solutions solve_numerically(const GiNaC::ex& f, const GiNaC::symbol& s,
                            const SolveOptions& options);

}  // namespace cas::detail
