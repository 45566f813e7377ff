#include "cas/detail/solve_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/float_range.h"
#include "cas/detail/precision.h"
#include "cas/detail/solution_order.h"
#include "cas/detail/stored_parts.h"
#include "cas/error.h"
#include "cas/limits.h"
#include "cas/printer.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

namespace {

// A real float as the rational number its 15 significant digits show: 0.1 is 1/10, and 1e-4001
// is 10**(-4001), where a double would have made it 0.
numeric rational_of(const numeric& v) {
    if (v.is_zero())
        return 0;
    const DecimalParts parts = printed_parts(v);
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", std::abs(parts.mantissa));
    std::string mantissa(text, std::string(text).find('e'));
    mantissa.erase(mantissa.find('.'), 1);
    numeric value(mantissa.c_str());
    if (parts.mantissa < 0)
        value = -value;
    // The exponent lies within the float range, so the power of ten has at most its digits.
    return value * numeric(10).power(numeric(parts.exponent - 14));
}

}  // namespace

bool has_symbol(const ex& e) {
    if (GiNaC::is_a<GiNaC::symbol>(e))
        return true;
    return StoredParts::any_part(e, [](const ex& part) { return has_symbol(part); });
}

void collect_symbols(const ex& e, GiNaC::exset& symbols,
                     std::unordered_set<const GiNaC::basic*>& seen) {
    if (GiNaC::is_a<GiNaC::symbol>(e)) {
        symbols.insert(e);
        return;
    }
    if (e.nops() == 0 || !seen.insert(&GiNaC::ex_to<GiNaC::basic>(e)).second)
        return;
    StoredParts::any_part(e, [&](const ex& part) {
        collect_symbols(part, symbols, seen);
        return false;
    });
}

GiNaC::exmap values_by_name(const GiNaC::exset& symbols,
                            const std::function<numeric(long)>& value_of) {
    std::set<std::string> names;
    for (const ex& symbol : symbols)
        names.insert(GiNaC::ex_to<GiNaC::symbol>(symbol).get_name());
    GiNaC::exmap values;
    for (const ex& symbol : symbols) {
        const auto rank = std::distance(names.begin(),
                                        names.find(GiNaC::ex_to<GiNaC::symbol>(symbol).get_name()));
        values[symbol] = value_of(rank).evalf();
    }
    return values;
}

GiNaC::exmap values_by_name(const GiNaC::exset& symbols, long first, long step) {
    return values_by_name(symbols, [&](long rank) { return numeric(first + step * rank, 10); });
}

// The first name alphabetically: GiNaC's order of operands changes from run to run.
std::string first_symbol_name(const ex& e) {
    std::string first;
    for (GiNaC::const_preorder_iterator it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it)) {
            const std::string& name = GiNaC::ex_to<GiNaC::symbol>(*it).get_name();
            if (first.empty() || name < first)
                first = name;
        }
    }
    return first;
}

ex rationalize_floats(const ex& e) {
    if (GiNaC::is_a<numeric>(e)) {
        const auto& n = GiNaC::ex_to<numeric>(e);
        if (n.is_crational())
            return e;
        return rational_of(n.real()) + rational_of(n.imag()) * GiNaC::I;
    }
    if (e.nops() == 0 || !has_float(e))
        return e;
    // A value kept unevaluated because it lies beyond the range (0.5**(10**30)) is refused
    // here: as an exact number it would take forever to compute.
    if (!has_symbol(e))
        return rationalize_floats(bounded_evalf(e));
    // A power is built with the size checks: as fractions, its base may give GiNaC a content
    // to raise, such as 10**(-4001) in (1e-4001*x + 987654722)**999e9.
    if (GiNaC::is_a<GiNaC::power>(e))
        return checked_power(rationalize_floats(e.op(0)), rationalize_floats(e.op(1)));
    struct Mapper : GiNaC::map_function {
        ex operator()(const ex& op) override { return rationalize_floats(op); }
    } mapper;
    return e.map(mapper);
}

