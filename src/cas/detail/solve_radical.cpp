// Radical equations: every radical b**(1/q) of a sum in x becomes a new unknown t with
// t**q = b, and the unknowns are eliminated one by one (a square root is isolated and the
// equation squared; a higher root is removed by a resultant). The polynomial in x that remains
// has every root of the equation among its roots; squaring adds others, so only the candidates
// that satisfy the equation as typed are kept.
#include <algorithm>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"
#include "cas/limits.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

namespace {

// Each radical eliminated is one round; more radicals than this are left to the numeric search.
constexpr std::size_t MAX_RADICAL_ROUNDS = 4;
// Roots of a higher index are left to the other strategies.
constexpr long MAX_ROOT_INDEX = 6;
// Eliminating radicals of indices q1, q2, ... multiplies the degree by q1*q2*...; beyond this
// product, or beyond this degree of the polynomial that results, the work grows too fast.
constexpr long MAX_INDEX_PRODUCT = 16;
constexpr double MAX_ELIMINATED_DEGREE = std::min(64.0, double(MAX_POLYNOMIAL_DEGREE));

struct Radical {
    ex base;        // the radicand as typed
    numeric index;  // q: every power of the base in the equation is a whole power of base**(1/q)
    GiNaC::symbol unknown;
    ex relation;  // unknown**q - base, with the radicals inside the base replaced
};

bool is_radical(const ex& e, const GiNaC::symbol& s) {
    return GiNaC::is_a<GiNaC::power>(e) && e.op(0).has(s) && GiNaC::is_a<numeric>(e.op(1)) &&
           e.op(1).info(GiNaC::info_flags::rational) && !e.op(1).info(GiNaC::info_flags::integer);
}

// The radicals of e, each base once, with the common index of its exponents.
std::vector<Radical> collect_radicals(const ex& e, const GiNaC::symbol& s) {
    std::vector<Radical> radicals;
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (!is_radical(*it, s))
            continue;
        const numeric denominator = GiNaC::ex_to<numeric>(it->op(1)).denom();
        auto known = std::find_if(radicals.begin(), radicals.end(),
                                  [&](const Radical& r) { return r.base.is_equal(it->op(0)); });
        if (known == radicals.end()) {
            radicals.push_back({it->op(0), denominator, GiNaC::symbol(), ex()});
        } else {
            known->index = GiNaC::lcm(known->index, denominator);
        }
    }
    return radicals;
}

// e with each radical b**(p/q) as the whole power unknown**(p*index/q).
ex with_unknowns(const ex& e, const GiNaC::symbol& s, const std::vector<Radical>& radicals) {
    if (is_radical(e, s)) {
        for (const auto& r : radicals) {
            if (r.base.is_equal(e.op(0)))
                return GiNaC::pow(r.unknown, GiNaC::ex_to<numeric>(e.op(1)) * r.index);
        }
    }
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        const GiNaC::symbol& s;
        const std::vector<Radical>& radicals;
        Mapper(const GiNaC::symbol& sym, const std::vector<Radical>& r) : s(sym), radicals(r) {}
        ex operator()(const ex& op) override { return with_unknowns(op, s, radicals); }
    } mapper(s, radicals);
    return e.map(mapper);
}

int degree_in(const ex& p, const ex& variable) {
    return p.has(variable) ? p.degree(variable) : 0;
}

// p with t**2 = b: the even part A and odd part B of p = A + B*t, then A**2 - B**2*b, which
// vanishes wherever A + B*t does. With B = 0 no squaring is needed.
ex square_away(const ex& p, const GiNaC::symbol& t, const ex& b) {
    ex even = 0, odd = 0;
    const int top = p.degree(t);
    for (int k = 0; k <= top; ++k) {
        const ex c = p.coeff(t, k);
        if (k % 2 == 0) {
            even += c * GiNaC::pow(b, k / 2);
        } else {
            odd += c * GiNaC::pow(b, (k - 1) / 2);
        }
    }
    odd = odd.expand();
    if (odd.is_zero())
        return even.expand();
    even = even.expand();
    const auto terms = [](const ex& e) {
        return GiNaC::is_a<GiNaC::add>(e) ? double(e.nops()) : 1.0;
    };
    check_expanded_terms(std::max(terms(even) * terms(even), terms(odd) * terms(odd) * terms(b)));
    return (GiNaC::pow(even, 2) - GiNaC::pow(odd, 2) * b).expand();
}

