#pragma once
// The parts that the strategies of solve share: tests on expressions, numeric values at a
// working precision, and the checks of a candidate root.
#include <ginac/ginac.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cas/detail/numbers.h"
#include "cas/error.h"

namespace cas::detail {

using Solutions = std::vector<GiNaC::ex>;

// Working precisions (decimal digits) and tolerances of the solver, in one place.
// Numbers for doubles: enough to round correctly to 15 digits.
inline constexpr long DOUBLE_DIGITS = 20;
// Deciding an exact value: far beyond double precision.
inline constexpr long EXACT_DIGITS = 40;
// Proving that a closed form equals a small rational: log(8)/log(2) is 3.
inline constexpr long PROOF_DIGITS = 60;
// An exact candidate is a root when f there is below 10**-EXACT_ROOT_DIGITS at EXACT_DIGITS.
inline constexpr int EXACT_ROOT_DIGITS = 25;
// Two exact forms are one number when they differ by less than 10**-SAME_EXACT_DIGITS.
inline constexpr int SAME_EXACT_DIGITS = 27;
// An angle is a multiple of pi/12 when it differs by less than 10**-ANGLE_DIGITS.
inline constexpr int ANGLE_DIGITS = 30;
// A closed form equals a rational when it differs by less than 10**-PROOF_TOLERANCE_DIGITS.
inline constexpr int PROOF_TOLERANCE_DIGITS = 50;
// A float candidate is a root when f there is below this, relative to f's largest term.
inline constexpr double FLOAT_ROOT_TOLERANCE = 1e-9;
// Two float solutions are one when they agree to this, relative to their size.
inline constexpr double SAME_FLOAT_TOLERANCE = 1e-12;
// An imaginary part this small relative to the real part is rounding: the number is real.
inline constexpr double REAL_IMAGINARY_TOLERANCE = 1e-25;
// A numeric root this close to an integer is tried as that integer.
inline constexpr double NEAR_INTEGER = 1e-9;
// The largest exponent n for which SharedChecks compares the w**n of candidates; an f with a
// larger power of s has each candidate checked on its own.
inline constexpr long MAX_SHARED_PERIOD = 1000000;
// The most powers with symbolic exponents and functions that a root put back into its equation
// may hold for normal() to decide whether it is 0: normal() works on each, and on each level
// of those inside it.
inline constexpr std::size_t MAX_NORMAL_PARTS = 200;
// ... and the most variables it may hold for that: symbols, and the functions and powers that
// normal() takes as variables. GiNaC's gcd recurses through the variables: a root in 73 of them,
// whose value at the sample points is beyond the range, took it minutes.
inline constexpr std::size_t MAX_NORMAL_VARIABLES = 24;

bool has_symbol(const GiNaC::ex& e);
// The symbols of e added to `symbols`, in one walk: each walk through a product rebuilds its
// powers of numbers, such as 9**(1/999), and GiNaC works each of those out in floats. A part
// met before (listed in `seen`), such as the n-th root in each of a binomial's n roots, is
// walked once.
void collect_symbols(const GiNaC::ex& e, GiNaC::exset& symbols,
                     std::unordered_set<const GiNaC::basic*>& seen);
// The symbols at points that depend on their names only, whatever order GiNaC keeps them in:
// the name of alphabetical rank r gets value_of(r), as a float of the precision in effect.
GiNaC::exmap values_by_name(const GiNaC::exset& symbols,
                            const std::function<GiNaC::numeric(long)>& value_of);
// The names in alphabetical order get (first + step*rank)/10.
GiNaC::exmap values_by_name(const GiNaC::exset& symbols, long first, long step);
std::string first_symbol_name(const GiNaC::ex& e);
// Every float in e as the rational number its 15 significant digits show: 0.1 is 1/10.
GiNaC::ex rationalize_floats(const GiNaC::ex& e);
// The part of a number that a test of rounding looks at.
enum class NumberPart { whole, imaginary };
// True when `part` of value, the small number e evaluated to fewer than 2 * EXACT_DIGITS digits,
// is rounding: e evaluated with twice EXACT_DIGITS has it smaller still, or has no value. A part
// that stays is real, as the roots +-10**(-350) of x**2 - 10**(-700) differ.
bool shrinks_with_digits(const GiNaC::ex& e, const GiNaC::numeric& value, NumberPart part);
// True when the imaginary part of value, the number e evaluated to fewer than 2 * EXACT_DIGITS
// digits, is rounding: at most tolerance times max(1, |real part|), and smaller still when e
// is evaluated with more digits.
bool imaginary_is_rounding(const GiNaC::ex& e, const GiNaC::numeric& value, double tolerance);

// A strategy's refusal of one equation: "cannot solve f = 0 for s: reason". solve() names the
// equation as the user typed it when f is the whole equation it was given.
class Unsolvable : public CasError {
  public:
    Unsolvable(const GiNaC::ex& f, const GiNaC::symbol& s, const std::string& reason);
    const GiNaC::ex& equation() const { return equation_; }
    const std::string& reason() const { return reason_; }

