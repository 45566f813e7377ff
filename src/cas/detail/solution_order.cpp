#include "cas/detail/solution_order.h"
#include "cas/detail/float_range.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>

#include "cas/detail/precision.h"
#include "cas/detail/solve_support.h"
#include "cas/detail/stored_parts.h"
#include "cas/limits.h"
#include "cas/printer.h"

namespace cas::detail {

namespace {

using GiNaC::ex;
using GiNaC::numeric;

// Sample values are floats of SAMPLE_DIGITS: exact ones made GiNaC work out exact powers
// such as (-10/13)**(1/999) for each of hundreds of roots, only to evaluate them afterwards.
constexpr long SAMPLE_DIGITS = 30;

// The sample values of the symbols: the names in alphabetical order get 1.3, 2.1, 2.9, ...,
// whatever order GiNaC keeps the symbols in.
GiNaC::exmap sample_point(const GiNaC::exset& symbols) {
    Precision precision(SAMPLE_DIGITS);
    return values_by_name(symbols, 13, 8);
}

// An imaginary part this small against the largest term at the sample is rounding of a real
// value.
constexpr double SAMPLE_IMAGINARY_TOLERANCE = 1e-20;

// The value of an item at the sample: sums and products are added and multiplied as numbers
// from the values of their operands, each part met before is looked up, and the other forms go
// to the substituter. Walking a product rebuilds its powers of numbers, such as 9**(1/999),
// which GiNaC works out in floats each time; the substituter would also search every part
// for the symbols, and build a product of numbers at every level.
class SampleValue {
  public:
    explicit SampleValue(Substituter& at_sample, long digits = SAMPLE_DIGITS)
        : at_sample_(at_sample), digits_(digits) {}

    // Nothing where the item has no value at the sample.
    std::optional<GiNaC::numeric> operator()(const ex& e) {
        try {
            const GiNaC::numeric v = value(e).total;
            check_float_range(v);
            return v;
        } catch (const NoValue&) {
            return std::nullopt;
        }
    }

    // The largest size among the terms of e at the sample, for a sum e whose value was asked
    // for; the rounding of the value lies far below it.
    GiNaC::numeric largest_term(const ex& e) { return value(e).largest_term; }

  private:
    struct NoValue {};
    struct Value {
        GiNaC::numeric total;
        GiNaC::numeric largest_term;
    };

    // The value of e; a part without one is remembered, so that the items that share it, such
    // as the n roots of a binomial with their n-th root, are not computed up to it again.
    Value value(const ex& e) {
        if (without_.count(e) != 0)
            throw NoValue{};
        try {
            return computed(e);
        } catch (const NoValue&) {
            without_.insert(e);
            throw;
        } catch (const std::exception&) {
            // A pole or a value beyond the range there.
            without_.insert(e);
            throw NoValue{};
        }
    }

    Value computed(const ex& e) {
        const bool sum = GiNaC::is_a<GiNaC::add>(e);
        if (on_a_cut(e))
            return value_on_a_cut(e);
        if (!sum && !GiNaC::is_a<GiNaC::mul>(e)) {
            auto v = numeric_value(at_sample_(e), digits_);
            if (!v)
                throw NoValue{};
            return {*v, GiNaC::abs(*v)};
        }
        if (const auto found = done_.find(e); found != done_.end())
            return found->second;
        const std::vector<ex> operands = StoredParts::operands(e);
        // An operand known to have no value is looked for first: the roots of unity in each of
        // a binomial's roots would be evaluated for nothing.
        for (const ex& op : operands) {
            if (without_.count(op) != 0)
                throw NoValue{};
        }
        Value v{sum ? 0 : 1, 0};
        for (const ex& op : operands) {
            const GiNaC::numeric part = value(op).total;
            if (sum) {
                v.total += part;
                v.largest_term = std::max(v.largest_term, GiNaC::abs(part));
            } else {
                v.total *= part;
            }
        }
        v.largest_term = std::max(v.largest_term, GiNaC::abs(v.total));
        done_.emplace(e, v);
        return v;
    }

    // A power with a fractional exponent, or a function of one argument: where the base or
    // the argument is a negative number, as in (-8)**(1/3), log(-2) and asin(2), its branch
    // depends on the sign of an imaginary part, and the rounding of a sum follows GiNaC's term
    // order, which varies from run to run.
    static bool on_a_cut(const ex& e) {
        if (GiNaC::is_a<GiNaC::power>(e))
            return GiNaC::is_a<numeric>(e.op(1)) && !e.op(1).info(GiNaC::info_flags::integer);
        return GiNaC::is_a<GiNaC::function>(e) && e.nops() == 1;
    }

