// solve: polynomials (exact from factors of degree 1 and 2, numeric above), rational functions,
// equations in one elementary function, and a numeric search for real roots as the last resort.
// The strategies live in detail/solve_*.cpp; here they are chosen and their roots ordered.
#include "cas/solve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "cas/algebra.h"
#include "cas/detail/guard.h"
#include "cas/detail/precision.h"
#include "cas/detail/solution_order.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"
#include "cas/printer.h"

namespace cas {

namespace detail {

using GiNaC::ex;

namespace {

// b for f = c*b**n with a number c and a positive integer n; nothing for any other f.
std::optional<ex> base_of_lone_power(const ex& f) {
    ex power = f;
    if (GiNaC::is_a<GiNaC::mul>(f)) {
        if (f.nops() != 2 || !GiNaC::is_a<GiNaC::numeric>(f.op(1)))
            return std::nullopt;
        power = f.op(0);
    }
    if (GiNaC::is_a<GiNaC::power>(power) && power.op(1).info(GiNaC::info_flags::posint))
        return power.op(0);
    return std::nullopt;
}

}  // namespace

Solutions solve_equation(const ex& f, const GiNaC::symbol& s, const SolveOptions& options) {
    // A power (times a number) vanishes where its base does: (x + 1)**1234567 is never expanded.
    if (auto base = base_of_lone_power(f))
        return solve_equation(*base, s, options);
    if (auto through = solve_through_linear_substitution(f, s, options))
        return *through;
    // Towers of powers are kept whole: normal() brings each level over one denominator, in
    // time that grows exponentially with the height (11 s for a**x**2**b**... in a sum).
    ex fraction = checked_numer_denom_keeping_towers(f);
    const ex& numerator = fraction.op(0);
    const ex& denominator = fraction.op(1);
    if (numerator.is_zero())
        throw EveryValueSolves{};
    if (!numerator.has(s))
        return {};
    if (numerator.is_polynomial(s) && denominator.is_polynomial(s)) {
        Solutions roots;
        for (const auto& r : polynomial_roots(numerator, s)) {
            // Poles are no solutions.
            if (denominator.has(s) && is_pole(denominator, s, r))
                continue;
            roots.push_back(r);
        }
        return roots;
    }
    if (GiNaC::is_a<GiNaC::mul>(numerator)) {
        // A product vanishes where one factor does and the others are defined.
        Solutions roots;
        for (const auto& factor_i : numerator) {
            ex base = factor_i;
            if (GiNaC::is_a<GiNaC::power>(base) && base.op(1).info(GiNaC::info_flags::posint))
                base = base.op(0);
            if (!base.has(s))
                continue;
            for (const auto& r : solve_equation(base, s, options)) {
                if (defined_at(numerator, s, r) &&
                    !(denominator.has(s) && is_pole(denominator, s, r)))
                    roots.push_back(r);
            }
        }
        return roots;
    }
    // For a real x each abs(u) is u or -u: the real roots only, before one function of x
    // would take abs(u) = t for complex u as well.
    if (auto roots = solve_absolute_values(f, s, options))
        return *roots;
    auto candidates = solve_in_one_function(numerator, s, options);
    if (!candidates)
        candidates = solve_trigonometric(numerator, s, options);
    if (candidates) {
        Solutions roots;
        SampleMemo memo;
        SharedChecks shared(f, s);
        const auto root_of_f = [&](const ex& c) { return vanishes_at(f, s, c, &memo); };
        for (const auto& c : *candidates) {
            if (shared(c, root_of_f))
                roots.push_back(plain_rational(f, s, c));
        }
        return roots;
    }
    if (auto roots = solve_radical_equation(f, s, options))
        return *roots;
    return solve_numerically(f, s, options);
}

}  // namespace detail

namespace {

using detail::has_float;
using detail::has_symbol;
using detail::numeric_value;
using detail::SAME_FLOAT_TOLERANCE;
using detail::Solutions;
using detail::tiny;
using GiNaC::ex;
using GiNaC::numeric;

// Sorting key: real ones first by value, then complex ones by real and imaginary part; those
// with symbols last, in the order of symbolic_order.
struct Keyed {
    ex value;
    int group;  // 0 real, 1 complex, 2 symbolic
    double re = 0, im = 0;
    std::size_t index;
    numeric exact_re = 0;  // tells apart values that are equal as doubles, such as +-1e-350
    std::optional<numeric> number = {};               // the value of one without symbols
    std::optional<std::complex<double>> sample = {};  // symbolic ones at fixed symbol values
    double sample_size = 0;  // |sample|, taken once: each is compared with every other
    double scale = 0;  // the largest term at those values, which the sample's rounding is below
    std::optional<numeric> second_sample = {};  // and at a second point
    // That sample over the largest of all, in doubles: each is compared with every other, and
    // hundreds of roots made the comparisons in numbers take 0.5 s.
    std::optional<std::complex<double>> second_scaled = {};
    ex constant = 0;  // the number in the sum or the terms all share, and the sample of the rest
    std::optional<numeric> rest_sample = {};
    // The rest's sample in doubles, where it is far inside their range: 910 roots x + c with
    // the same huge c compared in numbers took 3G instructions.
    std::optional<std::complex<double>> rest_double = {};
    // A product w*R parted into its factors without symbols, w, and the rest R, with w's value;
    // for a sum c + w*R with the constant c, the part beside c.
    ex symbolic_factor = 0;
    std::optional<numeric> number_factor = {};
    // w in doubles, as for the rest: the 472 roots w*R of a binomial were compared pair by
    // pair in numbers.
    std::optional<std::complex<double>> number_double = {};
};

void part_number_factor(Keyed& k) {
    // The roots c + w*R of a binomial in x + c: the 210 roots -A + w*R, whose R has no value
    // at the sample, were each told apart from the others by normalising their difference.
    const ex body = k.constant.is_zero() ? k.value : k.value - k.constant;
    // Each term as its factors without symbols and the rest; w may be a sum of radicals, as in
    // (1 + sqrt(5) + I*sqrt(10 - 2*sqrt(5)))*R/4, multiplied out. A value without a number in
    // front is its own symbolic factor times 1: the root R of a binomial beside its roots w*R,
    // each of the 659 of which was told apart from R by normalising their difference.
    ex number = 0;
    std::optional<ex> symbolic;
    for (const ex& term : is_a<GiNaC::add>(body) ? body : GiNaC::lst{body}) {
        GiNaC::exvector numbers, rest;
        for (const ex& f : is_a<GiNaC::mul>(term) ? term : GiNaC::lst{term})
            (detail::has_symbol(f) ? rest : numbers).push_back(f);
        const ex part = GiNaC::mul(rest);
        if (rest.empty() || (symbolic && !part.is_equal(*symbolic)))
            return;
        symbolic = part;
        number += GiNaC::mul(numbers);
    }
    if (!symbolic)
        return;
    k.number_factor = numeric_value(number);
    if (k.number_factor)
        k.symbolic_factor = *symbolic;
}

// v in doubles where its size lies far inside their range, so that relative differences of
// 1e-9 show in them; nothing otherwise.
std::optional<std::complex<double>> as_double(const numeric& v) {
    const std::complex<double> d(v.real().to_double(), v.imag().to_double());
    const double size = std::abs(d);
    if (!std::isfinite(size) || size < 1e-290 || size > 1e290)
        return std::nullopt;
    return d;
}

// Two samples differ by more than 1e-9 of the larger: in doubles where both have them (as_double,
// of the same values or of all of them scaled alike), in numbers otherwise.
bool apart(const std::optional<numeric>& u, const std::optional<numeric>& v,
           const std::optional<std::complex<double>>& du,
           const std::optional<std::complex<double>>& dv) {
    if (!u || !v)
        return false;
    if (du && dv)
        return std::abs(*du - *dv) > 1e-9 * std::max(std::abs(*du), std::abs(*dv));
    return GiNaC::abs(*u - *v) > numeric(1e-9) * std::max(GiNaC::abs(*u), GiNaC::abs(*v));
}

bool same_solution(const Keyed& a, const Keyed& b) {
    if (a.value.is_equal(b.value))
        return true;
    if (a.group == 2 || b.group == 2) {
        // Values that differ at one point of the symbols are different: no need to normalise.
        // The difference is measured against the samples themselves, and against the rounding
        // of their 30 digits, which lies far below their largest terms: the roots of
        // (10**12*y*x + 22)**99 = 1 lie near 10**(-11), closer together than 10**(-9), and a
        // fixed threshold had each pair of them normalised.
        if ((a.sample && b.sample &&
             std::abs(*a.sample - *b.sample) >
                 std::max(1e-9 * std::max(a.sample_size, b.sample_size),
                          1e-20 * std::max(a.scale, b.scale))) ||
            apart(a.second_sample, b.second_sample, a.second_scaled, b.second_scaled) ||
            (a.constant.is_equal(b.constant) &&
             apart(a.rest_sample, b.rest_sample, a.rest_double, b.rest_double)))
            return false;
        // w1*R and w2*R for two numbers w1 and w2 apart: the roots of a binomial, whose R may
        // have no value at the samples, (e/(0**b*c)**94)**(1/94); normalising each of their
        // 4,371 pairs took 2 s.
        if (a.number_factor && b.number_factor && a.constant.is_equal(b.constant) &&
            a.symbolic_factor.is_equal(b.symbolic_factor) &&
            apart(a.number_factor, b.number_factor, a.number_double, b.number_double))
            return false;
        // normal() of the difference of 9 long roots with floats took 20 s.
        const ex difference = a.value - b.value;
        if (detail::nonzero_at_sample(difference))
            return false;
        // Over one denominator each, two roots that differ in a small part, (P + r)/D and
        // (P - r)/D, differ by that part only once multiplied out: at the sample it is lost in
        // the rounding of P. Multiplying out divides no polynomials, where normal() of such a
        // difference in thirty symbols took GiNaC over 20 s.
        try {
            check_expansion_limits(difference);
            const ex expanded = expand_unchecked(difference);
            if (expanded.is_zero())
                return true;
            if (detail::nonzero_at_sample(expanded))
                return false;
        } catch (const CasError&) {
            // Too large to multiply out: normalising decides, within its own limits.
        }
        return normal_is_zero(difference).value_or(false);
    }
    if (a.group != b.group)
        return false;
    double size = std::max({std::abs(a.re), std::abs(a.im), std::abs(b.re), std::abs(b.im)});
    if (std::abs(a.re - b.re) > SAME_FLOAT_TOLERANCE * size ||
        std::abs(a.im - b.im) > SAME_FLOAT_TOLERANCE * size) {
        return false;
    }
    if (!has_float(a.value) && !has_float(b.value)) {
        // Two exact forms of one number agree far beyond double precision.
        if (normal_is_zero(a.value - b.value).value_or(false))
            return true;
        const ex d = a.value - b.value;
        auto difference = numeric_value(d, detail::EXACT_DIGITS);
        if (!difference || GiNaC::abs(*difference) >= tiny(detail::SAME_EXACT_DIGITS))
            return false;
        return detail::shrinks_with_digits(d, *difference, detail::NumberPart::whole);
    }
    return true;
}

Solutions ordered(const Solutions& found) {
    std::vector<Keyed> keyed;
    for (std::size_t i = 0; i < found.size(); ++i) {
        Keyed k{found[i], 2, 0, 0, i};
        if (auto v = numeric_value(found[i])) {
            k.number = *v;
            k.exact_re = v->real();
            k.re = v->real().to_double();
            k.im = v->imag().to_double();
            bool real =
                detail::imaginary_is_rounding(found[i], *v, detail::REAL_IMAGINARY_TOLERANCE);
            k.group = real ? 0 : 1;
            if (real)
                k.im = 0;
        }
        keyed.push_back(k);
    }
    // Those with symbols in an order of their own, since GiNaC finds them in one that changes
    // from run to run.
    std::vector<ex> symbolic;
    std::vector<std::size_t> where;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (keyed[i].group == 2) {
            symbolic.push_back(keyed[i].value);
            where.push_back(i);
        }
    }
    const detail::SymbolicOrder order = detail::symbolic_order(symbolic);
    for (std::size_t rank = 0; rank < order.order.size(); ++rank) {
        Keyed& k = keyed[where[order.order[rank]]];
        k.index = rank;
        const std::size_t item = order.order[rank];
        k.sample = order.samples[item];
        k.sample_size = k.sample ? std::abs(*k.sample) : 0;
        k.scale = order.scales[item];
        k.second_sample = order.second_samples[item];
        k.constant = order.constants[item];
        k.rest_sample = order.rest_samples[item];
        if (k.rest_sample)
            k.rest_double = as_double(*k.rest_sample);
        part_number_factor(k);
        if (k.number_factor)
            k.number_double = as_double(*k.number_factor);
    }
    // A number is its own value at the sample, on the scale of the others: the 660 roots of
    // x**660 = a beside the 660 numbers that solve log(x**660) = 0 were each compared with
    // each by the sample of their difference, which took 10 s.
    if (!symbolic.empty()) {
        for (Keyed& k : keyed) {
            if (k.group == 2 || !k.number)
                continue;
            const numeric v = *k.number * order.unit;
            k.sample = std::complex<double>(v.real().to_double(), v.imag().to_double());
            k.sample_size = std::abs(*k.sample);
            k.scale = k.sample_size;
        }
    }
    numeric largest_second = 0;
    for (const Keyed& k : keyed) {
        if (k.second_sample)
            largest_second = std::max(largest_second, GiNaC::abs(*k.second_sample));
    }
    if (!largest_second.is_zero()) {
        const numeric unit = largest_second.inverse();
        for (Keyed& k : keyed) {
            if (!k.second_sample)
                continue;
            const numeric v = *k.second_sample * unit;
            k.second_scaled = as_double(v);
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.group == 2)
            return a.index < b.index;
        if (a.re != b.re)
            return a.re < b.re;
        if (a.exact_re != b.exact_re)
            return a.exact_re < b.exact_re;
        return a.im < b.im;
    });
    Solutions result;
    std::vector<Keyed> kept;
    for (const auto& k : keyed) {
        bool seen = false;
        for (const auto& other : kept) {
            if (same_solution(k, other)) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            kept.push_back(k);
            result.push_back(k.value);
        }
    }
    return result;
}

