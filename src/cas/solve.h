#pragma once
// Solving e = 0 for one symbol, and the tests on solutions the windows need.
#include <ginac/ginac.h>

#include <string>
#include <vector>

namespace cas {

// The interval of s where the numeric search, the last resort, looks for real roots.
struct SearchWindow {
    double lo = -10;
    double hi = 10;
};

struct SolveOptions {
    SearchWindow window;
};

// Distinct solutions: real ones ascending, then complex ones by real part, then imaginary part.
// Throws CasError when the equation is out of reach, with a sentence saying why.
std::vector<GiNaC::ex> solve(const GiNaC::ex& e, const GiNaC::symbol& s,
                             const SolveOptions& options = {});

// e with each 0**z for a z without s as 0, which it is wherever it is defined (where the real
// part of z is positive): as a coefficient it is zero, and no root may divide by it.
GiNaC::ex zero_powers_as_zero(const GiNaC::ex& e, const GiNaC::symbol& s);

// A value as a user who typed decimals reads it: a float (complex when not real), or with its
// numbers as floats when it holds symbols.
GiNaC::ex as_decimal(const GiNaC::ex& value);
// e holds a float: its solutions are given as decimals.
bool has_decimal(const GiNaC::ex& e);
// Known to be real: exact or numeric with a zero imaginary part; free symbols make it unknown.
bool is_real(const GiNaC::ex& e);
// The value as a double; throws CasError when e is not a real number.
double to_double(const GiNaC::ex& e);
// e >= 0; throws CasError when that cannot be decided (a symbol, or not a real number).
bool is_nonnegative(const GiNaC::ex& e);
// The same, naming e in the message by `description` ("the discriminant a**2 - 4").
bool is_nonnegative(const GiNaC::ex& e, const std::string& description);

}  // namespace cas