namespace {

// a**x with a constant a as exp(x*log(a)), each part met again rewritten once: GiNaC shares the
// parts of the real and imaginary parts it takes, and a walk of every path through them took
// seconds for abs(...**x**2**x**3) of a fuzz input. The parts are known by value, as those
// GiNaC hands out of a sum or product are built anew each time. The floats are exact numbers
// by now, so no 2.0 is taken for a 2.
class ExponentialsAsExp : public GiNaC::map_function {
  public:
    explicit ExponentialsAsExp(const GiNaC::symbol& s) : s_(s) {}

    ex operator()(const ex& e) override {
        if (e.nops() == 0 || !holds_s(e))
            return e;
        if (const auto found = done_.find(e); found != done_.end())
            return found->second;
        ex result;
        if (GiNaC::is_a<GiNaC::power>(e) && holds_s(e.op(1)) && !holds_s(e.op(0))) {
            if (e.op(0).is_zero()) {
                throw CasError("cannot solve with 0**(" + print(e.op(1)) +
                               "): a power of 0 is 0 for a positive exponent and undefined " +
                               "otherwise, so it has no logarithm to solve with");
            }
            result = GiNaC::exp((*this)(e.op(1)) * GiNaC::log(e.op(0)));
        } else {
            // GiNaC takes the real part of a new argument of abs, real_part and imag_part as it
            // builds them, in work that may double with each level inside: bounded first.
            if (GiNaC::is_a<GiNaC::function>(e) && takes_real_part(e)) {
                for (const ex& argument : e) {
                    const ex rewritten = (*this)(argument);
                    if (!GiNaC::are_ex_trivially_equal(rewritten, argument))
                        check_real_part_doubling(rewritten);
                }
            }
            result = e.map(*this);
        }
        done_.emplace(e, result);
        return result;
    }

  private:
    static bool takes_real_part(const ex& f) {
        const std::string& name = GiNaC::ex_to<GiNaC::function>(f).get_name();
        return name == "abs" || name == "real_part" || name == "imag_part";
    }

    bool holds_s(const ex& e) {
        if (GiNaC::is_a<GiNaC::symbol>(e))
            return e.is_equal(s_);
        if (e.nops() == 0)
            return false;
        if (const auto found = holds_.find(e); found != holds_.end())
            return found->second;
        const bool holds = StoredParts::any_part(e, [&](const ex& part) { return holds_s(part); });
        holds_.emplace(e, holds);
        return holds;
    }

    const GiNaC::symbol& s_;
    std::unordered_map<ex, ex> done_;
    std::unordered_map<ex, bool> holds_;
};

}  // namespace

ex exponentials_as_exp(const ex& e, const GiNaC::symbol& s) {
    ExponentialsAsExp rewrite(s);
    return rewrite(e);
}

// 10**(-digits)
numeric tiny(int digits) {
    return numeric(1) / numeric(10).power(digits);
}

std::optional<numeric> numeric_value(const ex& e, long digits) {
    if (has_symbol(e))
        return std::nullopt;
    Precision precision(digits);
    try {
        ex v = bounded_evalf(e);
        if (GiNaC::is_a<numeric>(v))
            return GiNaC::ex_to<numeric>(v);
    } catch (const std::exception&) {
        // No value: a pole, or a function GiNaC cannot evaluate there. Callers read nothing
        // as "unknown".
    }
    return std::nullopt;
}

std::optional<numeric> settled_value(const ex& e, long digits) {
    auto value = numeric_value(e, digits);
    // Up to 64 times the digits: the cancellation of numbers 10**1000 times the result.
    for (long more = 2 * digits; value && more <= 64 * digits; more *= 2) {
        const auto closer = numeric_value(e, more);
        if (!closer)
            break;
        const bool agree = GiNaC::abs(*closer - *value) <=
                           GiNaC::abs(*closer) * tiny(static_cast<int>(digits) - 3);
        value = closer;
        if (agree)
            break;
    }
    return value;
}

bool shrinks_with_digits(const ex& e, const numeric& value, NumberPart part) {
    auto size = [part](const numeric& n) {
        return GiNaC::abs(part == NumberPart::whole ? n : n.imag());
    };
    auto closer = numeric_value(e, 2 * EXACT_DIGITS);
    return !closer || size(*closer).is_zero() || size(*closer) * 2 < size(value);
}