// Numbers and constants of a symbolic value as floats where they stand. evalf() keeps exact
// exponents: y**2.5 typed would come back as y**(5/2). GiNaC evaluates the functions and
// powers of floats as the tree is built again, once per node. The roots of one equation share
// their parts, such as the radical beside each root of unity or the shift of roots c + w*R,
// so each part is rebuilt once: the 99 roots of one fuzz input shared 4,357 of their terms.
// Parts are known by value, and GiNaC finds x**2 equal to x**2.0: a value that holds both may
// show either form for both.
class Decimals : public GiNaC::map_function {
  public:
    ex operator()(const ex& e) override {
        if (GiNaC::is_a<numeric>(e) || GiNaC::is_a<GiNaC::constant>(e))
            return e.evalf();
        if (GiNaC::is_a<GiNaC::symbol>(e))
            return e;
        if (auto found = done_.find(e); found != done_.end())
            return found->second;
        ex result;
        if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<numeric>(e.op(1))) {
            const ex exponent = e.op(1);
            result =
                GiNaC::pow((*this)(e.op(0)),
                           exponent.info(GiNaC::info_flags::integer) ? exponent : exponent.evalf());
        } else {
            result = e.map(*this);
        }
        done_.emplace(e, result);
        return result;
    }

  private:
    std::unordered_map<ex, ex> done_;
};

