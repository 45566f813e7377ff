#pragma once
// The degree of an expression in one symbol, read off its form as it stands.
#include <ginac/ginac.h>

#include <algorithm>
#include <limits>
#include <map>

namespace cas::detail {

// At least the degree of e in s, found without expanding and in doubles (GiNaC's degree()
// expands, and throws for a power beyond 32 bits even where s is not in it, as in
// x + 0.8**9060401000). Exact for a polynomial as written; infinite where s is inside anything
// but sums, products and whole powers.
inline double degree_bound(const GiNaC::ex& e, const GiNaC::symbol& s) {
    if (!e.has(s))
        return 0;
    if (e.is_equal(s))
        return 1;
    if (GiNaC::is_a<GiNaC::power>(e)) {
        if (!e.op(1).info(GiNaC::info_flags::posint))
            return std::numeric_limits<double>::infinity();
        return GiNaC::ex_to<GiNaC::numeric>(e.op(1)).to_double() * degree_bound(e.op(0), s);
    }
    double bound = 0;
    if (GiNaC::is_a<GiNaC::add>(e)) {
        for (const auto& op : e)
            bound = std::max(bound, degree_bound(op, s));
        return bound;
    }
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& op : e)
            bound += degree_bound(op, s);
        return bound;
    }
    return std::numeric_limits<double>::infinity();
}

// degree_bound of e in each of its symbols, found in one walk: walking once for each of 30
// symbols took 0.3 s of factoring a long sum. Infinite for those inside anything but sums,
// products and whole powers.
using DegreeBounds = std::map<GiNaC::ex, double, GiNaC::ex_is_less>;
inline DegreeBounds degree_bounds(const GiNaC::ex& e) {
    constexpr double infinite = std::numeric_limits<double>::infinity();
    DegreeBounds bounds;
    if (GiNaC::is_a<GiNaC::symbol>(e)) {
        bounds[e] = 1;
        return bounds;
    }
    if (GiNaC::is_a<GiNaC::numeric>(e) || GiNaC::is_a<GiNaC::constant>(e))
        return bounds;
    const bool whole_power =
        GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::posint);
    if (whole_power) {
        const double k = GiNaC::ex_to<GiNaC::numeric>(e.op(1)).to_double();
        bounds = degree_bounds(e.op(0));
        for (auto& [symbol, bound] : bounds)
            bound *= k;
        return bounds;
    }
    const bool sum = GiNaC::is_a<GiNaC::add>(e);
    const bool product = GiNaC::is_a<GiNaC::mul>(e);
    for (const auto& op : e) {
        for (const auto& [symbol, bound] : degree_bounds(op)) {
            double& b = bounds[symbol];
            b = sum ? std::max(b, bound) : product ? b + bound : infinite;
        }
    }
    return bounds;
}

}  // namespace cas::detail
