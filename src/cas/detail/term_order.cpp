#include "cas/detail/term_order.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "cas/detail/abs_forms.h"
#include "cas/detail/degree.h"
#include "cas/detail/numbers.h"
#include "cas/detail/stored_parts.h"
#include "cas/limits.h"
#include "cas/symbols.h"

namespace cas::detail {

namespace {

using GiNaC::ex;
using GiNaC::is_a;
using GiNaC::numeric;

bool is_numeric(const ex& e) {
    return is_a<numeric>(e);
}

double numeric_value(const ex& e) {
    if (!is_numeric(e))
        return 0;
    const numeric& n = GiNaC::ex_to<numeric>(e);
    return n.is_real() ? n.to_double() : 0;
}

bool is_exp_one(const ex& e) {
    return is_a<GiNaC::function>(e) && GiNaC::ex_to<GiNaC::function>(e).get_name() == "exp" &&
           e.op(0).is_equal(1);
}

// The base of a power, or e itself.
ex base_of(const ex& e) {
    return is_a<GiNaC::power>(e) ? e.op(0) : e;
}
double exponent_of(const ex& e) {
    return is_a<GiNaC::power>(e) ? numeric_value(e.op(1)) : 1;
}

// The printed form of an item, printed the first time a comparison needs it and then kept.
class TieBreak {
  public:
    TieBreak() = default;
    TieBreak(const ex& item, const TextOf& print) : item_(item), print_(&print) {}
    const std::string& get() const {
        if (!text_)
            text_ = (*print_)(item_);
        return *text_;
    }

  private:
    ex item_;
    const TextOf* print_ = nullptr;
    mutable std::optional<std::string> text_;
};

enum FactorKind {
    COEFFICIENT = 0,
    NUMBER_POWER = 1,
    CONSTANT = 2,
    SYMBOL = 3,
    FUNCTION = 4,
    SUM = 5,
    OTHER = 6,
};

FactorKind kind_of(const ex& factor) {
    if (is_numeric(factor))
        return COEFFICIENT;
    const ex b = base_of(factor);
    if (is_numeric(b))
        return NUMBER_POWER;
    if (is_a<GiNaC::constant>(b) || is_exp_one(b))
        return CONSTANT;
    if (is_a<GiNaC::symbol>(b))
        return SYMBOL;
    if (is_a<GiNaC::function>(b))
        return FUNCTION;
    if (is_a<GiNaC::add>(b))
        return SUM;
    return OTHER;
}

struct FactorKey {
    int kind = OTHER;
    double degree = 0;     // sums: degree in x
    double magnitude = 0;  // sums: |constant term|; number powers: the base
    int sign = 0;          // sums: 0 for a negative constant term, 1 otherwise
    std::string name;      // symbols and constants: the name; functions: the argument
    TieBreak text;         // the printed form, the last tie-break

