#pragma once
// The parts that the strategies of solve share: tests on expressions, numeric values at a
// working precision, and the checks of a candidate root.
#include <ginac/ginac.h>

#include <optional>
#include <string>
#include <vector>

namespace cas::detail {

using Solutions = std::vector<GiNaC::ex>;

bool has_symbol(const GiNaC::ex& e);
std::string first_symbol_name(const GiNaC::ex& e);
bool has_float(const GiNaC::ex& e);
// Every float in e as the rational number its 15 significant digits show: 0.1 is 1/10.
GiNaC::ex rationalize_floats(const GiNaC::ex& e);
// a**x with a constant a, as exp(x*log(a)), so that one exponential family covers both.
GiNaC::ex exponentials_as_exp(const GiNaC::ex& e, const GiNaC::symbol& s);
// 10**(-digits)
GiNaC::numeric tiny(int digits);
// The value of e at `digits` digits; nothing when e holds a symbol or has no numeric value.
std::optional<GiNaC::numeric> numeric_value(const GiNaC::ex& e, long digits = 30);
// f(s = value) is zero: exactly, or to rounding when the value is a float.
bool vanishes_at(const GiNaC::ex& f, const GiNaC::symbol& s, const GiNaC::ex& value);
// e(s = value) evaluates to a finite number.
bool defined_at(const GiNaC::ex& e, const GiNaC::symbol& s, const GiNaC::ex& value);
GiNaC::ex float_number(double re, double im);
void append(Solutions& to, const Solutions& more);

}  // namespace cas::detail
