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

// A sum of monomials in the parts normal() takes as symbols, each factor a part or a whole
// power of one: no sum stands in a term.
bool plain_polynomial(const ex& p) {
    const auto plain_term = [](const ex& term) {
        bool plain = true;
        StoredParts::product_pairs(term, [&](const ex& base, const ex&) {
            plain = plain && !GiNaC::is_a<GiNaC::add>(base);
        });
        return plain;
    };
    if (!polynomial_in_parts(p))
        return false;
    if (!GiNaC::is_a<GiNaC::add>(p))
        return plain_term(p);
    bool plain = true;
    StoredParts::sum_pairs(
        p, [&](const ex& rest, const numeric&) { plain = plain && plain_term(rest); });
    return plain;
}

// The factors of a monomial: each power with a positive integer exponent by its base, any
// other factor as itself, to the power 1.
using Monomial = std::map<ex, numeric, GiNaC::ex_is_less>;

Monomial monomial_of(const ex& term) {
    Monomial m;
    StoredParts::product_pairs(term, [&](const ex& base, const ex& exponent) {
        if (GiNaC::is_a<numeric>(base))
            return;
        if (exponent.info(GiNaC::info_flags::posint))
            m[base] += GiNaC::ex_to<numeric>(exponent);
        else
            m[GiNaC::pow(base, exponent)] += 1;
    });
    return m;
}

// What m and n share, each factor to the lower of its two powers.
Monomial shared(const Monomial& m, const Monomial& n) {
    Monomial out;
    for (const auto& [base, k] : m) {
        if (const auto found = n.find(base); found != n.end())
            out[base] = std::min(k, found->second);
    }
    return out;
}

// The monomial that divides every term of p.
Monomial content_of(const ex& p) {
    if (!GiNaC::is_a<GiNaC::add>(p))
        return monomial_of(p);
    std::optional<Monomial> content;
    StoredParts::sum_pairs(p, [&](const ex& rest, const numeric&) {
        const Monomial m = monomial_of(rest);
        content = content ? shared(*content, m) : m;
    });
    return content.value_or(Monomial{});
}

// p divided by the monomial m, term by term: GiNaC cancels the powers in each product.
ex divided(const ex& p, const Monomial& m) {
    ex d = 1;
    for (const auto& [base, k] : m)
        d *= GiNaC::pow(base, k);
    if (!GiNaC::is_a<GiNaC::add>(p))
        return p / d;
    GiNaC::exvector terms;
    StoredParts::sum_pairs(
        p, [&](const ex& rest, const numeric& c) { terms.push_back(c * rest / d); });
    return GiNaC::add(terms);
}

// The plain polynomials p and q have no common divisor but numbers, proven by images: for each
// symbol t they share (with the parts normal() takes as symbols made symbols), the others are
// put to small integers that keep both degrees in t, and the images in t are coprime. A
// common divisor would divide both images with its degree in t kept, as its leading
// coefficient divides theirs. False where an image proves nothing.
bool coprime_by_images(const ex& p, const ex& q) {
    GiNaC::exmap parts;
    const ex pp = p.to_polynomial(parts);
    const ex qq = q.to_polynomial(parts);
    GiNaC::exset in_p, in_q;
    std::unordered_set<const GiNaC::basic*> seen_p, seen_q;
    collect_symbols(pp, in_p, seen_p);
    collect_symbols(qq, in_q, seen_q);
    GiNaC::exset all = in_p;
    all.insert(in_q.begin(), in_q.end());
    long next = 2;
    GiNaC::exmap values;
    for (const ex& symbol : all)
        values[symbol] = next++;
    for (const ex& t : in_p) {
        if (in_q.count(t) == 0)
            continue;
        GiNaC::exmap others = values;
        others.erase(t);
        const ex image_p = pp.subs(others).expand();
        const ex image_q = qq.subs(others).expand();
        if (image_p.degree(t) != pp.degree(t) || image_q.degree(t) != qq.degree(t))
            return false;
        if (GiNaC::gcd(image_p, image_q).degree(t) > 0)
            return false;
    }
    return true;
}

// b/a over one denominator. For plain polynomials in many symbols, the monomial both share is
// cancelled first, and normal() is not asked for a gcd the images prove to be 1: GiNaC took
// 16 s over two sums of two terms in 25 symbols, one of them to the power 60.
ex over_one_denominator(const ex& b, const ex& a) {
    constexpr std::size_t MANY_SYMBOLS = 8;
    GiNaC::exset symbols;
    std::unordered_set<const GiNaC::basic*> seen;
    collect_symbols(b, symbols, seen);
    collect_symbols(a, symbols, seen);
    if (symbols.size() < MANY_SYMBOLS || !plain_polynomial(b) || !plain_polynomial(a))
        return (b / a).normal();
    const Monomial common = shared(content_of(b), content_of(a));
    const ex top = divided(b, common);
    const ex bottom = divided(a, common);
    if (coprime_by_images(top, bottom))
        return top / bottom;
    return (top / bottom).normal();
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
    return over_one_denominator(b, linked) / apart;
}

}  // namespace cas::detail