    auto tie() const { return std::tie(kind, degree, magnitude, sign, name); }
    bool operator<(const FactorKey& other) const {
        if (tie() != other.tie())
            return tie() < other.tie();
        return text.get() < other.text.get();
    }
};

// GiNaC's degree(), which is quick, but throws for a power beyond 32 bits even without s in
// it, sinh(4722)**999987627361; the bound read off the form then.
double degree_in(const ex& e, const GiNaC::symbol& s) {
    try {
        return e.degree(s);
    } catch (const std::exception&) {
        return degree_bound(e, s);
    }
}

FactorKey factor_key(const ex& factor, const TextOf& print) {
    FactorKey key;
    key.kind = kind_of(factor);
    key.text = TieBreak(factor, print);
    const ex b = base_of(factor);
    switch (key.kind) {
        case NUMBER_POWER:
            key.magnitude = numeric_value(b);
            break;
        case CONSTANT:
            key.name = is_exp_one(b) ? "E" : print(b);
            break;
        case SYMBOL:
            key.name = GiNaC::ex_to<GiNaC::symbol>(b).get_name();
            break;
        case FUNCTION: {
            // By the argument as it is shown: abs(-B + 4) prints as abs(B - 4).
            const std::string& name = GiNaC::ex_to<GiNaC::function>(b).get_name();
            const ex& argument = b.op(0);
            const bool turned = name == "abs" && GiNaC::is_a<GiNaC::add>(argument) &&
                                leads_with_minus(argument, print);
            key.name = print(turned ? ex(-argument) : argument) + " " + name;
            break;
        }
        case SUM: {
            const GiNaC::symbol& x = x_symbol();
            key.degree = b.has(x) && b.is_polynomial(x) ? degree_in(b, x) : 0;
            // The numeric term of the sum; GiNaC keeps it as the last operand.
            const ex last = b.op(b.nops() - 1);
            const double c = is_numeric(last) ? numeric_value(last) : 0;
            key.magnitude = std::abs(c);
            key.sign = c < 0 ? 0 : 1;
            break;
        }
        default:
            break;
    }
    return key;
}

// One factor of a term other than x: its kind, its name and its exponent (higher first), and
// the text of an exponent that is no number. Without it N**k and N**e were ordered by the
// texts of their terms, signs included, so -N**k + I*N**e turned round led with another term,
// and showed a minus either way.
struct RestPart {
    int kind;
    std::string name;
    double minus_exponent;
    std::string symbolic_exponent;
    auto tie() const { return std::tie(kind, name, minus_exponent, symbolic_exponent); }
    bool operator<(const RestPart& other) const { return tie() < other.tie(); }
    bool operator==(const RestPart& other) const { return tie() == other.tie(); }
};

struct TermKey {
    bool is_constant = false;     // numeric terms come last
    double minus_x_exponent = 0;  // higher powers of x first
    bool rest_empty = false;      // a bare power of x after those with other factors
    std::vector<RestPart> rest;
    TieBreak text;  // the printed form, the last tie-break