bool imaginary_is_rounding(const ex& e, const numeric& value, double tolerance) {
    if (value.is_real())
        return true;
    const numeric scale = std::max(numeric(1), GiNaC::abs(value.real()));
    if (GiNaC::abs(value.imag()) > numeric(tolerance) * scale)
        return false;
    // A real imaginary part, such as that of the roots +-10**(-500)*I of x**4 - 10**(-2000),
    // stays with more digits.
    return shrinks_with_digits(e, value, NumberPart::imaginary);
}

namespace {

// The equation as a message names it: by its text, or as "the equation" where that text would
// be too long to show, or where it has more than MAX_NAMED_PARTS parts counted as often as
// they are met, so that printing it could take long. The printer took 1.4 s over an equation
// of 13,000 such parts that a fuzz input made of abs(...)**4, its real parts written out.
std::string named_equation(const ex& f) {
    if (!certainly_longer_than(f, MAX_INPUT_LENGTH) && unrolled_parts(f) <= MAX_NAMED_PARTS) {
        try {
            return shown_text(print(f)) + " = 0";
        } catch (const CasError&) {
            // Too long after all.
        }
    }
    return "the equation";
}

}  // namespace

Unsolvable::Unsolvable(const ex& f, const GiNaC::symbol& s, const std::string& reason)
    : CasError("cannot solve " + named_equation(f) + " for " + s.get_name() + ": " + reason),
      equation_(f),
      reason_(reason) {}

struct SampleMemo::State {
    GiNaC::exset symbols;
    std::optional<Substituter> at_sample;
    // The second point of varies_between_samples, for the same symbols, made when first asked.
    std::optional<Substituter> at_second;
    // The two points of settles_near_one, made when first asked.
    std::optional<Substituter> near_one, near_one_second;
};

SampleMemo::SampleMemo() : state_(std::make_unique<State>()) {}
SampleMemo::~SampleMemo() = default;