// A solution as the user who typed decimals reads it: a float at double precision, or with
// its numbers as floats when it holds symbols. A real one has no imaginary part.
ex decimal_form(const ex& solution, Decimals& decimals) {
    if (has_symbol(solution)) {
        detail::Precision precision(detail::DOUBLE_DIGITS);
        return decimals(solution);
    }
    auto v = detail::settled_value(solution, detail::DOUBLE_DIGITS);
    if (!v)
        return solution;
    // A part beyond the double range keeps its float of that precision: 1e-4001 is not 0.
    auto part = [](const numeric& p) -> ex {
        const double d = p.to_double();
        if (p.is_zero() || (std::isfinite(d) && std::abs(d) >= DBL_MIN))
            return numeric(d);
        return p;
    };
    if (is_real(solution) || v->imag().is_zero())
        return part(v->real());
    return part(v->real()) + part(v->imag()) * GiNaC::I;
}

// The solutions of f, the form of e the solver works with; a message that names the equation
// names it as typed, with its floats and its powers of 0, where f was rewritten from e.
Solutions as_typed(const ex& e, bool rewritten, const ex& f, const GiNaC::symbol& s,
                   const SolveOptions& options) {
    try {
        return detail::solve_equation(f, s, options);
    } catch (const detail::Unsolvable& error) {
        // Not f.is_equal(e): GiNaC finds 0.5 equal to 1/2.
        if (!rewritten || !error.equation().is_equal(f))
            throw;
        throw detail::Unsolvable(e, s, error.reason());
    }
}

}  // namespace

