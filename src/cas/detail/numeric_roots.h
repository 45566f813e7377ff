#pragma once
// Numeric roots: all complex roots of a polynomial, and the real roots of a real function on an
// interval.
#include <ginac/ginac.h>

#include <complex>
#include <functional>
#include <vector>

#include "cas/numeric_function.h"

namespace cas::detail {

// The roots of the squarefree polynomial with these coefficients (lowest power first, exact
// complex rationals or numeric constants), polished to full double precision; up to a degree
// (and always with complex coefficients) each shows its correctly rounded 15 digits, certified
// in ball arithmetic. With real coefficients and `real_root_count` >= 0 that many roots are taken
// to be real (the ones with the smallest imaginary parts); with -1 roots whose imaginary part
// vanishes to rounding are real.
std::vector<std::complex<double>> polynomial_roots(const std::vector<GiNaC::numeric>& coefficients,
                                                   long real_root_count);

// The exact number of real roots, taken only when needed: a Sturm sequence took 0.7 s for
// degree 99 and coefficients of 900 digits, while certified roots that prove which of them are
// real give the count for free.
using RealRootCount = std::function<long()>;

// polynomial_roots with real coefficients whose real roots are counted by count_real_roots
// where the certified roots do not prove the count; the roots are those that
// polynomial_roots(coefficients, count_real_roots()) gives.
std::vector<std::complex<double>> polynomial_roots(const std::vector<GiNaC::numeric>& coefficients,
                                                   const RealRootCount& count_real_roots);

// polynomial_roots without the scaling of the variable that balances the coefficients.
std::vector<std::complex<double>> balanced_polynomial_roots(
    const std::vector<GiNaC::numeric>& coefficients, long real_root_count);

using RealFunction = std::function<double(double)>;

// The real roots of f in [lo, hi]: sign changes on a dense grid refined by Brent's method, and
// roots where f touches zero without changing sign, found as roots of the derivative. Ascending;
// each verified to make f vanish to rounding. Both functions are of one variable.
std::vector<double> real_roots(const NumericFunction& f, const NumericFunction& derivative,
                               double lo, double hi);

}  // namespace cas::detail
