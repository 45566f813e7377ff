#include "cas/detail/solution_order.h"
#include "cas/detail/float_range.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "cas/detail/precision.h"
#include "cas/detail/solve_support.h"
#include "cas/printer.h"

namespace cas::detail {

namespace {

using GiNaC::ex;

void collect_symbol_names(const ex& e, std::set<std::string>& names) {
    if (GiNaC::is_a<GiNaC::symbol>(e)) {
        names.insert(GiNaC::ex_to<GiNaC::symbol>(e).get_name());
        return;
    }
    for (const ex& op : e)
        collect_symbol_names(op, names);
}

// Sample values are floats of SAMPLE_DIGITS: exact ones made GiNaC work out exact powers
// such as (-10/13)**(1/999) for each of hundreds of roots, only to evaluate them afterwards.
constexpr long SAMPLE_DIGITS = 30;

GiNaC::numeric sample_number(long rank) {
    Precision precision(SAMPLE_DIGITS);
    return GiNaC::ex_to<GiNaC::numeric>(GiNaC::numeric(13 + 8 * rank, 10).evalf());
}

void collect_symbols(const ex& e, GiNaC::exmap& sample, const std::set<std::string>& names) {
    if (GiNaC::is_a<GiNaC::symbol>(e)) {
        if (sample.count(e) != 0)
            return;
        const std::string& name = GiNaC::ex_to<GiNaC::symbol>(e).get_name();
        const auto rank = std::distance(names.begin(), names.find(name));
        sample[e] = sample_number(rank);
        return;
    }
    for (const ex& op : e)
        collect_symbols(op, sample, names);
}

// An imaginary part this small at the sample is rounding of a real value.
constexpr double SAMPLE_IMAGINARY_TOLERANCE = 1e-20;

struct Key {
    bool has_value = false;
    bool real = false;
    double re = 0, im = 0;
    std::size_t index = 0;
    std::optional<GiNaC::numeric> sample;
};

}  // namespace

SymbolicOrder symbolic_order(const std::vector<ex>& items) {
    std::set<std::string> names;
    for (const ex& item : items)
        collect_symbol_names(item, names);
    // One value per symbol for all items: the same symbol has the same value in each.
    GiNaC::exmap sample;
    for (const ex& item : items)
        collect_symbols(item, sample, names);
    // 30 digits: the rounding of GiNaC's term order stays far below the double that is
    // compared.
    Precision precision(SAMPLE_DIGITS);
    Substituter at_sample(sample, SymbolFreeParts::evaluated);
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Key key;
        key.index = i;
        try {
            if (auto v = numeric_value(at_sample(items[i]), SAMPLE_DIGITS)) {
                key.has_value = true;
                key.re = v->real().to_double();
                key.im = v->imag().to_double();
                key.sample = *v;
                key.real = std::abs(key.im) <=
                           SAMPLE_IMAGINARY_TOLERANCE * std::max(1.0, std::abs(key.re));
                if (key.real)
                    key.im = 0;
            }
        } catch (const std::exception&) {
            // A pole at the sample point: the item sorts by its text after the others.
        }
        keys.push_back(key);
    }
    // The printed forms break ties only, so they are printed when first needed.
    std::vector<std::optional<std::string>> texts(items.size());
    const auto text = [&](const Key& k) -> const std::string& {
        if (!texts[k.index])
            texts[k.index] = print(items[k.index]);
        return *texts[k.index];
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        // Items without a value come after those with one.
        if (a.has_value != b.has_value)
            return a.has_value;
        // Real ones before complex ones, as for numbers.
        if (a.real != b.real)
            return a.real;
        if (a.has_value && (a.re != b.re || a.im != b.im))
            return std::tie(a.re, a.im) < std::tie(b.re, b.im);
        return text(a) < text(b);
    });
    SymbolicOrder out;
    out.order.reserve(items.size());
    out.samples.resize(items.size());
    for (const Key& k : keys) {
        out.order.push_back(k.index);
        out.samples[k.index] = k.sample;
    }
    return out;
}

}  // namespace cas::detail