    // The value of such a power or function, from a base or argument that is taken as real
    // where its imaginary part is only the rounding of its terms.
    Value value_on_a_cut(const ex& e) {
        if (const auto found = done_.find(e); found != done_.end())
            return found->second;
        const Value inner = value(e.op(0));
        numeric argument = inner.total;
        if (!argument.is_real() &&
            GiNaC::abs(argument.imag()) <= numeric(SAMPLE_IMAGINARY_TOLERANCE) * inner.largest_term)
            argument = argument.real();
        ex result;
        if (GiNaC::is_a<GiNaC::power>(e)) {
            if (argument.is_zero() && !GiNaC::ex_to<numeric>(e.op(1)).real().is_positive())
                throw NoValue{};
            check_float_power(argument, e.op(1));
            result = checked_power(argument, e.op(1));
            check_float_range(result);
        } else {
            result = at_sample_(
                GiNaC::function(GiNaC::ex_to<GiNaC::function>(e).get_serial(), ex(argument)));
        }
        const auto v = numeric_value(result, digits_);
        if (!v)
            throw NoValue{};
        const Value out{*v, GiNaC::abs(*v)};
        done_.emplace(e, out);
        return out;
    }

    Substituter& at_sample_;
    long digits_;
    std::map<ex, Value, GiNaC::ex_is_less> done_;
    // The parts with no value at the sample, where an exception or nothing came back.
    std::set<ex, GiNaC::ex_is_less> without_;
};

struct Key {
    bool has_value = false;
    bool real = false;
    double re = 0, im = 0;
    std::size_t index = 0;
    std::optional<std::complex<double>> sample;
    double scale = 0;
    bool beyond_double = false;  // re and im do not show the sample: too large or too small
};

// a before b by real part, then imaginary part, for samples beyond the double range. Real
// parts that agree to 20 digits are equal: those of a conjugate pair differ in the rounding of
// the sample, which follows GiNaC's term order.
bool exactly_before(const GiNaC::numeric& a, const GiNaC::numeric& b) {
    const GiNaC::numeric size = std::max(GiNaC::abs(a), GiNaC::abs(b));
    if (GiNaC::abs(a.real() - b.real()) > size * GiNaC::numeric(1, 10).power(20))
        return a.real() < b.real();
    return a.imag() < b.imag();
}

}  // namespace

namespace {

// The second point: 0.55, 0.63, 0.675, ..., apart from the first point and from each other.
GiNaC::exmap second_point(const GiNaC::exset& symbols) {
    return values_by_name(
        symbols, [](long rank) { return numeric(3, 10) + numeric(rank + 1, 2 * (rank + 2)); });
}

// Digits of the closer looks at a point, where the value of d lay below the rounding of the
// first's 30 digits against its largest term: each twice the one before.
constexpr long CLOSER_DIGITS = 100;
constexpr long CLOSEST_DIGITS = 800;

struct AtPoint {
    GiNaC::numeric value;
    GiNaC::numeric largest_term;
    long digits;
    // Far above the rounding of its digits, 21 of them kept for the rounding of its terms.
    bool plainly_nonzero() const {
        return GiNaC::abs(value) > GiNaC::numeric(1, 10).power(digits - 21) * largest_term;
    }
};

// The value of d at the first or the second point to the digits; nothing where it has none
// there to decide by.
std::optional<AtPoint> sample_of(const ex& d, const GiNaC::exset& symbols, bool second,
                                 long digits) {
    Precision precision(digits);
    Substituter at_point(second ? second_point(symbols) : values_by_name(symbols, 13, 8),
                         SymbolFreeParts::evaluated);
    SampleValue value_at_point(at_point, digits);
    try {
        const auto v = value_at_point(d);
        if (!v)
            return std::nullopt;
        return AtPoint{*v, value_at_point.largest_term(d), digits};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool nonzero_at_sample(const ex& d) {
    GiNaC::exset symbols;
    std::unordered_set<const GiNaC::basic*> seen;
    collect_symbols(d, symbols, seen);
    // 4**(-10**(5*a)) is beyond the range at the first point, a = 1.3, and not at the second.
    for (const bool second : {false, true}) {
        const auto first = sample_of(d, symbols, second, SAMPLE_DIGITS);
        if (!first)
            continue;
        if (first->plainly_nonzero())
            return true;
        // A root put back into a sum cancels its largest terms, 10**135 there against a
        // value near 200: rounding changes with the digits, and a value that stays is the
        // value.
        std::optional<AtPoint> before;
        for (long digits = CLOSER_DIGITS; digits <= CLOSEST_DIGITS; digits *= 2) {
            const auto closer = sample_of(d, symbols, second, digits);
            if (!closer)
                return false;
            if (closer->plainly_nonzero())
                return true;
            if (before && !closer->value.is_zero() &&
                GiNaC::abs(before->value - closer->value) <
                    GiNaC::numeric(1, 10000000000) * GiNaC::abs(closer->value))
                return true;
            before = closer;
        }
        return false;
    }
    return false;
}

SymbolicOrder symbolic_order(const std::vector<ex>& items) {
    GiNaC::exset symbols;
    std::unordered_set<const GiNaC::basic*> seen;
    for (const ex& item : items)
        collect_symbols(item, symbols, seen);
    // One value per symbol for all items: the same symbol has the same value in each.
    const GiNaC::exmap sample = sample_point(symbols);
    // 30 digits: the rounding of GiNaC's term order stays far below the double that is
    // compared.
    Precision precision(SAMPLE_DIGITS);
    Substituter at_sample(sample, SymbolFreeParts::evaluated);
    SampleValue value_at_sample(at_sample);
    std::vector<Key> keys;
    keys.reserve(items.size());
    std::vector<std::optional<GiNaC::numeric>> values(items.size());
    std::vector<GiNaC::numeric> scales(items.size());
    GiNaC::numeric largest = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Key key;
        key.index = i;
        try {
            if (auto v = value_at_sample(items[i])) {
                key.has_value = true;
                key.re = v->real().to_double();
                key.im = v->imag().to_double();
                // Remembered from the value, so the terms are not walked again.
                scales[i] = value_at_sample.largest_term(items[i]);
                // In numbers: beyond the doubles, infinities would compare as equals. The
                // rounding lies below the largest term: roots near 1e-308 are not all real.
                key.real = GiNaC::abs(v->imag()) <= SAMPLE_IMAGINARY_TOLERANCE * scales[i];
                const auto lost = [](double d, const GiNaC::numeric& part) {
                    // Subnormal doubles keep too few digits to order by.
                    return !std::isfinite(d) || (std::fabs(d) < DBL_MIN && !part.is_zero());
                };
                key.beyond_double =
                    lost(key.re, v->real()) || (!key.real && lost(key.im, v->imag()));
                if (key.real)
                    key.im = 0;
                values[i] = *v;
                largest = std::max(largest, scales[i]);
            }
        } catch (const std::exception&) {
            // A pole at the sample point: the item sorts by its text after the others.
        }
        keys.push_back(key);
    }
    // The samples that tell items apart are divided by the largest scale: the roots of
    // x**81 = 10**30815*y lie beyond the doubles, and as infinities they would not differ.
    const GiNaC::numeric unit = largest.is_zero() ? GiNaC::numeric(1) : largest.inverse();
    for (Key& key : keys) {
        if (!values[key.index])
            continue;
        const GiNaC::numeric v = *values[key.index] * unit;
        key.sample = std::complex<double>(v.real().to_double(), v.imag().to_double());
        key.scale = (scales[key.index] * unit).to_double();
    }
    const auto value_at = [](Substituter& at, const ex& e) -> std::optional<GiNaC::numeric> {
        try {
            return numeric_value(at(e), SAMPLE_DIGITS);
        } catch (const std::exception&) {
            return std::nullopt;  // a pole there
        }
    };
    std::vector<ex> constants(items.size(), ex(0));
    std::vector<std::optional<GiNaC::numeric>> rest_samples(items.size());
    // The terms that every item holds, where all are sums of more than one: the shift of the
    // roots of a binomial in a*x + c.
    ex common = 0;
    if (items.size() > 1 && std::all_of(items.begin(), items.end(), [](const ex& e) {
            return GiNaC::is_a<GiNaC::add>(e) && e.nops() > 1;
        })) {
        // Each item's terms are looked up in a set: searched one by one, the 4,358 terms of
        // each of 99 roots took minutes.
        std::vector<ex> shared;
        for (const ex& term : items.front()) {
            if (!GiNaC::is_a<GiNaC::numeric>(term))
                shared.push_back(term);
        }
        for (auto item = items.begin() + 1; item != items.end() && !shared.empty(); ++item) {
            const std::unordered_set<ex> terms(item->begin(), item->end());
            std::erase_if(shared, [&](const ex& term) { return terms.count(term) == 0; });
        }
        for (const ex& term : shared)
            common += term;
    }
    const std::optional<GiNaC::numeric> common_value =
        common.is_zero() ? std::nullopt : value_at(at_sample, common);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!GiNaC::is_a<GiNaC::add>(items[i]))
            continue;
        // GiNaC keeps the number of a sum as its last operand, and hands it out as it is.
        const ex last = items[i].op(items[i].nops() - 1);
        ex constant = common;
        if (GiNaC::is_a<GiNaC::numeric>(last))
            constant += last;
        std::optional<GiNaC::numeric> constant_value;
        if (common.is_zero()) {
            if (GiNaC::is_a<GiNaC::numeric>(last))
                constant_value = GiNaC::ex_to<GiNaC::numeric>(last);
        } else if (common_value) {
            constant_value = *common_value + (GiNaC::is_a<GiNaC::numeric>(last)
                                                  ? GiNaC::ex_to<GiNaC::numeric>(last)
                                                  : GiNaC::numeric(0));
        }
        constants[i] = constant;
        // Only where the constant hides the rest below the tolerance that tells two samples
        // apart (a billionth of their size): elsewhere the sample shows it, and one more walk
        // of each of hundreds of roots costs what sampling them did. Below that tolerance each
        // pair was told apart by evaluating its difference: 14 s for the 910 roots shifted by
        // 4e11*a of (x + 4e11*a)**910*b + 1, the rest a trillionth of the shift.
        if (constant_value && !constant_value->is_zero() &&
            (!values[i] || GiNaC::abs(*values[i] - *constant_value) <=
                               GiNaC::numeric(1, 100000000) * GiNaC::abs(*constant_value)))
            rest_samples[i] = value_at(at_sample, items[i] - constant);
    }
    // The printed forms break ties only, so they are printed when first needed, all at once:
    // they share parts, and 660 roots printed one by one took 1.3G instructions.
    std::vector<std::string> texts;
    const auto text = [&](const Key& k) -> const std::string& {
        if (texts.empty())
            texts = print_each(items);
        return texts[k.index];
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        // Items without a value come after those with one.
        if (a.has_value != b.has_value)
            return a.has_value;
        // Real ones before complex ones, as for numbers.
        if (a.real != b.real)
            return a.real;
        // c + u with one constant c that hides u in the samples' digits: by the samples of u,
        // where the others differ in rounding only.
        const auto& rest_a = rest_samples[a.index];
        const auto& rest_b = rest_samples[b.index];
        if (rest_a && rest_b && constants[a.index].is_equal(constants[b.index])) {
            if (*rest_a != *rest_b)
                return exactly_before(*rest_a, *rest_b);
            return text(a) < text(b);
        }
        if (a.has_value && (a.re != b.re || a.im != b.im))
            return std::tie(a.re, a.im) < std::tie(b.re, b.im);
        if (a.has_value && (a.beyond_double || b.beyond_double) &&
            *values[a.index] != *values[b.index])
            return exactly_before(*values[a.index], *values[b.index]);
        return text(a) < text(b);
    });
    SymbolicOrder out;
    out.order.reserve(items.size());
    out.samples.resize(items.size());
    out.scales.resize(items.size());
    bool some_without = false;
    for (const Key& k : keys) {
        out.order.push_back(k.index);
        out.samples[k.index] = k.sample;
        out.scales[k.index] = k.scale;
        some_without = some_without || !k.sample;
    }
    out.second_samples.resize(items.size());
    if (some_without) {
        Substituter at_second(second_point(symbols), SymbolFreeParts::evaluated);
        for (std::size_t i = 0; i < items.size(); ++i)
            out.second_samples[i] = value_at(at_second, items[i]);
    }
    out.constants = std::move(constants);
    out.rest_samples = std::move(rest_samples);
    out.unit = unit;
    return out;
}

}  // namespace cas::detail
