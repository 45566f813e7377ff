// simplify: a few rewritings are tried and the smallest result is kept; the input itself wins
// every tie, so an expression that nothing improves comes back unchanged.
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/guard.h"
#include "cas/detail/radicals.h"
#include "cas/error.h"
#include "cas/printer.h"

namespace cas {

namespace {

using GiNaC::ex;

std::size_t node_count(const ex& e) {
    std::size_t n = 1;
    for (const auto& op : e)
        n += node_count(op);
    return n;
}

bool is_exp(const ex& e) {
    return GiNaC::is_a<GiNaC::function>(e) && GiNaC::ex_to<GiNaC::function>(e).get_name() == "exp";
}

// exp(a)*exp(b) is exp(a + b) and exp(a)**n is exp(n*a).
ex combine_exponentials(const ex& e) {
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        ex operator()(const ex& op) override { return combine_exponentials(op); }
    } mapper;
    ex inner = e.map(mapper);
    if (GiNaC::is_a<GiNaC::power>(inner) && is_exp(inner.op(0)) &&
        inner.op(1).info(GiNaC::info_flags::integer)) {
        return GiNaC::exp(inner.op(1) * inner.op(0).op(0));
    }
    if (!GiNaC::is_a<GiNaC::mul>(inner))
        return inner;
    GiNaC::exvector rest;
    ex exponent = 0;
    int count = 0;
    for (const auto& f : inner) {
        if (is_exp(f)) {
            exponent += f.op(0);
            ++count;
        } else if (GiNaC::is_a<GiNaC::power>(f) && is_exp(f.op(0)) &&
                   f.op(1).info(GiNaC::info_flags::integer)) {
            exponent += f.op(1) * f.op(0).op(0);
            ++count;
        } else {
            rest.push_back(f);
        }
    }
    if (count < 2)
        return inner;
    rest.push_back(GiNaC::exp(exponent.expand()));
    return GiNaC::mul(rest);
}

// sin(u)**2 written as 1 - cos(u)**2, or the other way round; expanding then cancels.
ex pythagorean(const ex& e, bool sine_to_cosine) {
    ex u = GiNaC::wild();
    ex from = sine_to_cosine ? GiNaC::sin(u) : GiNaC::cos(u);
    ex to = sine_to_cosine ? GiNaC::cos(u) : GiNaC::sin(u);
    return e.subs(GiNaC::pow(from, 2) == 1 - GiNaC::pow(to, 2), GiNaC::subs_options::algebraic);
}

bool expandable(const ex& e) {
    try {
        check_expansion_limits(e);
        return true;
    } catch (const CasError&) {
        return false;
    }
}

GiNaC::ex simplest_form(const GiNaC::ex& e) {
    // Radicals of numbers and products of exponentials are always taken in their simple form.
    ex current = combine_exponentials(detail::simplify_radicals(e));
    if (!expandable(current))
        return current.is_equal(e) ? e : current;

    std::vector<ex> candidates;
    ex normal = current.normal();
    candidates.push_back(normal);
    // A product or power of sums is kept in its factored form unless multiplying out makes it
    // clearly smaller: (x - 1)*(x + 2) and 2*(x + 3) stay, x*(x + 1) - x**2 becomes x.
    const ex expanded = current.expand();
    const bool factored_form =
        GiNaC::is_a<GiNaC::mul>(current) || GiNaC::is_a<GiNaC::power>(current);
    if (!factored_form || node_count(expanded) + 2 < node_count(current))
        candidates.push_back(expanded);
    for (bool sine_to_cosine : {true, false}) {
        ex rewritten = pythagorean(current, sine_to_cosine);
        if (!rewritten.is_equal(current) && expandable(rewritten)) {
            candidates.push_back(rewritten.expand());
            candidates.push_back(rewritten.normal());
        }
    }
    {
        ex w = GiNaC::wild();
        ex rewritten = current.subs(GiNaC::sin(w) * GiNaC::pow(GiNaC::cos(w), -1) == GiNaC::tan(w),
                                    GiNaC::subs_options::algebraic);
        if (!rewritten.is_equal(current))
            candidates.push_back(rewritten);
    }
    // Cancelling a common factor can leave a product that is smaller still when factored.
    if (!normal.is_equal(current)) {
        try {
            candidates.push_back(cas::factor(normal));
        } catch (const CasError&) {
            // Too large to factor: that candidate is left out, the others still compete.
        }
    }

    ex best = current;
    std::size_t best_size = node_count(current);
    std::size_t best_length = print(current).size();
    for (const auto& c : candidates) {
        ex tidy = combine_exponentials(detail::simplify_radicals(c));
        std::size_t size = node_count(tidy);
        if (size > best_size)
            continue;
        std::size_t length = print(tidy).size();
        if (size < best_size || length < best_length) {
            best = tidy;
            best_size = size;
            best_length = length;
        }
    }
    return best.is_equal(e) ? e : best;
}

}  // namespace

GiNaC::ex simplify(const GiNaC::ex& e) {
    return detail::guarded([&] { return "cannot simplify " + print(e); },
                           [&] { return simplest_form(e); });
}

}  // namespace cas