std::vector<GiNaC::ex> solve(const GiNaC::ex& e, const GiNaC::symbol& s,
                             const SolveOptions& options) {
    const auto identity = [&] {
        return CasError("cannot solve " + print(e) + " = 0 for " + s.get_name() + ": every " +
                        s.get_name() + " satisfies it, as the equation is an identity");
    };
    if (e.is_zero())
        throw identity();
    if (!e.has(s))
        return {};
    // Whether the equation was typed with decimals, asked first: GiNaC takes 1.0 for 1, and a
    // comparison of the two on the way may leave the exact one in e's place.
    const bool typed_decimals = has_float(e);
    // A product or power is solved base by base: (x + 1)**100000 is never expanded.
    check_limits_base_by_base(e);
    return detail::guarded(
        [&] { return "cannot solve " + print(e) + " = 0 for " + s.get_name(); },
        [&] {
            const ex zeroed = zero_powers_as_zero(e, s);
            const ex f = detail::exponentials_as_exp(detail::rationalize_floats(zeroed), s);
            Solutions in_domain;
            try {
                in_domain = as_typed(e, typed_decimals || !zeroed.is_equal(e), f, s, options);
            } catch (const detail::EveryValueSolves&) {
                throw identity();
            }
            // A polynomial is defined everywhere; no root needs the test.
            if (!f.is_polynomial(s)) {
                detail::SharedChecks shared(f, s);
                const auto defined = [&](const ex& r) { return detail::in_domain(f, s, r); };
                std::erase_if(in_domain, [&](const ex& r) { return !shared(r, defined); });
            }
            // Every caller prints the list; one that is certainly too long to show is refused
            // before it is ordered and written with decimals, each of which walks every root:
            // 99 roots of 4,358 terms each took 3 s on the way to that refusal.
            check_list_length(in_domain);
            Solutions result = ordered(in_domain);
            if (typed_decimals) {
                Decimals decimals;
                for (auto& r : result)
                    r = decimal_form(r, decimals);
            }
            return result;
        });
}

