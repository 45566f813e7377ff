#pragma once
// Exact radicals of rational numbers with the perfect powers taken out: sqrt(8) is 2*sqrt(2),
// sqrt(-4) is 2*I, 16**(1/3) is 2*2**(1/3).
#include <ginac/ginac.h>

namespace cas::detail {

GiNaC::ex rational_square_root(const GiNaC::numeric& n);
// n**(p/q) for rational n and p/q; other numbers are returned as GiNaC's power.
GiNaC::ex rational_power(const GiNaC::numeric& n, const GiNaC::numeric& exponent);
// Every power of a rational number to a rational exponent inside e, rewritten as above.
GiNaC::ex simplify_radicals(const GiNaC::ex& e);

}  // namespace cas::detail
