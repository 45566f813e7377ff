// Polynomial equations: exact roots from factors of degree 1 and 2, numeric ones above, and
// polynomials in one linear sum solved through that sum.
#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "cas/algebra.h"
#include "cas/detail/flint_bridge.h"
#include "cas/detail/numeric_roots.h"
#include "cas/detail/radicals.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

// The roots of one irreducible (or at least squarefree) factor p in s.
Solutions roots_of_factor(const ex& p, const GiNaC::symbol& s) {
    auto view = as_polynomial(p, s);
    if (!view || view->degree == 0)
        return {};
    const auto& c = view->coefficients;
    if (view->degree == 1) {
        const ex root = (-c[1] / c[0]).normal();
        return {has_symbol(root) ? with_plain_sign(root) : root};
    }
    if (view->degree == 2) {
        const ex &a = c[0], &b = c[1], &k = c[2];
        ex delta = (b * b - 4 * a * k).expand();
        if (delta.is_zero())
            return {(-b / (2 * a)).normal()};
        ex root = detail::simplify_radicals(square_root(delta));
        ex minus = ((-b - root) / (2 * a)).expand();
        ex plus = ((-b + root) / (2 * a)).expand();
        return {minus, plus};
    }
    // An irreducible binomial, such as x**279 - 4 of x**837 - 64, from its formula.
    if (auto binomial = numeric_binomial_roots(p, s))
        return *binomial;
    bool rational = true;
    bool numeric_coefficients = true;
    for (const auto& v : c) {
        if (!GiNaC::is_a<numeric>(v) || !v.info(GiNaC::info_flags::rational))
            rational = false;
        if (has_symbol(v))
            numeric_coefficients = false;
    }
    if (!numeric_coefficients) {
        if (auto binomial = symbolic_binomial_roots(c))
            return *binomial;
        throw CasError("cannot solve a polynomial equation of degree " +
                       std::to_string(view->degree) +
                       " with symbolic coefficients: exact solutions are found up to degree 2");
    }
    std::vector<numeric> low_first;
    long real_count = -1;
    if (rational) {
        auto integers = detail::integer_coefficients(p.expand(), s);
        if (!integers)
            throw CasError("cannot solve this polynomial equation");
        low_first = *integers;
        real_count = detail::count_real_roots(low_first);
    } else {
        for (auto it = c.rbegin(); it != c.rend(); ++it) {
            // Exact complex rationals stay exact; the roots are certified against them.
            if (GiNaC::is_a<numeric>(*it) && it->info(GiNaC::info_flags::crational)) {
                low_first.push_back(GiNaC::ex_to<numeric>(*it));
                continue;
            }
            auto v = numeric_value(*it, DOUBLE_DIGITS);
            if (!v) {
                throw CasError("cannot solve a polynomial equation of degree " +
                               std::to_string(view->degree) +
                               " whose coefficients have no numeric value");
            }
            low_first.push_back(*v);
        }
    }
    Solutions roots;
    for (const auto& z : detail::polynomial_roots(low_first, real_count)) {
        roots.push_back(float_number(z.real(), z.imag()));
    }
    return roots;
}

Solutions polynomial_roots(const ex& p, const GiNaC::symbol& s) {
    if (auto roots = numeric_binomial_roots(p, s))
        return *roots;
    ex factored = cas::factor(p);
    std::vector<ex> factors;
    if (GiNaC::is_a<GiNaC::mul>(factored)) {
        factors.assign(factored.begin(), factored.end());
    } else {
        factors.push_back(factored);
    }
    Solutions roots;
    for (const auto& f : factors) {
        if (!f.has(s))
            continue;
        ex base = f;
        if (GiNaC::is_a<GiNaC::power>(f) && f.op(1).info(GiNaC::info_flags::posint)) {
            base = f.op(0);
        }
        append(roots, roots_of_factor(base, s));
    }
    return roots;
}

// The one linear sum a*s + b through which alone s enters e; false when s also appears in
// another way.
bool single_linear_part(const ex& e, const GiNaC::symbol& s, std::optional<ex>& found) {
    if (!e.has(s))
        return true;
    if (e.is_equal(s))
        return false;
    // GiNaC's degree is read off the form as it stands: a sum holding (x + 1)**999 is not
    // expanded to learn that it is not linear.
    if (GiNaC::is_a<GiNaC::add>(e) && e.is_polynomial(s) && e.degree(s) <= 1) {
        auto view = as_polynomial(e, s);
        if (view && view->degree == 1) {
            if (found && !found->is_equal(e))
                return false;
            found = e;
            return true;
        }
    }
    for (const auto& op : e) {
        if (!single_linear_part(op, s, found))
            return false;
    }
    return true;
}

// Newton's method in long double on g(a*x + b), for roots found in the variable t = a*x + b:
// the expanded polynomial in x is often far worse conditioned than g.
std::complex<long double> polish_through(const std::vector<long double>& g, long double a,
                                         long double b, std::complex<long double> x) {
    long double previous = std::numeric_limits<long double>::infinity();
    for (int i = 0; i < 40; ++i) {
        std::complex<long double> t = a * x + b, p = g.back(), dp = 0;
        for (std::size_t k = g.size() - 1; k-- > 0;) {
            dp = dp * t + p;
            p = p * t + g[k];
        }
        if (dp == std::complex<long double>(0))
            break;
        std::complex<long double> step = p / (a * dp);
        long double size = std::abs(step);
        if (!std::isfinite(size) || size >= previous)
            break;
        x -= step;
        previous = size;
    }
    return x;
}

// f = g(a*s + b) for a polynomial g of degree 3 or more: solved for t = a*s + b, then turned
// back. (x + 1)**200 - 2 has well-conditioned roots in t and hopelessly conditioned ones after
// expansion.
std::optional<Solutions> solve_through_linear_substitution(const ex& f, const GiNaC::symbol& s,
                                                           const SolveOptions& options) {
    std::optional<ex> part;
    if (!single_linear_part(f, s, part) || !part)
        return std::nullopt;
    auto view = as_polynomial(*part, s);
    const ex a = view->coefficients[0];
    const ex b = view->coefficients[1];
    const GiNaC::symbol t("t");
    ex g = f.subs(*part == t);
    if (g.has(s))
        return std::nullopt;
    ex top = cas::normal(g).numer_denom().op(0);
    if (!top.is_polynomial(t) || top.degree(t) < 3)
        return std::nullopt;
    auto integers = GiNaC::is_a<numeric>(a) && GiNaC::is_a<numeric>(b) &&
                            a.info(GiNaC::info_flags::rational) &&
                            b.info(GiNaC::info_flags::rational)
                        ? detail::integer_coefficients(top.expand(), t)
                        : std::nullopt;
    std::vector<long double> g_coefficients;
    if (integers) {
        for (const auto& c : *integers)
            g_coefficients.push_back(static_cast<long double>(c.to_double()));
    }
    Solutions roots;
    for (const auto& r : solve_equation(g, t, options)) {
        ex x = ((r - b) / a).expand();
        if (integers && has_float(r)) {
            auto v = numeric_value(x, DOUBLE_DIGITS);
            if (v) {
                std::complex<long double> x0(v->real().to_double(), v->imag().to_double());
                auto polished = polish_through(g_coefficients, GiNaC::ex_to<numeric>(a).to_double(),
                                               GiNaC::ex_to<numeric>(b).to_double(), x0);
                x = float_number(static_cast<double>(polished.real()),
                                 v->imag().is_zero() ? 0.0 : static_cast<double>(polished.imag()));
            }
        }
        roots.push_back(x);
    }
    return roots;
}

}  // namespace cas::detail
