// Temporary implementations so that the tree links while the real parser, printer and
// evaluator are written. Each goes when its real module lands.
#include "cas/algebra.h"
#include "cas/error.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace cas {

// Hands expression rewriting and queries to GiNaC, keeping no state between calls. Where no answer
// can be given, as_polynomial returns nullopt, while degree, to_double and is_nonnegative throw
// CasError, as solve does on every call.
GiNaC::ex simplify(const GiNaC::ex& e) { return e.normal(); }
GiNaC::ex expand(const GiNaC::ex& e) { return e.expand(); }
GiNaC::ex collect(const GiNaC::ex& e, const GiNaC::symbol& s) { return e.collect(s); }

GiNaC::ex PolynomialView::coefficient(int power) const {
    if (power < 0 || power > degree) return 0;
    // Coefficients run from the highest power down: with degree 2, power 2 is at index 0 and power
    // 0 at index 2.
    return coefficients[degree - power];
}

std::optional<PolynomialView> as_polynomial(const GiNaC::ex& e, const GiNaC::symbol& s) {
    if (!e.is_polynomial(s)) return std::nullopt;
    PolynomialView view;
    view.degree = e.degree(s);
    // Zero coefficients are stored too, since coefficient() finds a power by position: x**2 - 1
    // gives 1, 0, -1.
    for (int k = view.degree; k >= 0; --k) view.coefficients.push_back(e.coeff(s, k));
    return view;
}

GiNaC::ex factor(const GiNaC::ex& e) { return GiNaC::factor(e); }
bool is_product(const GiNaC::ex& e) { return GiNaC::is_a<GiNaC::mul>(e); }
// Searches depth first and stops at the first product. A numeric factor is enough: x + 2*y
// contains one.
bool contains_product(const GiNaC::ex& e) {
    if (is_product(e)) return true;
    for (const auto& op : e) {
        if (contains_product(op)) return true;
    }
    return false;
}
bool contains(const GiNaC::ex& e, const GiNaC::symbol& s) { return e.has(s); }
int degree(const GiNaC::ex& e, const GiNaC::symbol& s) {
    if (!e.is_polynomial(s)) throw CasError("not a polynomial");
    return e.degree(s);
}
GiNaC::ex square_root(const GiNaC::ex& e) { return GiNaC::sqrt(e); }

std::vector<GiNaC::ex> solve(const GiNaC::ex&, const GiNaC::symbol&) {
    throw CasError("solving is not available yet");
}
bool is_real(const GiNaC::ex& e) { return e.info(GiNaC::info_flags::real); }
double to_double(const GiNaC::ex& e) {
    // Turns exact constants such as Pi into floats; a symbol left over keeps the result from being
    // numeric.
    GiNaC::ex v = e.evalf();
    if (!GiNaC::is_a<GiNaC::numeric>(v)) throw CasError("not a number");
    return GiNaC::ex_to<GiNaC::numeric>(v).to_double();
}
bool is_nonnegative(const GiNaC::ex& e) {
    GiNaC::ex v = e.evalf();
    if (!GiNaC::is_a<GiNaC::numeric>(v) || !v.info(GiNaC::info_flags::real))
        throw CasError("cannot decide the sign");
    // Testing for not negative lets zero count as true.
    return !v.info(GiNaC::info_flags::negative);
}

}  // namespace cas
