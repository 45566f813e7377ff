#pragma once
// GiNaC writes abs(u)**2 as u*conjugate(u) when u may be complex. The input syntax has no
// conjugate, so the printers and simplify turn such products back into powers of abs.
#include <ginac/ginac.h>

#include <map>
#include <vector>

#include "cas/detail/term_order.h"

namespace cas::detail {

bool has_conjugate(const GiNaC::ex& e);
// has_conjugate for one of the items, each part they share walked once: the n roots of a
// binomial share their n-th root.
bool any_has_conjugate(const std::vector<GiNaC::ex>& items);

// The factors of a product (or one factor alone) with each factor that is the conjugate of
// some u, w**m (w = conjugate(u), or conjugate(x) - 1 for u = x - 1), written as
// abs(u)**(2*m)*u**(-m) and the powers of u combined: {x, conjugate(x)} is {abs(x)**2}. The new
// powers are held, so that GiNaC does not turn them back; the factors are for printing one by
// one. The factors themselves when none is such a conjugate. Sums that print alike (text_of),
// or alike once one is negated, are one base: GiNaC may hold u and the conjugate of its
// conjugate as two trees of the same sum, and the text shown reads back as one.
std::vector<GiNaC::ex> conjugates_as_abs(const std::vector<GiNaC::ex>& factors,
                                         const TextOf& text_of);

// Stands for abs(u) in an expression while simplify works on it: a non-negative symbol, so that
// the polynomial algorithms see abs(u)**2/abs(u) as abs(u).
class AbsPlaceholders {
  public:
    // abs(u) becomes a placeholder, the conjugate of u becomes placeholder**2/u.
    GiNaC::ex hide(const GiNaC::ex& e);
    // The placeholders back as abs(u).
    GiNaC::ex restore(const GiNaC::ex& e) const;
    bool empty() const { return by_argument_.empty(); }

  private:
    const GiNaC::ex& placeholder_for(const GiNaC::ex& argument);
    std::map<GiNaC::ex, GiNaC::ex, GiNaC::ex_is_less> by_argument_;
    GiNaC::exmap back_;
};

}  // namespace cas::detail
