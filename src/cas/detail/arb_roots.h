#pragma once
// Roots of polynomials in ball arithmetic (arb): every root enclosed in a ball that provably
// holds exactly one root, at a precision where the ball fixes the 15 significant digits shown.
#include <ginac/ginac.h>

#include <complex>
#include <optional>
#include <vector>

namespace cas::detail {

// The roots of the squarefree polynomial with these coefficients (lowest power first; exact
// complex rationals or floats, taken at their exact binary value), refined from `guesses`, one
// per root. Each part of each root is a double whose 15 significant digits are the
// correctly rounded digits of the exact root, and as close to it as such a double can be. A part
// whose ball holds 0 and is negligible against the root is 0; with real coefficients a root
// whose ball meets the real axis is real. Nothing when the enclosures do not separate the roots
// or fix their digits within the precision and work allowed.
// With real coefficients, *reals_proved (where given) tells whether each root given as real has
// a box symmetric about the real axis: its one root is then its own conjugate, and the count
// of real roots is exact without a Sturm sequence.
std::optional<std::vector<std::complex<double>>> certified_roots(
    const std::vector<GiNaC::numeric>& coefficients,
    const std::vector<std::complex<long double>>& guesses, bool* reals_proved = nullptr);

// The double nearest m that prints as the correctly rounded 15 significant digits of every
// number in [m - r, m + r]; nothing when that interval holds a rounding boundary, or m lies
// beyond 1e300 or below 1e-300 in size.
std::optional<double> printed_double_within(long double m, long double r);

}  // namespace cas::detail
