#include "cas/detail/quotient.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cas/detail/solve_support.h"
#include "cas/detail/stored_parts.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

namespace {

// e is a polynomial in the parts normal() takes as symbols: symbols, constants, functions and
// radicals, put together by sums, products and whole powers.
bool polynomial_in_parts(const ex& e) {
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e))
        return std::all_of(e.begin(), e.end(), polynomial_in_parts);
    if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer))
        return e.op(1).info(GiNaC::info_flags::positive) && polynomial_in_parts(e.op(0));
    return true;
}

// Each part of e holds a symbol, and none of `others`. Constants such as pi and radicals of
// numbers are symbols of their own for normal(), so they do not qualify.
bool apart_from(const ex& e, const GiNaC::exset& others) {
    if (GiNaC::is_a<numeric>(e))
        return true;
    if (GiNaC::is_a<GiNaC::symbol>(e))
        return others.count(e) == 0;
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e))
        return std::all_of(e.begin(), e.end(),
                           [&](const ex& op) { return apart_from(op, others); });
    if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::posint))
        return apart_from(e.op(0), others);
    if (GiNaC::is_a<GiNaC::constant>(e) || !has_symbol(e))
        return false;
    GiNaC::exset symbols;
    std::unordered_set<const GiNaC::basic*> seen;
    collect_symbols(e, symbols, seen);
    return std::none_of(symbols.begin(), symbols.end(),
                        [&](const ex& symbol) { return others.count(symbol) != 0; });
}

// The power of y in a term of a sum, when the term is c*y**k times factors without y: 0 for a
// term without y, nothing when y stands in the term otherwise.
std::optional<long> power_of(const ex& term, const ex& y) {
    std::optional<long> power = 0;
    StoredParts::product_pairs(term, [&](const ex& base, const ex& exponent) {
        if (!power || !base.has(y))
            return;
        if (base.is_equal(y) && exponent.info(GiNaC::info_flags::posint))
            *power += GiNaC::ex_to<numeric>(exponent).to_long();
        else
            power.reset();
    });
    return power;
}

// Some coefficient of the sum b in y is a number, and b is no number in y: one term alone has
// its power of y, and is a number times that power. Read from the terms as stored, as b may
// be a sum of products not multiplied out.
bool has_number_coefficient(const ex& b, const ex& y) {
    std::map<long, std::pair<int, bool>> terms;  // power of y: the terms, and whether plain
    bool in_y = false;
    bool plain_terms = true;
    StoredParts::sum_pairs(b, [&](const ex& rest, const numeric&) {
        const auto power = power_of(rest, y);
        if (!power) {
            plain_terms = false;
            return;
        }
        auto& [count, plain] = terms[*power];
        ++count;
        plain = rest.is_equal(*power == 0 ? ex(1) : GiNaC::pow(y, *power));
        in_y = in_y || *power > 0;
    });
    return plain_terms && in_y && std::any_of(terms.begin(), terms.end(), [](const auto& entry) {
               return entry.second == std::pair(1, true);
           });
}

// The polynomials p and b certainly have no common divisor but numbers, shown cheaply: either
// p's parts hold none of b's symbols, or b has a number for one of its coefficients in a
// symbol y that p does not hold. A common divisor holds no y then, so it divides each of
// those coefficients, the number among them too.
bool coprime(const ex& p, const ex& b, const GiNaC::exset& symbols_of_b) {
    if (!polynomial_in_parts(p))
        return false;
    if (apart_from(p, symbols_of_b))
        return true;
    return GiNaC::is_a<GiNaC::add>(b) &&
           std::any_of(symbols_of_b.begin(), symbols_of_b.end(),
                       [&](const ex& y) { return !p.has(y) && has_number_coefficient(b, y); });
}

}  // namespace

ex cancelled_quotient(const ex& b, const ex& a) {
    GiNaC::exset symbols_of_b;
    std::unordered_set<const GiNaC::basic*> seen;
    collect_symbols(b, symbols_of_b, seen);
    if (!polynomial_in_parts(b))
        return (b / a).normal();
    ex linked = 1;
    ex apart = 1;
    for (const ex& factor :
         GiNaC::is_a<GiNaC::mul>(a) ? StoredParts::operands(a) : std::vector<ex>{a}) {
        if (!GiNaC::is_a<numeric>(factor) && coprime(factor, b, symbols_of_b))
            apart *= factor;
        else
            linked *= factor;
    }
    return (b / linked).normal() / apart;
}

}  // namespace cas::detail
