#include "cas/detail/abs_forms.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cas/detail/numbers.h"
#include "cas/detail/stored_parts.h"
#include "cas/functions.h"
#include "cas/limits.h"

namespace cas::detail {

namespace {

using GiNaC::ex;
using GiNaC::is_a;
using GiNaC::numeric;

bool is_conjugate_call(const ex& e) {
    return is_a<GiNaC::function>(e) && GiNaC::ex_to<GiNaC::function>(e).get_serial() ==
                                           GiNaC::conjugate_function_SERIAL::serial;
}

// base**exponent without GiNaC's evaluation; base itself for exponent 1. A base that is a
// power with a float exponent takes the exponent in, as GiNaC does reading the text back:
// (abs(x)**0.4)**8 is abs(x)**3.2, which GiNaC does not turn back, as 3.2 is no even integer.
ex held_power(const ex& base, const ex& exponent) {
    if (exponent.is_equal(1))
        return base;
    // An integer power of exp is exp of the multiple: exp(y)**2 reads back as exp(2*y).
    if (is_call_of(base, "exp") && is_a<numeric>(exponent) &&
        GiNaC::ex_to<numeric>(exponent).is_integer())
        return GiNaC::pow(base, exponent);
    if (is_a<GiNaC::power>(base) && is_a<numeric>(base.op(1)) &&
        !GiNaC::ex_to<numeric>(base.op(1)).is_rational())
        return GiNaC::pow(base, exponent);
    // So does an integer power of a fractional one: (abs(x)**(1/4))**2 reads back as
    // sqrt(abs(x)). A whole exponent stays held on the inner base, abs(x)**2.
    if (is_a<GiNaC::power>(base) && is_a<numeric>(base.op(1)) && is_a<numeric>(exponent) &&
        GiNaC::ex_to<numeric>(exponent).is_integer() &&
        GiNaC::ex_to<numeric>(base.op(1)).is_rational() &&
        !GiNaC::ex_to<numeric>(base.op(1)).is_integer()) {
        const numeric joined = GiNaC::ex_to<numeric>(base.op(1)) * GiNaC::ex_to<numeric>(exponent);
        if (joined.is_integer())
            return held_power(base.op(0), joined);
        return GiNaC::pow(base.op(0), joined);
    }
    return GiNaC::power(base, exponent).hold();
}

// base**exponent as a factor to show: the number it is when base is a number or a number's
// power, since the printer joins the numbers of a product into its coefficient; held
// otherwise. GiNaC keeps conjugate(sqrt(-2))**3 as it is, and its pairing with sqrt(-2) is a
// number, 8/(-2). Numbers are worked out up to the exact-number limit, as GiNaC works them out
// reading the text back: the abs of a sum with its denominators in, to the power 90100, was
// shown so, and read back with 5**90100 out.
ex power_shown(const ex& base, const numeric& exponent) {
    const bool number =
        is_a<numeric>(base) ||
        (is_a<GiNaC::power>(base) && is_a<numeric>(base.op(0)) && is_a<numeric>(base.op(1)));
    if (number && estimated_power_digits(base, exponent) <= MAX_POWER_DIGITS) {
        const ex value = GiNaC::pow(base, exponent);
        if (is_a<numeric>(value))
            return value;
    }
    return held_power(base, exponent);
}

// Adds a**k to the powers of abs in found, joined with one of the same argument: the abs of
// sqrt(-x) to the fourth is abs(x)**2 (abs_of has taken the sign out), and reads back joined
// with abs(x)**4. The content of a
// sum in the abs goes into coefficient, as the sum is shown without it: GiNaC may hold
// abs(I*x + s*(M + 2*I*x)/2)**4 with either form of the sum, by the order of its terms.
void add_abs_power(std::vector<std::pair<ex, numeric>>& found, numeric& coefficient, ex a,
                   numeric k) {
    if (is_a<GiNaC::power>(a) && is_call_of(a.op(0), "abs") && is_a<numeric>(a.op(1)) &&
        GiNaC::ex_to<numeric>(a.op(1)).is_real()) {
        k *= GiNaC::ex_to<numeric>(a.op(1));
        a = a.op(0);
    }
    if (is_call_of(a, "abs") && is_a<GiNaC::add>(a.op(0)) && k.is_integer()) {
        if (const auto cleared = cleared_denominators(a.op(0))) {
            const numeric out = GiNaC::abs(cleared->taken_out);
            if (estimated_power_digits(out, k) <= MAX_POWER_DIGITS) {
                coefficient *= out.power(k);
                a = abs_of(cleared->factor);
            }
        }
    }
    // Read back, GiNaC joins abs(N)**18.0*abs(N)**26.0, and abs(N)**2*abs(N)**4 as
    // N**3*conjugate(N)**3, but keeps abs(N)**26.0 apart from abs(N)**8.
    for (auto& [known, exponent] : found) {
        if (known.is_equal(a) && exponent.is_integer() == k.is_integer()) {
            exponent += k;
            return;
        }
    }
    found.emplace_back(a, k);
}

// A factor as base and integer exponent; a power with another exponent is its own base, as
// x**y is in x**y*conjugate(x**y).
bool split_power(const ex& f, ex& base, numeric& exponent) {
    if (is_a<numeric>(f))
        return false;
    if (is_a<GiNaC::power>(f) && f.op(1).info(GiNaC::info_flags::integer)) {
        base = f.op(0);
        exponent = GiNaC::ex_to<numeric>(f.op(1));
        return true;
    }
    base = f;
    exponent = 1;
    return true;
}

// f = b**d, where u = b**c with a fractional or float c, as the power u**k that GiNaC joined
// into it: (x**0.4)**(-4) is held as x**(-1.6), and (x**(1/4))**3 as x**(3/4).
bool power_of_float_power(const ex& f, const ex& u, numeric& k) {
    if (!is_a<GiNaC::power>(u) || !is_a<GiNaC::power>(f) || !u.op(0).is_equal(f.op(0)) ||
        !is_a<numeric>(u.op(1)) || !is_a<numeric>(f.op(1)))
        return false;
    const numeric& c = GiNaC::ex_to<numeric>(u.op(1));
    const numeric& d = GiNaC::ex_to<numeric>(f.op(1));
    if (!c.is_real() || c.is_integer() || !d.is_real())
        return false;
    if (c.is_rational()) {
        if (!d.is_rational() || !(d / c).is_integer())
            return false;
        k = d / c;
        return true;
    }
    const double q = (d / c).to_double();
    if (!std::isfinite(q) || std::abs(q) > 1e9 || std::abs(q - std::round(q)) > 1e-9)
        return false;
    k = numeric(static_cast<long>(std::round(q)));
    return (c * k).is_equal(d);
}

// The calls of conjugate in e, each shared part counted once for every place it is met, as
// it is printed; counting stops at MAX_COUNTED.
std::size_t conjugate_calls(const ex& e,
                            std::unordered_map<const GiNaC::basic*, std::size_t>& known) {
    constexpr std::size_t MAX_COUNTED = 1000000;
    if (is_conjugate_call(e))
        return 1 + conjugate_calls(e.op(0), known);
    if (e.nops() == 0)
        return 0;
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    std::size_t count = 0;
    StoredParts::any_part(e, [&](const ex& part) {
        count = std::min(MAX_COUNTED, count + conjugate_calls(part, known));
        return count == MAX_COUNTED;
    });
    known.emplace(key, count);
    return count;
}

// The u whose conjugate e is, when u holds fewer calls of conjugate than e: conjugate(x) - 1
// is the conjugate of x - 1, and 3*abs(N)**8 + conjugate(abs(N)**9.0) that of
// 3*abs(N)**8 + abs(N)**9.0, as GiNaC holds abs(N)**8 as N**4*conjugate(N)**4. Nothing (e
// itself) otherwise. A call conjugate(u) is always one: GiNaC keeps it for a power u = w**x,
// and u may hold abs(X)**4.
bool conjugate_of_plain_uncached(const ex& e, ex& u) {
    if (is_conjugate_call(e)) {
        u = e.op(0);
        return true;
    }
    if (!has_conjugate(e))
        return false;
    u = e.conjugate();
    if (u.is_equal(e))
        return false;
    if (!has_conjugate(u))
        return true;
    std::unordered_map<const GiNaC::basic*, std::size_t> known;
    const std::size_t in_e = conjugate_calls(e, known);
    return conjugate_calls(u, known) < in_e;
}

// The answers for the factors met lately: the printer asks for each factor of each product it
// prints, and the parser prints the factors of each power it reads to learn its sign, so the
// factors of nested products were conjugated again at every level: 1.1 s for an input of 866
// characters. An entry holds its factor, so the address it is found by stays the factor's.
constexpr std::size_t MAX_CONJUGATES_KEPT = 5000;
struct KeptConjugate {
    ex e, u;
    bool plain;
};
thread_local std::unordered_map<const GiNaC::basic*, KeptConjugate> conjugates_kept;

bool conjugate_of_plain(const ex& e, ex& u) {
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
    if (const auto found = conjugates_kept.find(key); found != conjugates_kept.end()) {
        u = found->second.u;
        return found->second.plain;
    }
    const bool plain = conjugate_of_plain_uncached(e, u);
    if (conjugates_kept.size() >= MAX_CONJUGATES_KEPT)
        conjugates_kept.clear();
    conjugates_kept.emplace(key, KeptConjugate{e, u, plain});
    return plain;
}

// The abs of each base met lately, as for the conjugates: abs() of a base walks all of it, and
// GiNaC takes the real part of its argument, for each product of each level of a nested one:
// 1.8 s to print the factors of an input of 287 characters.
thread_local std::unordered_map<const GiNaC::basic*, std::pair<ex, ex>> abs_kept;

ex kept_abs(const ex& base) {
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(base);
    if (const auto found = abs_kept.find(key); found != abs_kept.end())
        return found->second.second;
    ex a = checked_abs(base);
    if (abs_kept.size() >= MAX_CONJUGATES_KEPT)
        abs_kept.clear();
    abs_kept.emplace(key, std::pair{base, a});
    return a;
}

// The answers for the parts met lately: the printer asks at every sum and product, and each
// answer walks all the parts below. An entry holds its part, so the address it is found by
// stays the part's.
constexpr std::size_t MAX_CONJUGATE_ANSWERS_KEPT = 20000;
thread_local std::unordered_map<const GiNaC::basic*, std::pair<ex, bool>> conjugate_answers;

// The answer for e and for each part below it, each part walked once: a tower of powers shares
// its parts, and a walk that met them anew each time took seconds.
using Walked = std::unordered_map<const GiNaC::basic*, std::pair<ex, bool>>;

bool has_conjugate_walked(const ex& e, Walked& walked) {
    if (is_conjugate_call(e))
        return true;
    if (e.nops() == 0)
        return false;
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
    if (const auto found = walked.find(key); found != walked.end())
        return found->second.second;
    if (const auto found = conjugate_answers.find(key); found != conjugate_answers.end())
        return found->second.second;
    const bool found = StoredParts::any_part(
        e, [&](const ex& part) { return has_conjugate_walked(part, walked); });
    walked.emplace(key, std::pair{e, found});
    return found;
}

// The answer found by a plain walk, where e has at most `budget` parts: most expressions are
// small, and remembering their parts costs more than walking them.
std::optional<bool> has_conjugate_small(const ex& e, int& budget) {
    if (is_conjugate_call(e))
        return true;
    if (e.nops() == 0)
        return false;
    if (--budget < 0)
        return std::nullopt;
    std::optional<bool> found = false;
    StoredParts::any_part(e, [&](const ex& part) {
        found = has_conjugate_small(part, budget);
        return found != false;
    });
    return found;
}

constexpr int SMALL_PARTS = 64;

}  // namespace

bool has_conjugate(const ex& e) {
    int budget = SMALL_PARTS;
    if (const auto small = has_conjugate_small(e, budget))
        return *small;
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
    if (const auto found = conjugate_answers.find(key); found != conjugate_answers.end())
        return found->second.second;
    Walked walked;
    const bool found = has_conjugate_walked(e, walked);
    // The parts are kept too, where there is room: the printer asks of them next.
    if (conjugate_answers.size() + walked.size() > MAX_CONJUGATE_ANSWERS_KEPT)
        conjugate_answers.clear();
    if (walked.size() <= MAX_CONJUGATE_ANSWERS_KEPT)
        conjugate_answers.merge(walked);
    conjugate_answers.emplace(key, std::pair{e, found});
    return found;
}

bool any_has_conjugate(const std::vector<ex>& items) {
    // One walk for all: the items share their parts.
    Walked walked;
    return std::any_of(items.begin(), items.end(),
                       [&](const ex& e) { return has_conjugate_walked(e, walked); });
}

namespace {

std::vector<ex> paired_factors(const std::vector<ex>& factors, const TextOf& text_of,
                               bool with_abs);

// The answers for the sums met lately, as for has_conjugate: the printer asks at every product
// with the sum as a factor, and each answer pairs the terms again, and the sums inside them.
constexpr std::size_t MAX_PAIRING_ANSWERS_KEPT = 20000;
thread_local std::unordered_map<const GiNaC::basic*, std::pair<ex, bool>> pairing_answers;

// Whether each term of the sum e that holds conjugates pairs them all within itself, into
// powers of abs and no divisor, as abs(x*sqrt(-2))**6 + abs(x*sqrt(-x))**4 does: such a sum is
// shown term by term, not as the conjugate of another. conjugate(abs(N)**9.0) alone is
// abs(N)**18.0/abs(N)**9.0, and is not.
bool terms_pair_alone(const ex& e, const TextOf& text_of) {
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
    if (const auto found = pairing_answers.find(key); found != pairing_answers.end())
        return found->second.second;
    bool alone = true;
    for (std::size_t i = 0; alone && i < e.nops(); ++i) {
        const ex term = StoredParts::operand(e, i);
        if (!has_conjugate(term))
            continue;
        const std::vector<ex> factors =
            is_a<GiNaC::mul>(term) ? StoredParts::operands(term) : std::vector<ex>{term};
        // The powers of abs are left out: they hold no conjugate and divide nothing.
        const std::vector<ex> paired = paired_factors(factors, text_of, false);
        const bool divides = std::any_of(paired.begin(), paired.end(), [](const ex& f) {
            return is_a<GiNaC::power>(f) && is_a<numeric>(f.op(1)) &&
                   GiNaC::ex_to<numeric>(f.op(1)).is_real() &&
                   GiNaC::ex_to<numeric>(f.op(1)).is_negative();
        });
        alone = !divides && !any_has_conjugate(paired);
    }
    if (pairing_answers.size() >= MAX_PAIRING_ANSWERS_KEPT)
        pairing_answers.clear();
    pairing_answers.emplace(key, std::pair{e, alone});
    return alone;
}

}  // namespace

std::vector<ex> conjugates_as_abs(const std::vector<ex>& factors, const TextOf& text_of) {
    return paired_factors(factors, text_of, true);
}

namespace {

// The float r with a = r*b, for sums with floats that print alike once scaled: a float sum has
// no content to take out, and GiNaC may keep I*x + 0.5*s*(M + 2.0*I*x) beside the conjugate of
// 2.0*I*x + s*(M + 2.0*I*x). The ratio is read from one of the first terms of a whose rest b
// has too: a few are tried, as each is looked for among all terms of b.
std::optional<numeric> float_ratio(const ex& a, const ex& b, const TextOf& text_of) {
    if (!is_a<GiNaC::add>(a) || !is_a<GiNaC::add>(b) || a.nops() != b.nops() || !has_float(a) ||
        !has_float(b))
        return std::nullopt;
    const auto split = [](const ex& term) {
        if (is_a<GiNaC::mul>(term) && is_a<numeric>(term.op(term.nops() - 1)))
            return std::make_pair(GiNaC::ex_to<numeric>(term.op(term.nops() - 1)),
                                  term / term.op(term.nops() - 1));
        if (is_a<numeric>(term))
            return std::make_pair(GiNaC::ex_to<numeric>(term), ex(1));
        return std::make_pair(numeric(1), term);
    };
    constexpr std::size_t TRIED_TERMS = 3;
    for (std::size_t i = 0; i < std::min(a.nops(), TRIED_TERMS); ++i) {
        const auto [ca, rest] = split(a.op(i));
        for (const auto& term_b : b) {
            const auto [cb, rest_b] = split(term_b);
            if (cb.is_zero() || !rest_b.is_equal(rest))
                continue;
            const numeric r = ca / cb;
            if (r.is_real() && !r.is_equal(1) && text_of(a) == text_of(r * b))
                return r;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// conjugates_as_abs, with the powers of abs left out where with_abs is false.
std::vector<ex> paired_factors(const std::vector<ex>& factors, const TextOf& text_of,
                               bool with_abs) {
    const auto same = [&](const ex& a, const ex& b) {
        return a.is_equal(b) ||
               (is_a<GiNaC::add>(a) && is_a<GiNaC::add>(b) && text_of(a) == text_of(b));
    };
    // conjugate(u)**m*u**n is abs(u)**(2*m)*u**(n - m).
    struct Part {
        ex base;
        numeric exponent;
        numeric conjugate_exponent;
    };
    std::vector<Part> parts;
    std::vector<bool> used(factors.size(), false);
    for (std::size_t i = 0; i < factors.size(); ++i) {
        ex base, u;
        numeric n;
        if (split_power(factors[i], base, n) && conjugate_of_plain(base, u) &&
            !(is_a<GiNaC::add>(base) && !is_conjugate_call(base) &&
              terms_pair_alone(base, text_of))) {
            used[i] = true;
            bool found = false;
            for (Part& p : parts) {
                if (same(p.base, u)) {
                    p.conjugate_exponent += n;
                    found = true;
                }
            }
            if (!found)
                parts.push_back({u, 0, n});
        }
    }
    if (parts.empty())
        return factors;
    std::vector<ex> out;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        if (used[i])
            continue;
        ex base;
        numeric n;
        bool paired = false;
        if (split_power(factors[i], base, n)) {
            for (Part& p : parts) {
                if (paired)
                    break;
                numeric k;
                if (same(p.base, base)) {
                    p.exponent += n;
                    paired = true;
                } else if (power_of_float_power(factors[i], p.base, k)) {
                    p.exponent += k;
                    paired = true;
                } else if (is_a<GiNaC::add>(base) && is_a<GiNaC::add>(p.base) &&
                           ((base + p.base).is_zero() || text_of(base) == text_of(-p.base))) {
                    // GiNaC may keep a - x beside the conjugate of x - a: (-u)**n is
                    // (-1)**n*u**n. The two may differ in the signs of sums inside them, as
                    // 4 + v*(I*y - 2*V) beside -4 + v*(2*V - I*y), and print alike turned.
                    p.exponent += n;
                    if (n.is_odd())
                        out.push_back(-1);
                    paired = true;
                } else if (const auto r = float_ratio(base, p.base, text_of)) {
                    // base**n is r**n*u**n.
                    p.exponent += n;
                    out.push_back(r->power(n));
                    paired = true;
                }
            }
        }
        if (!paired)
            out.push_back(factors[i]);
    }
    // The rest of each base is multiplied with the factors left, as reading the text back
    // does: conjugate(sqrt(-x))**2*x**3*conjugate(x)**2*(-1) leaves x beside (-x)**(-1), which
    // was shown as x*abs(-x)**2*abs(x)**4/x.
    ex left = 1;
    for (const ex& f : out) {
        if (!is_a<numeric>(f))
            left *= f;
    }
    std::erase_if(out, [](const ex& f) { return !is_a<numeric>(f); });
    std::vector<std::pair<ex, numeric>> abs_powers;
    numeric coefficient = 1;
    for (const Part& p : parts) {
        const numeric rest = p.exponent - p.conjugate_exponent;
        if (!rest.is_zero())
            left *= GiNaC::pow(p.base, rest);
        if (with_abs)
            add_abs_power(abs_powers, coefficient, kept_abs(p.base), 2 * p.conjugate_exponent);
    }
    if (is_a<GiNaC::mul>(left)) {
        const std::vector<ex> parts_left = StoredParts::operands(left);
        out.insert(out.end(), parts_left.begin(), parts_left.end());
    } else if (!left.is_equal(1)) {
        out.push_back(left);
    }
    for (const auto& [a, k] : abs_powers)
        out.push_back(power_shown(a, k));
    if (!coefficient.is_equal(1))
        out.push_back(coefficient);
    return out;
}

}  // namespace

const ex& AbsPlaceholders::placeholder_for(const ex& argument) {
    auto found = by_argument_.find(argument);
    if (found == by_argument_.end()) {
        const GiNaC::possymbol a("abs_" + std::to_string(by_argument_.size()));
        found = by_argument_.emplace(argument, a).first;
        back_[a] = GiNaC::abs(argument);
    }
    return found->second;
}

ex AbsPlaceholders::hide(const ex& e) {
    if (is_call_of(e, "abs"))
        return placeholder_for(e.op(0));
    // conjugate(u) is abs(u)**2/u; GiNaC writes abs(x - 1)**2 as (x - 1)*(conjugate(x) - 1).
    // Products and powers are taken apart first, so that conjugate(x)**(-1) meets the same
    // placeholder as abs(x).
    ex u;
    if (!is_a<GiNaC::mul>(e) && !is_a<GiNaC::power>(e) && conjugate_of_plain(e, u))
        return GiNaC::pow(placeholder_for(u), 2) / hide(u);
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        AbsPlaceholders* self;
        explicit Mapper(AbsPlaceholders* s) : self(s) {}
        ex operator()(const ex& op) override { return self->hide(op); }
    } mapper(this);
    return e.map(mapper);
}

ex AbsPlaceholders::restore(const ex& e) const {
    if (back_.empty())
        return e;
    // Each shared part is rebuilt once: GiNaC's subs() walks every path through the parts, 5 s
    // for a candidate form of a fuzz input. An entry holds its part, so no address is reused.
    struct Restore : GiNaC::map_function {
        const GiNaC::exmap& back;
        std::unordered_map<const GiNaC::basic*, std::pair<ex, ex>> done;
        explicit Restore(const GiNaC::exmap& b) : back(b) {}
        ex operator()(const ex& part) override {
            if (is_a<GiNaC::symbol>(part)) {
                const auto found = back.find(part);
                return found == back.end() ? part : found->second;
            }
            if (part.nops() == 0)
                return part;
            const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(part);
            if (const auto found = done.find(key); found != done.end())
                return found->second.second;
            ex out = part.map(*this);
            done.emplace(key, std::pair{part, out});
            return out;
        }
    };
    // An abs inside another abs has its own placeholder inside the outer one's argument.
    ex out = e;
    for (std::size_t i = 0; i <= back_.size(); ++i) {
        Restore restore(back_);
        const ex next = restore(out);
        if (next.is_equal(out))
            break;
        out = next;
    }
    return out;
}

}  // namespace cas::detail
