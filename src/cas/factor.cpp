// factor: over the rationals with FLINT. Atoms that are not symbols (sin(x), sqrt(2), pi) are
// factored as if they were further symbols; rational functions have numerator and denominator
// factored apart.
#include <algorithm>
#include <string>
#include <utility>

#include "cas/algebra.h"
#include "cas/detail/flint_bridge.h"
#include "cas/detail/guard.h"
#include "cas/error.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace cas {

namespace {

// Replaces every atom of an expanded polynomial that is not a symbol or a rational number by a
// fresh symbol, so that the rest is a polynomial with rational coefficients.
class GeneratorReplacer {
  public:
    // Nothing when the expression holds floating-point numbers, which are not factored.
    std::optional<GiNaC::ex> replace(const GiNaC::ex& e) {
        ok_ = true;
        GiNaC::ex result = walk(e);
        if (!ok_)
            return std::nullopt;
        return result;
    }
    const std::vector<GiNaC::symbol>& variables() const { return variables_; }

    // The variables in an order that depends on names only, never on GiNaC's operand order
    // (which follows hash values that change from run to run): x first, the other symbols by
    // name, then the replaced atoms by their printed forms. FLINT makes each factor's leading
    // coefficient positive in this order, so the signs of the factors are the same in every run.
    std::vector<GiNaC::symbol> ordered_variables() const {
        auto key = [this](const GiNaC::symbol& v) {
            const auto atom = back_.find(v);
            if (atom != back_.end())
                return std::make_pair(2, print(atom->second));
            return std::make_pair(v.is_equal(x_symbol()) ? 0 : 1, v.get_name());
        };
        std::vector<std::pair<std::pair<int, std::string>, GiNaC::symbol>> keyed;
        for (const auto& v : variables_)
            keyed.emplace_back(key(v), v);
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<GiNaC::symbol> ordered;
        for (const auto& [k, v] : keyed)
            ordered.push_back(v);
        return ordered;
    }
    const GiNaC::exmap& back() const { return back_; }

  private:
    GiNaC::ex walk(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::symbol>(e)) {
            note_variable(GiNaC::ex_to<GiNaC::symbol>(e));
            return e;
        }
        if (GiNaC::is_a<GiNaC::numeric>(e)) {
            const auto& n = GiNaC::ex_to<GiNaC::numeric>(e);
            if (n.is_rational())
                return e;
            if (!n.is_crational())
                ok_ = false;
            return generator(e);
        }
        if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
            GiNaC::exvector ops;
            for (const auto& op : e)
                ops.push_back(walk(op));
            if (GiNaC::is_a<GiNaC::add>(e))
                return GiNaC::add(ops);
            return GiNaC::mul(ops);
        }
        if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::posint)) {
            return GiNaC::pow(walk(e.op(0)), e.op(1));
        }
        if (has_float(e))
            ok_ = false;
        return generator(e);
    }

    static bool has_float(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::numeric>(e))
            return !e.info(GiNaC::info_flags::crational);
        for (const auto& op : e) {
            if (has_float(op))
                return true;
        }
        return false;
    }

    void note_variable(const GiNaC::symbol& s) {
        for (const auto& v : variables_) {
            if (v.is_equal(s))
                return;
        }
        variables_.push_back(s);
    }

    GiNaC::ex generator(const GiNaC::ex& atom) {
        auto it = forward_.find(atom);
        if (it != forward_.end())
            return it->second;
        GiNaC::symbol g;
        forward_.emplace(atom, g);
        back_.emplace(g, atom);
        variables_.push_back(g);
        return g;
    }

    bool ok_ = true;
    std::vector<GiNaC::symbol> variables_;
    GiNaC::exmap forward_;
    GiNaC::exmap back_;
};

// Factors of a polynomial; nothing when it cannot be factored (floats) or nothing splits.
std::optional<GiNaC::ex> factor_polynomial(const GiNaC::ex& p) {
    GiNaC::ex expanded = cas::expand(p);
    if (expanded.is_zero() || GiNaC::is_a<GiNaC::numeric>(expanded))
        return std::nullopt;
    GeneratorReplacer replacer;
    auto replaced = replacer.replace(expanded);
    if (!replaced)
        return std::nullopt;
    for (const auto& v : replacer.variables()) {
        check_polynomial_degree(replaced->degree(v));
    }
    auto factorization = detail::factor_over_rationals(*replaced, replacer.ordered_variables());
    if (!factorization)
        return std::nullopt;
    const auto& fs = factorization->factors;
    if (fs.size() == 1 && fs[0].multiplicity == 1 && factorization->content == 1) {
        return std::nullopt;
    }
    GiNaC::exvector parts{factorization->content};
    for (const auto& f : fs) {
        parts.push_back(GiNaC::pow(f.polynomial.subs(replacer.back()), f.multiplicity));
    }
    return GiNaC::mul(parts);
}

GiNaC::ex factored_form(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::numeric>(e) || GiNaC::is_a<GiNaC::symbol>(e))
        return e;
    check_expansion_limits(e);
    GiNaC::ex fraction = e.normal().numer_denom();
    GiNaC::ex numerator = fraction.op(0);
    GiNaC::ex denominator = fraction.op(1);
    auto top = factor_polynomial(numerator);
    auto bottom = factor_polynomial(denominator);
    if (!top && !bottom) {
        // Nothing splits: a polynomial stays as given, a fraction in its normal form.
        if (denominator.is_equal(1))
            return e;
        return numerator / denominator;
    }
    GiNaC::ex result = top ? *top : numerator;
    return result / (bottom ? *bottom : denominator);
}

}  // namespace

GiNaC::ex factor(const GiNaC::ex& e) {
    return detail::guarded([&] { return "cannot factor " + print(e); },
                           [&] { return factored_form(e); });
}

}  // namespace cas
