#pragma once
// Floats of the algebra layer: the range of magnitudes it handles (that of the numbers it reads,
// 1e-100000 to 1e100000), checks that refuse a result beyond it before CLN computes it, and
// evaluation to floats that applies those checks at every step.
#include <ginac/ginac.h>

#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace cas::detail {

// A nonzero real float as mantissa * 10**exponent with 1 <= |mantissa| < 10, found without
// forming a power of ten, so that it costs the same at every exponent.
struct DecimalParts {
    double mantissa = 0;
    long exponent = 0;
};
DecimalParts decimal_parts(const GiNaC::numeric& v);
// decimal_parts with the mantissa rounded to 15 significant digits, as floats print: a mantissa
// that rounds up to 10 becomes 1 at the next exponent.
DecimalParts printed_parts(const GiNaC::numeric& v);

// Throws CasError when a float in e (e itself or one of its operands) lies beyond the range:
// when its real or imaginary part would print with a decimal exponent beyond
// MAX_FLOAT_EXPONENT, which the parser could not read back.
void check_float_range(const GiNaC::ex& e);

// Checks name(argument) for a numeric argument before it is computed: throws CasError when
// the value would lie beyond the range, or when the argument of a periodic function is too
// large to reduce. Returns the decimal digits needed to compute the value to the precision
// in GiNaC::Digits (periodic functions of large arguments need more), 0 when that suffices.
long check_function_call(std::string_view name, const GiNaC::ex& argument);

// Throws CasError when base**exponent, with a float among two numbers, would lie beyond the
// range.
void check_float_power(const GiNaC::ex& base, const GiNaC::ex& exponent);

// A float e with its precision raised to digits (the same value); anything else unchanged.
GiNaC::ex with_precision(const GiNaC::ex& e, long digits);

// e evaluated to floats at GiNaC::Digits, bottom up, each function and power checked before
// it is computed. Throws CasError for values beyond the range.
GiNaC::ex bounded_evalf(const GiNaC::ex& e);

// e with its symbols replaced by the values in `values`, built bottom up: each power and each
// function of numbers is checked before GiNaC computes it, where subs() would compute
// x**x**(-1/x**8) at a small float without bound. Throws CasError for values beyond the range
// or too large to compute exactly.
GiNaC::ex substitute(const GiNaC::ex& e, const GiNaC::exmap& values);
// What substitution does with the parts of an expression that hold none of the symbols.
enum class SymbolFreeParts {
    kept,       // exact as they are: the result is exact where the values are
    evaluated,  // to floats, bounded_evalf: cheaper where only a value is wanted
};
// substitute for many expressions with the same values, at one precision: a part they share,
// such as the n-th root in each of a binomial's n roots, is computed once.
// Whether a part holds one of the symbols substituted, by the part's address; the part is kept
// beside the answer, so that its address is not taken by another.
using HeldSymbols = std::unordered_map<const GiNaC::basic*, std::pair<GiNaC::ex, bool>>;
class Substituter {
  public:
    explicit Substituter(const GiNaC::exmap& values, SymbolFreeParts parts = SymbolFreeParts::kept);
    GiNaC::ex operator()(const GiNaC::ex& e);

  private:
    GiNaC::exmap values_;
    SymbolFreeParts parts_;
    std::map<GiNaC::ex, GiNaC::ex, GiNaC::ex_is_less> done_;
    HeldSymbols held_;
};
GiNaC::ex substitute(const GiNaC::ex& e, const GiNaC::symbol& s, const GiNaC::ex& value);

}  // namespace cas::detail