    auto tie() const { return std::tie(is_constant, minus_x_exponent, rest_empty, rest); }
    bool operator<(const TermKey& other) const {
        if (tie() != other.tie())
            return tie() < other.tie();
        return text.get() < other.text.get();
    }
};

// A sum with a float among the numbers its terms are taken with: GiNaC takes the content out
// of any other sum in a product, 0.0**x*135*a - 243 as 27*(5*0.0**x*a - 9).
bool has_float_coefficient(const ex& sum) {
    bool found = false;
    StoredParts::sum_coefficients(sum,
                                  [&](const numeric& n) { found = found || !n.is_crational(); });
    return found;
}

// The printer writes 2*(2.8*n - 7)*(x + 4) as (5.6*n - 14)*(x + 4) (number_into_float_sum).
// The term is named by the factors it shows.
void multiply_coefficient_in(std::vector<ex>& factors, const TextOf& print) {
    const auto coefficient =
        std::find_if(factors.begin(), factors.end(), [](const ex& f) { return is_numeric(f); });
    if (coefficient == factors.end() || factors.size() < 3 ||
        std::none_of(factors.begin(), factors.end(),
                     [](const ex& f) { return has_float_coefficient(f); }))
        return;
    // The sign is shown in front, as the printer decides it.
    const numeric c = real_if_real(GiNaC::ex_to<numeric>(*coefficient));
    const bool negative =
        c.is_real() ? c.is_negative() : c.real().is_zero() && c.imag().is_negative();
    const numeric magnitude = negative ? -c : c;
    if (magnitude.is_equal(1))
        return;
    std::vector<ex> ordered = ordered_factor_list(factors, print);
    if (!ordered.empty() && is_numeric(ordered.front()))
        ordered.erase(ordered.begin());
    const numeric apart = number_into_float_sum(ordered, magnitude);
    if (apart.is_equal(magnitude))
        return;
    ordered.push_back(apart);
    factors = std::move(ordered);
}

// The printer puts the denominator of a product's number into its one divisor where that is a
// sum with complex coefficients, 8/(5*b + 25*I): the term is named by the sum it shows.
void denominator_into_divisor(std::vector<ex>& factors) {
    // The divisor first: most terms have none, and need no look at their number.
    std::vector<ex>::iterator divisor = factors.end();
    for (auto it = factors.begin(); it != factors.end(); ++it) {
        if (is_a<GiNaC::power>(*it) && is_numeric(it->op(1)) &&
            GiNaC::ex_to<numeric>(it->op(1)).is_real() &&
            GiNaC::ex_to<numeric>(it->op(1)).is_negative()) {
            if (divisor != factors.end())
                return;
            divisor = it;
        }
    }
    if (divisor == factors.end() || !divisor->op(1).is_equal(-1) ||
        !has_complex_coefficient(divisor->op(0)))
        return;
    const auto coefficient =
        std::find_if(factors.begin(), factors.end(), [](const ex& f) { return is_numeric(f); });
    if (coefficient == factors.end())
        return;
    const numeric c = real_if_real(GiNaC::ex_to<numeric>(*coefficient));
    const numeric q = c.is_real() ? c : c.real().is_zero() ? c.imag() : numeric(1);
    if (!q.is_rational() || q.denom().is_equal(1))
        return;
    *divisor = GiNaC::power(q.denom() * divisor->op(0), -1).hold();
}

TermKey term_key(const ex& term, const TextOf& print) {
    TermKey key;
    key.text = TieBreak(term, print);
    if (is_numeric(term)) {
        key.is_constant = true;
        return key;
    }
    const GiNaC::symbol& x = x_symbol();
    std::vector<ex> factors;
    if (is_a<GiNaC::mul>(term)) {
        factors = StoredParts::operands(term);
        // (2**e)**3*(2**conjugate(e))**3 shows (2**real_part(e))**6, and reads back as that.
        if (has_conjugate(term))
            factors = conjugates_as_abs(factors, print);
        multiply_coefficient_in(factors, print);
        denominator_into_divisor(factors);
    } else {
        factors.push_back(term);
    }
    for (const ex& given_factor : factors) {
        if (is_numeric(given_factor))
            continue;
        // Named as it is shown.
        const auto cleared = cleared_denominators(given_factor);
        const ex f = cleared ? cleared->factor : given_factor;
        const ex b = base_of(f);
        // A sum is named by its form with a leading plus, whichever signs GiNaC keeps, and a
        // product by its form without its minus: (-a*b)**(-1.0) prints -(a*b)**(-1.0), and
        // reads back as -1 times (a*b)**(-1.0), which must take the same place. The kind is
        // that of the base without its minus too: (-y)**(-1.0) prints -1/y, read back a power
        // of the symbol y, and (-x)**(-1.0) a power of x.
        const bool negative =
            is_a<GiNaC::add>(b) ? leads_with_minus(b, print) : base_reads_negative(b, print);
        const ex named = negative ? ex(-b) : b;
        if (named.is_equal(x) && (!is_a<GiNaC::power>(f) || is_numeric(f.op(1)))) {
            key.minus_x_exponent -= exponent_of(f);
            continue;
        }
        const FactorKey fk = factor_key(negative ? named : f, print);
        key.rest.push_back(
            {fk.kind == SYMBOL     ? 0
             : fk.kind == CONSTANT ? 2
                                   : 1,
             fk.name.empty() ? print(named) : fk.name, -exponent_of(f),
             is_a<GiNaC::power>(f) && !is_numeric(f.op(1)) ? print(f.op(1)) : std::string()});
    }
    std::sort(key.rest.begin(), key.rest.end());
    key.rest_empty = key.rest.empty();
    return key;
}

// Each key, printed text included, is computed at most once per item.
template <typename Key>
std::vector<ex> sorted_by(std::vector<ex> items, Key (*key_of)(const ex&, const TextOf&),
                          const TextOf& text_of) {
    std::vector<std::pair<Key, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(key_of(items[i], text_of), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ex> out;
    out.reserve(items.size());
    for (const auto& k : keys)
        out.push_back(items[k.second]);
    return out;
}

bool has_symbol(const ex& e) {
    if (is_a<GiNaC::symbol>(e))
        return true;
    return StoredParts::any_part(e, [](const ex& part) { return has_symbol(part); });
}

// A term whose numeric coefficient is imaginary: 2*I, sqrt(3)*I/2.
bool is_imaginary_term(const ex& t) {
    const ex c = is_a<GiNaC::mul>(t) ? t.op(t.nops() - 1) : t;
    if (!is_a<numeric>(c))
        return false;
    const numeric& n = GiNaC::ex_to<numeric>(c);
    return !n.is_real() && n.real().is_zero();
}

}  // namespace

namespace {

// The orders found lately, by sum and by the printer that named the parts: the key of a term
// asks whether each sum in it leads with a minus, which orders that sum's terms in turn, and
// the printer asks again for each sum it meets. Nested sums were ordered exponentially often:
// a real part of 34,000 parts took 7 s to print. An entry holds its sum, so the address it is
// found by stays the sum's.
constexpr std::size_t MAX_ORDERS_KEPT = 20000;
struct OrderKey {
    const GiNaC::basic* sum;
    const TextOf* text_of;
    bool operator==(const OrderKey&) const = default;
};
struct OrderKeyHash {
    std::size_t operator()(const OrderKey& k) const {
        return std::hash<const void*>()(k.sum) ^ (std::hash<const void*>()(k.text_of) << 1);
    }
};
thread_local std::unordered_map<OrderKey, std::pair<ex, std::vector<ex>>, OrderKeyHash> orders_kept;

std::vector<ex> ordered_terms_uncached(const ex& e, const TextOf& text_of) {
    std::vector<ex> terms = sorted_by(StoredParts::operands(e), term_key, text_of);
    // A complex number reads a + b*I: in a sum without symbols the real terms come first.
    if (!has_symbol(e)) {
        std::stable_partition(terms.begin(), terms.end(),
                              [](const ex& t) { return !is_imaginary_term(t); });
    }
    return terms;
}

// Whether a term of the sum holds a sum as a factor: only then does ordering it order others.
bool holds_sums(const ex& sum) {
    bool found = false;
    StoredParts::sum_pairs(sum, [&](const ex& rest, const numeric&) {
        StoredParts::product_pairs(
            rest, [&](const ex& base, const ex&) { found = found || is_a<GiNaC::add>(base); });
    });
    return found;
}

}  // namespace

std::vector<ex> ordered_terms(const ex& e, const TextOf& text_of) {
    if (!is_a<GiNaC::add>(e))
        return {e};
    if (!holds_sums(e))
        return ordered_terms_uncached(e, text_of);
    const OrderKey key{&GiNaC::ex_to<GiNaC::basic>(e), &text_of};
    if (const auto found = orders_kept.find(key); found != orders_kept.end())
        return found->second.second;
    std::vector<ex> terms = ordered_terms_uncached(e, text_of);
    if (orders_kept.size() >= MAX_ORDERS_KEPT)
        orders_kept.clear();
    orders_kept.emplace(key, std::pair{e, terms});
    return terms;
}

namespace {

// A coefficient that counts as negative: a negative real, or a complex number whose real part
// is negative (or 0, and then its imaginary part), so that of a sum and its negative exactly one
// leads with a minus, whichever GiNaC keeps.
bool is_negative_coefficient(const numeric& n) {
    if (n.is_real())
        return n.is_negative();
    return n.real().is_negative() || (n.real().is_zero() && n.imag().is_negative());
}

}  // namespace

bool leads_with_minus(const ex& sum, const TextOf& text_of) {
    const ex first = ordered_terms(sum, text_of).front();
    if (is_a<numeric>(first))
        return is_negative_coefficient(GiNaC::ex_to<numeric>(first));
    if (is_a<GiNaC::mul>(first)) {
        const ex c = first.op(first.nops() - 1);
        if (is_a<numeric>(c) && !GiNaC::ex_to<numeric>(c).is_real()) {
            // By the coefficient the term prints with: turning its sums and powers of sums
            // round moves their signs into it, -5*I*a/(5 - I/a) prints as 5*I*a/(I/a - 5).
            const std::vector<ex> factors =
                ordered_factor_list(StoredParts::operands(first), text_of);
            return is_a<numeric>(factors.front()) &&
                   is_negative_coefficient(GiNaC::ex_to<numeric>(factors.front()));
        }
    }
    // Otherwise by the text: a term may print with a minus that its coefficient does not have,
    // 100*a*(b - c) as -100*a*(c - b) when GiNaC keeps the sum with its signs flipped.
    const std::string text = text_of(first);
    return !text.empty() && text[0] == '-';
}

bool base_reads_negative(const ex& base, const TextOf& text_of) {
    if (is_a<GiNaC::add>(base))
        return leads_with_minus(base, text_of);
    if (!is_a<GiNaC::mul>(base))
        return false;
    // A sum turned round gives its sign to the product: x*(4 - 1000.0*V) shows
    // -x*(1000.0*V - 4), and -x*(4 - 1000.0*V) shows a plus.
    if (std::any_of(base.begin(), base.end(), [](const ex& f) {
            return is_a<GiNaC::add>(f) || (is_a<GiNaC::power>(f) && is_a<GiNaC::add>(f.op(0)));
        })) {
        const std::string text = text_of(base);
        return !text.empty() && text[0] == '-';
    }
    const ex c = base.op(base.nops() - 1);
    if (!is_a<numeric>(c))
        return false;
    const numeric& n = GiNaC::ex_to<numeric>(c);
    return n.is_real() && n.is_negative();
}

std::optional<numeric> integer_value(const ex& exponent) {
    if (!is_a<numeric>(exponent))
        return std::nullopt;
    const numeric& n = GiNaC::ex_to<numeric>(exponent);
    if (n.is_integer())
        return n;
    if (!n.is_real() || n.is_rational())
        return std::nullopt;
    const double v = n.to_double();
    if (!std::isfinite(v) || std::fabs(v) > 1e15 || v != std::trunc(v))
        return std::nullopt;
    return numeric(static_cast<long>(v));
}

bool has_parity(const ex& exponent, Parity parity) {
    const auto n = integer_value(exponent);
    return n && (parity == Parity::odd ? n->is_odd() : n->is_even());
}

std::vector<ex> ordered_factors(const ex& e, const TextOf& text_of) {
    // An odd power of a sum with a leading minus prints as a product, -(x - a)**3: GiNaC keeps
    // either form, by its own order.
    if (is_a<GiNaC::power>(e) && has_parity(e.op(1), Parity::odd) &&
        base_reads_negative(e.op(0), text_of))
        return ordered_factor_list({e}, text_of);
    if (!is_a<GiNaC::mul>(e))
        return {e};
    return ordered_factor_list(StoredParts::operands(e), text_of);
}

namespace {

// Factors whose bases are sums that print alike are one power, as reading the text back makes
// them: GiNaC keeps (100.0*x + 21)*(-100.0*x - 21) as two factors, and both read a + b once
// turned round. Held, as the other factors here.
void join_equal_bases(std::vector<ex>& factors, const TextOf& text_of) {
    const auto sum_base = [](const ex& f) -> std::optional<std::pair<ex, numeric>> {
        if (is_a<GiNaC::add>(f))
            return std::pair{f, numeric(1)};
        if (is_a<GiNaC::power>(f) && is_a<GiNaC::add>(f.op(0)) && is_numeric(f.op(1)) &&
            GiNaC::ex_to<numeric>(f.op(1)).is_integer())
            return std::pair{f.op(0), GiNaC::ex_to<numeric>(f.op(1))};
        return std::nullopt;
    };
    std::vector<std::optional<std::pair<ex, numeric>>> sums;
    sums.reserve(factors.size());
    for (const ex& f : factors)
        sums.push_back(sum_base(f));
    if (std::count_if(sums.begin(), sums.end(), [](const auto& b) { return b.has_value(); }) < 2)
        return;
    struct Base {
        ex base;
        std::string text;
        numeric exponent;
    };
    std::vector<Base> bases;
    std::vector<ex> others;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        const auto& b = sums[i];
        if (!b) {
            others.push_back(factors[i]);
            continue;
        }
        const std::string text = text_of(b->first);
        const auto found = std::find_if(bases.begin(), bases.end(), [&](const Base& known) {
            return known.base.is_equal(b->first) || known.text == text;
        });
        if (found == bases.end()) {
            bases.push_back({b->first, text, b->second});
        } else {
            found->exponent += b->second;
        }
    }
    if (bases.size() + others.size() == factors.size())
        return;
    factors = std::move(others);
    for (const Base& b : bases) {
        if (b.exponent.is_zero())
            continue;
        factors.push_back(b.exponent.is_equal(1) ? b.base
                                                 : ex(GiNaC::power(b.base, b.exponent).hold()));
    }
}

}  // namespace

std::vector<ex> ordered_factor_list(const std::vector<ex>& given, const TextOf& text_of) {
    // GiNaC may keep a sum inside a product with its signs flipped, (-x**2 + 2*x - 2), and the
    // sign in the coefficient. Each such sum (or power of one) is turned round and the sign moved
    // into the coefficient, so a product reads -(x**2 - 2*x + 2)*(...) whatever GiNaC chose.
    numeric coefficient = 1;
    std::vector<ex> factors;
    for (const ex& given_factor : given) {
        if (is_a<numeric>(given_factor)) {
            coefficient *= GiNaC::ex_to<numeric>(given_factor);
            continue;
        }
        ex f = given_factor;
        if (auto cleared = cleared_denominators(given_factor)) {
            f = cleared->factor;
            coefficient *= cleared->taken_out;
        }
        const bool sum = is_a<GiNaC::add>(f);
        // Denominators too: GiNaC's normal() picks the signs of a fraction's parts by hash
        // order, so a/(b - x) and -a/(x - b) must print alike.
        const bool integer_power = is_a<GiNaC::power>(f) && integer_value(f.op(1)).has_value();
        if (sum && leads_with_minus(f, text_of)) {
            factors.push_back(-f);
            coefficient = -coefficient;
        } else if (integer_power && base_reads_negative(f.op(0), text_of)) {
            // (-a)**n is a**n for even n and -(a**n) for odd n.
            // Held, since GiNaC would turn the signs round again by its own order; the factors
            // are printed one by one and never multiplied back into a GiNaC product.
            factors.push_back(GiNaC::power(-f.op(0), f.op(1)).hold());
            if (has_parity(f.op(1), Parity::odd))
                coefficient = -coefficient;
        } else {
            factors.push_back(f);
        }
    }
    join_equal_bases(factors, text_of);
    if (!coefficient.is_equal(1))
        factors.push_back(coefficient);
    return sorted_by(std::move(factors), factor_key, text_of);
}

namespace {

// The number a sum with exact coefficients gives out in a product or a power, as it is shown;
// nothing where it gives out none. Its coefficients count as the terms are shown, with what
// their own sums give out: 1 - (4*x/3 + I*y)**2 shows 1 - (4*x + 3*I*y)**2/9. GiNaC takes the
// content out of a sum with rational coefficients in every run; with complex ones, the
// denominators only where its first term allows.
std::optional<numeric> given_out(const ex& sum);

// The same for base**exponent, as a factor of a term.
std::optional<numeric> factor_given_out(const ex& base, const ex& exponent) {
    if (!is_a<GiNaC::add>(base) || !is_numeric(exponent) ||
        !GiNaC::ex_to<numeric>(exponent).is_integer())
        return std::nullopt;
    const auto content = given_out(base);
    // Beyond the exact-number limit the sum is shown as it is: GiNaC has kept it so, and its
    // content to the power would be a number too long to work out and show.
    if (!content || estimated_power_digits(*content, exponent) > MAX_POWER_DIGITS)
        return std::nullopt;
    return content->power(GiNaC::ex_to<numeric>(exponent));
}

std::optional<numeric> given_out_uncached(const ex& sum) {
    // Most sums have rational coefficients and no sums in their terms: nothing to count.
    bool float_coefficient = false, complex_coefficient = false, sums_inside = false;
    StoredParts::sum_pairs(sum, [&](const ex& rest, const numeric& c) {
        float_coefficient = float_coefficient || !c.is_crational();
        complex_coefficient = complex_coefficient || !c.is_real();
        StoredParts::product_pairs(rest, [&](const ex& base, const ex&) {
            sums_inside = sums_inside || is_a<GiNaC::add>(base);
        });
    });
    // Floats beside exact numbers among the terms: GiNaC takes the denominators out of such a
    // sum only when an exact term comes first in its order, and the parser always does; shown
    // cleared, 1/(1000.0*x + 3*y/5) as 5/(5000.0*x + 3*y), the text is one in every run.
    // The coefficients count as shown, with what the sums in their terms give out: read back,
    // -(I*u/4 + v)**9*w holds the 1/4**9 in its coefficient.
    if (float_coefficient) {
        bool exact_term = false, float_term = false;
        numeric denominators = 1;
        StoredParts::sum_pairs(sum, [&](const ex& rest, const numeric& c) {
            numeric n = c;
            StoredParts::product_pairs(rest, [&](const ex& base, const ex& exponent) {
                if (const auto out = factor_given_out(base, exponent))
                    n *= *out;
            });
            if (!n.is_crational()) {
                float_term = true;
                return;
            }
            if (!rest.is_equal(1))
                exact_term = true;
            denominators = GiNaC::lcm(denominators, n.denom());
        });
        if (!exact_term || !float_term || denominators.is_equal(1))
            return std::nullopt;
        return denominators.inverse();
    }
    if (!complex_coefficient && !sums_inside)
        return std::nullopt;
    bool exact = true, complex = false, inner = false;
    numeric numerators = 0, denominators = 1;
    // The stored pairs: handing out each term or factor would build it anew.
    StoredParts::sum_pairs(sum, [&](const ex& rest, const numeric& c) {
        if (!exact)
            return;
        numeric n = c;
        StoredParts::product_pairs(rest, [&](const ex& base, const ex& exponent) {
            if (const auto out = factor_given_out(base, exponent)) {
                n *= *out;
                inner = true;
            }
        });
        exact = n.is_crational();
        complex = complex || !n.is_real();
        if (exact) {
            numerators = GiNaC::gcd(numerators, n.numer());
            denominators = GiNaC::lcm(denominators, n.denom());
        }
    });
    if (!exact || (!complex && !inner))
        return std::nullopt;
    const numeric content = (complex ? numeric(1) : GiNaC::abs(numerators)) / denominators;
    if (content.is_equal(1) || content.is_zero())
        return std::nullopt;
    return content;
}

// The answers for the sums met lately: each level of y*(1 + y*(1 + ...)) asks again for every
// level inside it, which took 1.6 s for 150 levels. An entry holds its sum, so the address it
// is found by stays the sum's.
constexpr std::size_t MAX_GIVEN_OUT_KEPT = 20000;
thread_local std::unordered_map<const GiNaC::basic*, std::pair<ex, std::optional<numeric>>>
    given_out_kept;

std::optional<numeric> given_out(const ex& sum) {
    const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(sum);
    if (const auto found = given_out_kept.find(key); found != given_out_kept.end())
        return found->second.second;
    std::optional<numeric> result = given_out_uncached(sum);
    if (given_out_kept.size() >= MAX_GIVEN_OUT_KEPT)
        given_out_kept.clear();
    given_out_kept.emplace(key, std::pair{sum, result});
    return result;
}

}  // namespace

std::optional<Cleared> cleared_denominators(const ex& f) {
    const bool power = is_a<GiNaC::power>(f);
    const ex& sum = power ? f.op(0) : f;
    if (!is_a<GiNaC::add>(sum))
        return std::nullopt;
    const auto out = power ? factor_given_out(sum, f.op(1)) : given_out(sum);
    if (!out)
        return std::nullopt;
    const numeric content = power ? *given_out(sum) : *out;
    const ex cleared = sum / content;
    if (!power)
        return Cleared{cleared, content};
    return Cleared{GiNaC::power(cleared, f.op(1)).hold(), *out};
}

bool has_complex_coefficient(const ex& e) {
    bool found = false;
    StoredParts::sum_coefficients(e, [&](const numeric& n) { found = found || !n.is_real(); });
    return found;
}

numeric number_into_float_sum(std::vector<ex>& ordered, const numeric& magnitude) {
    if (magnitude.is_equal(1) || ordered.size() < 2 || !has_float_coefficient(ordered.front()))
        return magnitude;
    const ex sum = magnitude * ordered.front();
    numeric denominators = 1;
    for (const ex& term : sum) {
        const ex c = is_a<GiNaC::mul>(term) ? term.op(term.nops() - 1) : term;
        if (is_numeric(c) && GiNaC::ex_to<numeric>(c).is_crational())
            denominators = GiNaC::lcm(denominators, GiNaC::ex_to<numeric>(c).denom());
    }
    ordered.front() = denominators * sum;
    return denominators.inverse();
}

}  // namespace cas::detail