namespace {

// v at the point of `at` is below 10**-40 of its largest term; nothing when it has no value
// there.
std::optional<bool> small_at(const ex& v, Substituter& at) {
    try {
        const auto value = numeric_value(at(v), PROOF_DIGITS);
        if (!value)
            return std::nullopt;
        numeric largest = GiNaC::abs(*value);
        if (GiNaC::is_a<GiNaC::add>(v)) {
            for (const auto& term : v) {
                const auto t = numeric_value(at(term), PROOF_DIGITS);
                if (!t)
                    return std::nullopt;
                largest = std::max(largest, GiNaC::abs(*t));
            }
        }
        return !largest.is_zero() && GiNaC::abs(*value) < largest * tiny(40);
    } catch (const std::exception&) {
        // A pole or a value beyond the range at the point.
        return std::nullopt;
    }
}

// v differs plainly between the points of `a` and `b`; false when it has no value at either.
bool differs_between(const ex& v, Substituter& a, Substituter& b) {
    try {
        const auto at_a = numeric_value(a(v), PROOF_DIGITS);
        const auto at_b = numeric_value(b(v), PROOF_DIGITS);
        if (!at_a || !at_b)
            return false;
        const numeric size = std::max(GiNaC::abs(*at_a), GiNaC::abs(*at_b));
        return GiNaC::abs(*at_a - *at_b) > size * tiny(20);
    } catch (const std::exception&) {
        // A pole or a value beyond the range at one of the points.
        return false;
    }
}

// v, which holds symbols, is below 10**-40 of its largest term with the symbols at sample values
// (the names in alphabetical order get 1.3, 2.1, 2.9, ...), evaluated with PROOF_DIGITS digits.
// Only a constant that small could still be a nonzero normal form of v. A binomial's root put
// back into the equation holds u**330 for a root of unity u, which normal() would multiply out.
bool vanishes_at_sample(const ex& v, SampleMemo::State& memo) {
    GiNaC::exset symbols;
    std::unordered_set<const GiNaC::basic*> seen;
    collect_symbols(v, symbols, seen);
    Precision precision(PROOF_DIGITS);
    // The same symbols get the same sample values, at the same precision: what was evaluated
    // for the last expression holds for this one.
    if (!memo.at_sample ||
        !std::equal(symbols.begin(), symbols.end(), memo.symbols.begin(), memo.symbols.end(),
                    [](const ex& a, const ex& b) { return a.is_equal(b); })) {
        memo.symbols = symbols;
        memo.at_sample.emplace(values_by_name(symbols, 13, 8), SymbolFreeParts::evaluated);
        memo.at_second.reset();
        memo.near_one.reset();
        memo.near_one_second.reset();
    }
    return small_at(v, *memo.at_sample).value_or(false);
}

// v, which holds symbols, takes plainly different values at two points: at the sample of
// vanishes_at_sample, which has just been set up for v's symbols, and with the symbols at 0.7,
// 1.2, 1.7, ... So it is no constant, and normal() could not make a number of it. normal() of
// a long root put back into an equation with thirty symbols, one of them to the power 60, took
// GiNaC over 20 s.
bool varies_between_samples(const ex& v, SampleMemo::State& memo) {
    Precision precision(PROOF_DIGITS);
    if (!memo.at_second)
        memo.at_second.emplace(values_by_name(memo.symbols, 7, 5), SymbolFreeParts::evaluated);
    return differs_between(v, *memo.at_sample, *memo.at_second);
}

// The two tests above at points near 1, for a v without a value at the samples: the names in
// alphabetical order get 1 + 1/128, 1 + 2/128, ..., and 1 + 1/101, 1 + 2/101, ... A tower
// v**(F**w) of symbols is beyond the range at samples near 30, and normal() of such a root
// put back into its equation took GiNaC minutes.
bool settles_near_one(const ex& v, SampleMemo::State& memo) {
    Precision precision(PROOF_DIGITS);
    const auto near_one = [&](long parts) {
        return Substituter(
            values_by_name(memo.symbols,
                           [parts](long rank) { return 1 + numeric(rank + 1, parts); }),
            SymbolFreeParts::evaluated);
    };
    if (!memo.near_one) {
        memo.near_one.emplace(near_one(128));
        memo.near_one_second.emplace(near_one(101));
    }
    return small_at(v, *memo.near_one).value_or(false) ||
           differs_between(v, *memo.near_one, *memo.near_one_second);
}

// The parts normal() takes as variables: symbols, and functions and powers with exponents that
// are no integers, each counted once; counting stops above `most`.
std::size_t normal_variables(const ex& e, std::size_t most) {
    GiNaC::exset variables;
    std::unordered_set<const GiNaC::basic*> seen;
    const std::function<bool(const ex&)> count = [&](const ex& part) {
        if (!seen.insert(&GiNaC::ex_to<GiNaC::basic>(part)).second)
            return false;
        if (GiNaC::is_a<GiNaC::symbol>(part) || GiNaC::is_a<GiNaC::function>(part) ||
            (GiNaC::is_a<GiNaC::power>(part) && !part.op(1).info(GiNaC::info_flags::integer))) {
            variables.insert(part);
            if (variables.size() > most)
                return true;
            if (!GiNaC::is_a<GiNaC::power>(part))
                return false;  // a function's argument is normalised on its own
        }
        return part.nops() > 0 && StoredParts::any_part(part, count);
    };
    count(e);
    return variables.size();
}

// More than MAX_NORMAL_PARTS distinct powers with exponents other than integers and functions
// stand in e.
bool many_normal_parts(const ex& e) {
    std::unordered_set<const GiNaC::basic*> seen;
    std::size_t parts = 0;
    const std::function<bool(const ex&)> count = [&](const ex& part) {
        if (part.nops() == 0 || !seen.insert(&GiNaC::ex_to<GiNaC::basic>(part)).second)
            return false;
        if (GiNaC::is_a<GiNaC::function>(part) ||
            (GiNaC::is_a<GiNaC::power>(part) && !part.op(1).info(GiNaC::info_flags::integer)))
            ++parts;
        return parts > MAX_NORMAL_PARTS || StoredParts::any_part(part, count);
    };
    return count(e);
}

}  // namespace