  private:
    GiNaC::ex equation_;
    std::string reason_;
};
// a**x with a constant a, as exp(x*log(a)), so that one exponential family covers both.
GiNaC::ex exponentials_as_exp(const GiNaC::ex& e, const GiNaC::symbol& s);
// 10**(-digits)
GiNaC::numeric tiny(int digits);
// The value of e at `digits` digits; nothing when e holds a symbol or has no numeric value.
std::optional<GiNaC::numeric> numeric_value(const GiNaC::ex& e, long digits = 30);
// The value of e right to about `digits` digits, where numeric_value may lose them all to
// cancellation, as in -10**(-60)/2 + sqrt(10**(-120) - 4*10**(-200))/2: evaluated with twice
// the digits until two values agree. Nothing when e has no numeric value.
std::optional<GiNaC::numeric> settled_value(const GiNaC::ex& e, long digits);
// The values at the sample point of the parts of expressions tested one after the other with
// the same symbols, kept for the next test: the roots of a binomial put back into an equation
// share their n-th root, which is then evaluated at the sample once.
class SampleMemo {
  public:
    SampleMemo();
    SampleMemo(const SampleMemo&) = delete;
    SampleMemo& operator=(const SampleMemo&) = delete;
    ~SampleMemo();

    struct State;
    State& state() { return *state_; }

  private:
    std::unique_ptr<State> state_;
};
// f(s = value) is zero: exactly, or to rounding when the value is a float. memo, where given,
// keeps the values at the sample point for the next value tested in f.
bool vanishes_at(const GiNaC::ex& f, const GiNaC::symbol& s, const GiNaC::ex& value,
                 SampleMemo* memo = nullptr);
// The checks of candidate roots w*r, for one r that holds symbols and numbers w with the same
// w**n, in an f that holds s only in powers s**(k*n) with integers k: f is a function of s**n,
// and (w*r)**n = w**n*r**n, so every part of f takes one value at all of them. The n roots of a
// binomial in s differ by n-th roots of unity, and one check stands for all of them, where a
// check of each put the long root back into f n times. Values of another form are checked on
// their own.
class SharedChecks {
  public:
    SharedChecks(const GiNaC::ex& f, const GiNaC::symbol& s);
    // check(value), or what it said for an earlier value of the same class. A class with
    // w**n = 1 is checked at r itself.
    bool operator()(const GiNaC::ex& value, const std::function<bool(const GiNaC::ex&)>& check);

  private:
    struct Checked {
        GiNaC::numeric power;  // w**n
        bool answer;
    };
    long period_;
    std::map<GiNaC::ex, std::vector<Checked>, GiNaC::ex_is_less> checked_;  // by r
};
// The gcd of the exponents k of the powers s**k through which e holds s, for integers k; 1
// where s stands alone or with any other exponent, 0 where e does not hold s.
long power_period(const GiNaC::ex& e, const GiNaC::symbol& s);
// v, which holds symbols, is zero whatever they are, as normal() decides it: a product where a
// factor is, a power with a positive exponent where its base is, other forms normalised.
bool identically_zero(const GiNaC::ex& v);
// d is s or a power s**k, times factors without s.
bool power_of_symbol_times_rest(const GiNaC::ex& d, const GiNaC::symbol& s);
// e(s = value) evaluates to a finite number.
bool defined_at(const GiNaC::ex& e, const GiNaC::symbol& s, const GiNaC::ex& value);
// value lies in the domain of e as written: no part of e is undefined there (a pole of an inner
// fraction, a negative power of 0, a logarithm of 0, a pole of tan), even where the whole
// simplifies to something defined.
bool in_domain(const GiNaC::ex& e, const GiNaC::symbol& s, const GiNaC::ex& value);
GiNaC::ex float_number(double re, double im);
void append(Solutions& to, const Solutions& more);

}  // namespace cas::detail
