#include "cas/detail/solution_order.h"
#include "cas/detail/float_range.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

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

void collect_symbols(const ex& e, GiNaC::exmap& sample, const std::set<std::string>& names) {
    if (GiNaC::is_a<GiNaC::symbol>(e)) {
        const std::string& name = GiNaC::ex_to<GiNaC::symbol>(e).get_name();
        const auto rank = std::distance(names.begin(), names.find(name));
        sample[e] = GiNaC::numeric(13 + 8 * static_cast<long>(rank), 10);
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
    std::string text;
    std::size_t index = 0;
};

}  // namespace

std::vector<std::size_t> symbolic_order(const std::vector<ex>& items) {
    std::set<std::string> names;
    for (const ex& item : items)
        collect_symbol_names(item, names);
    std::vector<Key> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        GiNaC::exmap sample;
        collect_symbols(items[i], sample, names);
        Key key;
        key.index = i;
        key.text = print(items[i]);
        try {
            // Exact sample values and 30 digits: the rounding of GiNaC's term order stays far
            // below the double that is compared.
            if (auto v = numeric_value(substitute(items[i], sample), 30)) {
                key.has_value = true;
                key.re = v->real().to_double();
                key.im = v->imag().to_double();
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
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        // Items without a value come after those with one.
        if (a.has_value != b.has_value)
            return a.has_value;
        // Real ones before complex ones, as for numbers.
        if (a.real != b.real)
            return a.real;
        if (a.has_value && (a.re != b.re || a.im != b.im))
            return std::tie(a.re, a.im) < std::tie(b.re, b.im);
        return a.text < b.text;
    });
    std::vector<std::size_t> out;
    out.reserve(items.size());
    for (const Key& k : keys)
        out.push_back(k.index);
    return out;
}

}  // namespace cas::detail