// The polynomial in s that every root of f = 0 is a root of; nothing when the elimination is
// out of reach or says nothing (it cancels to 0).
std::optional<ex> eliminated(const ex& f, const GiNaC::symbol& s, std::vector<Radical>& radicals) {
    GiNaC::lst variables{s};
    for (auto& r : radicals)
        variables.append(r.unknown);
    for (auto& r : radicals) {
        const ex base = with_unknowns(r.base, s, radicals);
        if (!base.is_polynomial(variables))
            return std::nullopt;
        r.relation = GiNaC::pow(r.unknown, r.index) - base.expand();
    }
    ex p = cas::numer_denom(with_unknowns(f, s, radicals)).op(0).expand();
    if (!p.is_polynomial(variables))
        return std::nullopt;

    std::vector<bool> done(radicals.size(), false);
    for (std::size_t round = 0; round < radicals.size(); ++round) {
        // A radical inside another's base goes after that one, so that no relation left
        // brings an eliminated unknown back.
        std::size_t next = radicals.size();
        for (std::size_t i = 0; i < radicals.size() && next == radicals.size(); ++i) {
            if (done[i])
                continue;
            bool inside_another = false;
            for (std::size_t j = 0; j < radicals.size(); ++j) {
                if (j != i && !done[j] && radicals[j].relation.has(radicals[i].unknown))
                    inside_another = true;
            }
            if (!inside_another)
                next = i;
        }
        if (next == radicals.size())
            return std::nullopt;
        done[next] = true;
        const Radical& r = radicals[next];
        if (!p.has(r.unknown))
            continue;
        const ex base = (GiNaC::pow(r.unknown, r.index) - r.relation).expand();
        // The degree in s at most multiplies by the index, plus what the powers of the base add.
        const double estimate = r.index.to_double() * degree_in(p, s) +
                                double(degree_in(p, r.unknown)) * degree_in(base, s);
        if (estimate > MAX_ELIMINATED_DEGREE)
            return std::nullopt;
        if (r.index.to_int() == 2) {
            p = square_away(p, r.unknown, base);
        } else {
            p = GiNaC::resultant(p, r.relation, r.unknown).expand();
        }
    }
    if (p.is_zero())
        return std::nullopt;
    return p;
}

}  // namespace

std::optional<Solutions> solve_radical_equation(const ex& f, const GiNaC::symbol& s,
                                                const SolveOptions&) {
    for (auto it = f.preorder_begin(); it != f.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && !it->is_equal(s))
            return std::nullopt;
    }
    std::vector<Radical> radicals = collect_radicals(f, s);
    if (radicals.empty() || radicals.size() > MAX_RADICAL_ROUNDS)
        return std::nullopt;
    long index_product = 1;
    for (const auto& r : radicals) {
        if (r.index.to_long() > MAX_ROOT_INDEX)
            return std::nullopt;
        index_product *= r.index.to_long();
    }
    if (index_product > MAX_INDEX_PRODUCT)
        return std::nullopt;
    std::optional<ex> polynomial;
    try {
        polynomial = eliminated(f, s, radicals);
    } catch (const std::exception&) {
        // A limit of the expansion, or GiNaC gave up on a resultant: the numeric search takes
        // over.
        return std::nullopt;
    }
    if (!polynomial)
        return std::nullopt;
    Solutions roots;
    if (!polynomial->has(s))
        return roots;
    Solutions candidates;
    try {
        candidates = polynomial_roots(*polynomial, s);
    } catch (const CasError&) {
        // Roots out of reach at full precision: the numeric search on f itself takes over.
        return std::nullopt;
    }
    for (const auto& candidate : candidates) {
        if (vanishes_at(f, s, candidate))
            roots.push_back(candidate);
    }
    return roots;
}

}  // namespace cas::detail