// f(s = value) is zero: exactly, or to rounding when the value is a float.
bool vanishes_at(const ex& f, const GiNaC::symbol& s, const ex& value, SampleMemo* memo) {
    try {
        ex v = substitute(f, s, value);
        if (v.is_zero())
            return true;
        if (has_symbol(v)) {
            // Undecidable with symbols left; only a certain non-zero rejects.
            SampleMemo own;
            SampleMemo::State& state = (memo ? *memo : own).state();
            if (vanishes_at_sample(v, state) || varies_between_samples(v, state) ||
                settles_near_one(v, state))
                return true;
            // Too large to bring over one denominator: nothing shows it non-zero. A root of
            // 33*X**(86**X**(3*y + A)**493*x)**49 + 2 holds the 494 terms of (3*y + A)**493
            // as 494 powers of X, and normal() took seconds over them.
            if (many_normal_parts(v) ||
                normal_variables(v, MAX_NORMAL_VARIABLES) > MAX_NORMAL_VARIABLES)
                return true;
            try {
                check_normal_limits(v);
            } catch (const CasError&) {
                return true;
            }
            const ex normal = v.normal();
            return !GiNaC::is_a<numeric>(normal) || normal.is_zero();
        }
        if (!has_float(value)) {
            // Zero to the digits evaluated is enough, and is far cheaper to learn than what
            // normal() makes of 5 + 5*(cos(pi/33) + I*sin(pi/33))**(-33): it multiplies out
            // the power, and finds no 0 after all.
            auto n = numeric_value(v, EXACT_DIGITS);
            if (n && GiNaC::abs(*n) < tiny(EXACT_ROOT_DIGITS))
                return true;
            return normal_is_zero(v).value_or(false);
        }
        auto n = numeric_value(v, DOUBLE_DIGITS);
        if (!n)
            return false;
        // Tolerance relative to the size of the terms.
        double scale = 1;
        if (GiNaC::is_a<GiNaC::add>(f)) {
            for (const auto& term : f) {
                auto t = numeric_value(substitute(term, s, value), DOUBLE_DIGITS);
                if (t)
                    scale = std::max(scale, GiNaC::abs(*t).to_double());
            }
        }
        return GiNaC::abs(*n).to_double() <= FLOAT_ROOT_TOLERANCE * scale;
    } catch (const std::exception&) {
        // A pole, or a function outside its domain.
        return false;
    }
}

long power_period(const ex& e, const GiNaC::symbol& s) {
    if (e.is_equal(s))
        return 1;
    if (GiNaC::is_a<GiNaC::power>(e) && e.op(0).is_equal(s)) {
        const ex& k = e.op(1);
        if (!k.info(GiNaC::info_flags::integer))
            return 1;
        const numeric size = GiNaC::abs(GiNaC::ex_to<numeric>(k));
        return size > MAX_SHARED_PERIOD ? 1 : size.to_long();
    }
    long period = 0;
    for (const ex& op : e) {
        period = std::gcd(period, power_period(op, s));
        if (period == 1)
            break;
    }
    return period;
}