// e50 - (0**b*c*x + 22)**99 had 99 roots, each divided by 0**b, and telling them apart took
// 2.8 s.
GiNaC::ex zero_powers_as_zero(const GiNaC::ex& e, const GiNaC::symbol& s) {
    const ex zero_power = GiNaC::pow(ex(0), GiNaC::wild());
    GiNaC::exset found;
    if (!e.find(zero_power, found))
        return e;
    GiNaC::exmap zeros;
    for (const ex& power : found) {
        if (!power.has(s))
            zeros[power] = 0;
    }
    try {
        return zeros.empty() ? e : e.subs(zeros);
    } catch (const GiNaC::pole_error&) {
        throw CasError("the expression is undefined: it divides by zero");
    }
}

GiNaC::ex as_decimal(const GiNaC::ex& solution) {
    Decimals decimals;
    return decimal_form(solution, decimals);
}

bool has_decimal(const GiNaC::ex& e) {
    return has_float(e);
}

bool is_real(const GiNaC::ex& e) {
    if (has_symbol(e))
        return false;
    auto v = numeric_value(e, detail::EXACT_DIGITS);
    if (!v)
        return false;
    return detail::imaginary_is_rounding(e, *v, 1e-30);
}

double to_double(const GiNaC::ex& e) {
    if (has_symbol(e)) {
        throw CasError("cannot turn " + print(e) + " into a number: it contains the symbol " +
                       detail::first_symbol_name(e));
    }
    if (!is_real(e)) {
        throw CasError("cannot turn " + print(e) + " into a real number: it is not real");
    }
    auto v = numeric_value(e, detail::DOUBLE_DIGITS);
    if (!v)
        throw CasError("cannot turn " + print(e) + " into a number");
    return v->real().to_double();
}

bool is_nonnegative(const GiNaC::ex& e) {
    return is_nonnegative(e, print(e));
}

bool is_nonnegative(const GiNaC::ex& e, const std::string& description) {
    if (has_symbol(e)) {
        throw CasError("cannot decide whether " + description +
                       " is non-negative: it contains the symbol " + detail::first_symbol_name(e));
    }
    if (GiNaC::is_a<numeric>(e) && e.info(GiNaC::info_flags::real)) {
        return !e.info(GiNaC::info_flags::negative);
    }
    if (!is_real(e)) {
        throw CasError("cannot decide whether " + description +
                       " is non-negative: it is not a real number");
    }
    if (normal_is_zero(e).value_or(false))
        return true;
    auto v = numeric_value(e, detail::EXACT_DIGITS);
    if (!v) {
        throw CasError("cannot decide whether " + description +
                       " is non-negative: it has no numeric value");
    }
    return !v->real().is_negative();
}

}  // namespace cas