namespace {

// t for w = exp(I*pi*t) written as +-cos(q*pi) +- I*sin(q*pi) for a rational q, as the roots of
// unity of a binomial are: cos(q*pi) + I*sin(q*pi) is exp(I*pi*q), and the signs turn it to
// exp(-I*pi*q), -exp(-I*pi*q) = exp(I*pi*(1 - q)) or -exp(I*pi*q) = exp(I*pi*(1 + q)).
// Nothing for any other form.
std::optional<numeric> half_turns(const ex& w) {
    if (!GiNaC::is_a<GiNaC::add>(w) || w.nops() != 2)
        return std::nullopt;
    std::optional<numeric> q_cos, q_sin;
    int cos_sign = 0, sin_sign = 0;
    for (const ex& term : w) {
        ex trig = term;
        numeric c = 1;
        if (GiNaC::is_a<GiNaC::mul>(term)) {
            if (term.nops() != 2 || !GiNaC::is_a<numeric>(term.op(1)))
                return std::nullopt;
            trig = term.op(0);
            c = GiNaC::ex_to<numeric>(term.op(1));
        }
        const bool cosine = GiNaC::is_the_function<GiNaC::cos_SERIAL>(trig);
        if (!cosine && !GiNaC::is_the_function<GiNaC::sin_SERIAL>(trig))
            return std::nullopt;
        // The argument q*pi, which GiNaC keeps as a product with the number last.
        const ex& angle = trig.op(0);
        if (!GiNaC::is_a<GiNaC::mul>(angle) || angle.nops() != 2 ||
            !angle.op(0).is_equal(GiNaC::Pi) || !GiNaC::is_a<numeric>(angle.op(1)) ||
            !angle.op(1).info(GiNaC::info_flags::rational))
            return std::nullopt;
        const numeric q = GiNaC::ex_to<numeric>(angle.op(1));
        // The cosine with the factor 1 or -1, the sine with I or -I.
        const numeric sign = cosine ? c : c / GiNaC::I;
        if (!sign.is_equal(1) && !sign.is_equal(-1))
            return std::nullopt;
        (cosine ? q_cos : q_sin) = q;
        (cosine ? cos_sign : sin_sign) = sign.is_equal(1) ? 1 : -1;
    }
    if (!q_cos || !q_sin || *q_cos != *q_sin)
        return std::nullopt;
    const numeric& q = *q_cos;
    return (cos_sign == sin_sign ? q : -q) + (cos_sign < 0 ? 1 : 0);
}

// exp(I*pi*t) for a rational t: exactly on the axes, else to digits.
numeric unit_at(const numeric& t, long digits) {
    const numeric turns = GiNaC::mod(t.numer(), 2 * t.denom()) / t.denom();  // in [0, 2)
    if (turns.is_zero())
        return 1;
    if (turns.is_equal(1))
        return -1;
    if (turns.is_equal(numeric(1, 2)))
        return GiNaC::I;
    if (turns.is_equal(numeric(3, 2)))
        return -GiNaC::I;
    Precision precision(digits);
    const numeric angle = GiNaC::ex_to<numeric>((turns * GiNaC::Pi).evalf());
    return GiNaC::cos(angle) + GiNaC::I * GiNaC::sin(angle);
}

}  // namespace

SharedChecks::SharedChecks(const ex& f, const GiNaC::symbol& s) : period_(power_period(f, s)) {}

bool SharedChecks::operator()(const ex& value, const std::function<bool(const ex&)>& check) {
    if (period_ < 2)
        return check(value);
    // value as w*r: r the product of the factors that hold a symbol, w that of the others, of
    // which only w**n is needed, as a number.
    const std::vector<ex> factors =
        GiNaC::is_a<GiNaC::mul>(value) ? StoredParts::operands(value) : std::vector<ex>{value};
    const long digits = EXACT_DIGITS + static_cast<long>(std::to_string(period_).size());
    GiNaC::exvector rest;
    // w**n, as the roots of unity among the factors give it exactly, times the n-th power of
    // the value of the other factors.
    numeric power = 1;
    numeric others = 1;
    for (const ex& factor : factors) {
        if (has_symbol(factor)) {
            rest.push_back(factor);
            continue;
        }
        // Evaluating cos(q*pi) and sin(q*pi) to the digits took most of the time.
        if (const auto t = half_turns(factor)) {
            power *= unit_at(*t * period_, digits);
            continue;
        }
        // A float is no exact w: its w**n agrees with another's only to rounding.
        const auto v = has_float(factor) ? std::nullopt : numeric_value(factor, digits);
        if (!v || v->is_zero())
            return check(value);
        others *= *v;
    }
    if (rest.empty())
        return check(value);
    const ex r = rest.size() == 1 ? rest.front() : ex(GiNaC::mul(rest));
    power *= others.power(period_);
    // Two exact forms of one number agree far beyond the digits compared.
    const numeric tolerance = tiny(SAME_EXACT_DIGITS) * GiNaC::abs(power);
    std::vector<Checked>& classes = checked_[r];
    for (const Checked& earlier : classes) {
        if (GiNaC::abs(earlier.power - power) <= tolerance)
            return earlier.answer;
    }
    // Where w**n is 1, r itself is of the class, and the simplest value to check: GiNaC
    // works out r**n, where it keeps (w*r)**n as w**n*r**n, so that a pole or a logarithm of 0
    // at all of them shows at r alone.
    const bool answer = check(GiNaC::abs(power - 1) <= tolerance ? r : value);
    classes.push_back({power, answer});
    return answer;
}

namespace {

// A factor that normal() takes as one variable of its own: a symbol, a constant, a number, a
// function of numbers, or a number's or such a product's power. Distinct products of these are
// distinct monomials, which no normalising cancels.
bool plain_factor(const ex& f) {
    if (GiNaC::is_a<GiNaC::symbol>(f) || GiNaC::is_a<GiNaC::constant>(f) || GiNaC::is_a<numeric>(f))
        return true;
    if (GiNaC::is_a<GiNaC::function>(f))
        return !has_symbol(f);
    if (GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<numeric>(f.op(1))) {
        const ex& base = f.op(0);
        if (!GiNaC::is_a<GiNaC::mul>(base))
            return GiNaC::is_a<GiNaC::symbol>(base) || GiNaC::is_a<GiNaC::constant>(base) ||
                   GiNaC::is_a<numeric>(base);
        for (const auto& b : base) {
            if (!GiNaC::is_a<GiNaC::symbol>(b) && !GiNaC::is_a<numeric>(b))
                return false;
        }
        return true;
    }
    return false;
}

bool plain_term(const ex& term) {
    if (!GiNaC::is_a<GiNaC::mul>(term))
        return plain_factor(term);
    const std::vector<ex> factors = StoredParts::operands(term);
    return std::all_of(factors.begin(), factors.end(), plain_factor);
}

}  // namespace

namespace {

bool identically_zero_uncached(const ex& v);

// A factor with symbols that every term of the sum v holds, as the same part; nothing for any
// other v.
std::optional<ex> shared_symbolic_factor(const ex& v) {
    if (!GiNaC::is_a<GiNaC::add>(v))
        return std::nullopt;
    const std::vector<ex> terms = StoredParts::operands(v);
    const auto factors_of = [](const ex& term) {
        return GiNaC::is_a<GiNaC::mul>(term) ? StoredParts::operands(term) : std::vector<ex>{term};
    };
    for (const ex& candidate : factors_of(terms.front())) {
        if (!has_symbol(candidate))
            continue;
        const bool everywhere = std::all_of(terms.begin() + 1, terms.end(), [&](const ex& t) {
            const std::vector<ex> factors = factors_of(t);
            return std::any_of(factors.begin(), factors.end(),
                               [&](const ex& f) { return f.is_equal(candidate); });
        });
        if (everywhere)
            return candidate;
    }
    return std::nullopt;
}

// The answers for the parts met lately: each root of a binomial puts the same radicand back,
// whose sample may lie beyond the range, and normal() was asked of it once for each of 472
// roots. An entry holds its part, so the address it is found by stays the part's.
constexpr std::size_t MAX_ZERO_ANSWERS_KEPT = 5000;
thread_local std::unordered_map<const GiNaC::basic*, std::pair<ex, bool>> zero_answers;

}  // namespace

bool identically_zero(const ex& v) {
    if (v.nops() == 0)
        return identically_zero_uncached(v);
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(v);
    if (const auto found = zero_answers.find(key); found != zero_answers.end())
        return found->second.second;
    const bool zero = identically_zero_uncached(v);
    if (zero_answers.size() >= MAX_ZERO_ANSWERS_KEPT)
        zero_answers.clear();
    zero_answers.emplace(key, std::pair{v, zero});
    return zero;
}

namespace {

bool identically_zero_uncached(const ex& v) {
    // GiNaC keeps the terms of a sum distinct; when each is a product of plain factors they are
    // distinct monomials, and the sum is not zero. A binomial's root u*r - 1 + 1 is decided so
    // without normalising, which works out its powers of numbers again.
    if (GiNaC::is_a<GiNaC::add>(v)) {
        const std::vector<ex> terms = StoredParts::operands(v);
        if (std::all_of(terms.begin(), terms.end(), plain_term))
            return false;
    }
    // Each factor is normalised alone: normal() of (u*r)**990 at a root u*r of t**990 + c
    // would work out the 990th power of every number in u and r.
    if (GiNaC::is_a<GiNaC::mul>(v)) {
        for (const auto& factor : StoredParts::operands(v)) {
            if (!GiNaC::is_a<numeric>(factor) && identically_zero(factor))
                return true;
        }
        return false;
    }
    if (GiNaC::is_a<GiNaC::power>(v) && GiNaC::is_a<numeric>(v.op(1))) {
        const auto& exponent = GiNaC::ex_to<numeric>(v.op(1));
        if (exponent.is_real() && exponent.is_positive())
            return identically_zero(v.op(0));
    }
    if (GiNaC::is_a<numeric>(v))
        return v.is_zero();
    // f*a + f*b is zero where f or a + b is: w*R put back into x + c for a root c + w*R of a
    // binomial, with w = cos(t) + I*sin(t) multiplied out, was normalised whole for each of
    // 472 roots, its R having no value at the sample points.
    if (const auto shared = shared_symbolic_factor(v)) {
        GiNaC::exvector rest;
        for (const auto& term : StoredParts::operands(v))
            rest.push_back(term / *shared);
        return identically_zero(*shared) || identically_zero(GiNaC::add(rest));
    }
    // Plainly not zero at one point of its symbols: normal() of a root's value in a dozen
    // symbols took GiNaC seconds of greatest common divisors for each of 9 roots.
    if (nonzero_at_sample(v) || normal_variables(v, MAX_NORMAL_VARIABLES) > MAX_NORMAL_VARIABLES)
        return false;
    return normal_is_zero(v).value_or(false);
}

}  // namespace

// e(s = value) evaluates to a finite number.
bool defined_at(const ex& e, const GiNaC::symbol& s, const ex& value) {
    try {
        ex v = substitute(e, s, value);
        if (has_symbol(v))
            return true;
        auto n = numeric_value(v, DOUBLE_DIGITS);
        return n && std::isfinite(n->real().to_double()) && std::isfinite(n->imag().to_double());
    } catch (const std::exception&) {
        // A pole, or a function outside its domain: undefined there.
        return false;
    }
}

// d is s or a power s**k, times factors without s.
bool power_of_symbol_times_rest(const ex& d, const GiNaC::symbol& s) {
    const auto power_of_s = [&](const ex& f) {
        return f.is_equal(s) || (GiNaC::is_a<GiNaC::power>(f) && f.op(0).is_equal(s) &&
                                 f.op(1).info(GiNaC::info_flags::posint));
    };
    if (power_of_s(d))
        return true;
    if (!GiNaC::is_a<GiNaC::mul>(d))
        return false;
    std::size_t powers = 0;
    for (const ex& f : StoredParts::operands(d)) {
        if (power_of_s(f))
            ++powers;
        else if (f.has(s))
            return false;
    }
    return powers == 1;
}

namespace {

// The part of e must not be zero at value: decided exactly, or to rounding for a float value.
// With other symbols left, only a form that is zero identically counts.
bool zero_at(const ex& part, const GiNaC::symbol& s, const ex& value) {
    // As for a pole: c*s**k is 0 at a root with symbols only where the root is the number 0.
    if (has_symbol(value) && power_of_symbol_times_rest(part, s))
        return value.is_zero();
    try {
        ex v = substitute(part, s, value);
        if (has_symbol(v))
            return identically_zero(v);
    } catch (const std::exception&) {
        // The part itself is undefined there; that is reported by its own parts.
        return false;
    }
    return vanishes_at(part, s, value);
}

}  // namespace

bool in_domain(const ex& e, const GiNaC::symbol& s, const ex& value) {
    // A polynomial in s is defined everywhere.
    if (e.is_polynomial(s))
        return true;
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        const ex& part = *it;
        if (!part.has(s))
            continue;
        if (GiNaC::is_a<GiNaC::power>(part)) {
            const ex& exponent = part.op(1);
            if (GiNaC::is_a<numeric>(exponent) && exponent.info(GiNaC::info_flags::negative) &&
                zero_at(part.op(0), s, value)) {
                return false;
            }
        } else if (GiNaC::is_the_function<GiNaC::log_SERIAL>(part)) {
            if (zero_at(part.op(0), s, value))
                return false;
        } else if (GiNaC::is_the_function<GiNaC::tan_SERIAL>(part)) {
            if (zero_at(GiNaC::cos(part.op(0)), s, value))
                return false;
        }
    }
    try {
        // Whatever the walk does not name, GiNaC reports when it evaluates e there.
        (void)substitute(e, s, value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ex float_number(double re, double im) {
    if (im == 0)
        return numeric(re);
    return numeric(re) + numeric(im) * GiNaC::I;
}

using Solutions = std::vector<ex>;

void append(Solutions& to, const Solutions& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace cas::detail
