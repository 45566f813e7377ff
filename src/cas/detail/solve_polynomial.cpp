// Polynomial equations: exact roots from factors of degree 1 and 2, numeric ones above, and
// polynomials in one linear sum solved through that sum.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>

#include "cas/algebra.h"
#include "cas/detail/degree.h"
#include "cas/detail/flint_bridge.h"
#include "cas/detail/numeric_roots.h"
#include "cas/detail/radicals.h"
#include "cas/detail/solve_strategies.h"
#include "cas/detail/term_order.h"
#include "cas/error.h"
#include "cas/limits.h"
#include "cas/printer.h"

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
        // Powers whose exponents hold such powers stay whole: normal() of a tower of them
        // took GiNaC a second per level. A gcd that is certainly 1 is not asked for: GiNaC
        // took 27 s to find one of a fuzz input.
        const ex root = cas::quotient_keeping_towers(-c[1], c[0]);
        return {has_symbol(root) ? with_plain_sign(root) : root};
    }
    if (view->degree == 2) {
        const ex &a = c[0], &b = c[1], &k = c[2];
        ex delta = (b * b - 4 * a * k).expand();
        if (delta.is_zero())
            return {cas::normal_keeping_towers(-b / (2 * a))};
        // Either square root of delta gives both roots: sqrt(-3)*y for -3*y**2 reads better
        // than sqrt(3)*sqrt(-y**2).
        const auto taken = has_symbol(delta) ? root_with_powers_out(delta, 2) : std::nullopt;
        ex root = detail::simplify_radicals(taken ? *taken : square_root(delta));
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
    if (rational) {
        auto integers = detail::integer_coefficients(p.expand(), s);
        if (!integers)
            throw CasError("cannot solve this polynomial equation");
        low_first = *integers;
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
    // The real roots of rational coefficients are counted exactly, where the certified roots
    // do not prove the count themselves.
    const auto found =
        rational ? detail::polynomial_roots(
                       low_first, [&low_first] { return detail::count_real_roots(low_first); })
                 : detail::polynomial_roots(low_first, -1);
    Solutions roots;
    for (const auto& z : found) {
        roots.push_back(float_number(z.real(), z.imag()));
    }
    return roots;
}

namespace {

// The roots of p as one binomial a*s**n + b with symbolic coefficients, for when its factors do
// not give them: x**5 + y**5 is (x + y) times a quartic that has no formula, while its roots
// are -y times the fifth roots of unity.
// Where factoring p failed, only a sum of two terms as it stands is tried.
std::optional<Solutions> whole_binomial_roots(const ex& p, const GiNaC::symbol& s, bool factored) {
    if (!GiNaC::is_a<GiNaC::add>(p) || (!factored && p.nops() != 2))
        return std::nullopt;
    const auto view = as_polynomial(p, s);
    // A binomial with numbers alone is numeric_binomial_roots's: where it declines, exact
    // radicals of (x + 7)**57 + 538**(-8889) would be roots of 24,000 digits each.
    if (!view || std::none_of(view->coefficients.begin(), view->coefficients.end(),
                              [](const ex& c) { return has_symbol(c); }))
        return std::nullopt;
    return symbolic_binomial_roots(view->coefficients);
}

}  // namespace

Solutions polynomial_roots(const ex& p, const GiNaC::symbol& s) {
    if (auto roots = numeric_binomial_roots(p, s))
        return *roots;
    // A linear polynomial is its own factor: factoring u - value for each root of an inner
    // polynomial, with the value's radicals as variables, took most of the time spent on the
    // 44 roots of 80*w*x*(4 - 1000*V) + (x*(2/5 - 1000*V))**(49/5).
    // GiNaC's degree of the unexpanded form bounds the degree from above; one of 0 has no root.
    // A product is split by factor without multiplying out: x*4**(y + 14)**91 has the root 0.
    if (GiNaC::is_a<GiNaC::add>(p) && p.degree(s) == 1)
        return roots_of_factor(p, s);
    ex factored;
    try {
        factored = cas::factor(p);
    } catch (const CasError&) {
        if (auto roots = whole_binomial_roots(p, s, false))
            return *roots;
        throw;
    }
    std::vector<ex> factors;
    if (GiNaC::is_a<GiNaC::mul>(factored)) {
        factors.assign(factored.begin(), factored.end());
    } else {
        factors.push_back(factored);
    }
    struct Base {
        double degree;
        std::string text;
        ex base;
    };
    std::vector<Base> bases;
    for (const auto& f : factors) {
        if (!f.has(s))
            continue;
        ex base = f;
        if (GiNaC::is_a<GiNaC::power>(f) && f.op(1).info(GiNaC::info_flags::posint)) {
            base = f.op(0);
        }
        bases.push_back({degree_bound(base, s), "", base});
    }
    const auto roots_in_order = [&] {
        Solutions roots;
        for (const auto& b : bases)
            append(roots, roots_of_factor(b.base, s));
        return roots;
    };
    try {
        return roots_in_order();
    } catch (const CasError&) {
        if (auto roots = whole_binomial_roots(p, s, true))
            return *roots;
        if (bases.size() < 2)
            throw;
    }
    // The first factor that cannot be solved names the reason, and GiNaC keeps a product's
    // factors in an order that varies from run to run: the factors are taken again lowest
    // degree first, equal degrees by their text.
    for (auto& b : bases)
        b.text = cas::print(b.base);
    std::sort(bases.begin(), bases.end(), [](const Base& a, const Base& b) {
        return std::tie(a.degree, a.text) < std::tie(b.degree, b.text);
    });
    return roots_in_order();
}

// A sum whose terms reach beyond this degree is not expanded to see whether it cancels to a
// linear one: 2*(x**2 + 3*x + 7)**125 + 3 took the expansion of degree 250 for that alone.
constexpr double MAX_CANCELLING_DEGREE = 16;

// The one part of e for which is_part holds, through which alone s enters e; false when s also
// appears in another way.
template <typename IsPart>
bool single_part(const ex& e, const GiNaC::symbol& s, const IsPart& is_part,
                 std::optional<ex>& found) {
    if (!e.has(s))
        return true;
    if (e.is_equal(s))
        return false;
    if (is_part(e)) {
        if (found && !found->is_equal(e))
            return false;
        found = e;
        return true;
    }
    for (const auto& op : e) {
        if (!single_part(op, s, is_part, found))
            return false;
    }
    return true;
}

// The one linear sum a*s + b through which alone s enters e.
bool single_linear_part(const ex& e, const GiNaC::symbol& s, std::optional<ex>& found) {
    // The degree is bounded from the form as it stands: a sum holding (x + 1)**999 is not
    // expanded to learn that it is not linear, while (x + 1)**2 - x**2 still is.
    return single_part(
        e, s,
        [&](const ex& part) {
            if (!GiNaC::is_a<GiNaC::add>(part) || degree_bound(part, s) > MAX_CANCELLING_DEGREE)
                return false;
            auto view = as_polynomial(part, s);
            return view && view->degree == 1;
        },
        found);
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

namespace {

// The degree of e as a sum of terms c*s**k with rational numbers c, read without expanding;
// -1 for any other form.
int flat_degree(const ex& e, const GiNaC::symbol& s) {
    if (!GiNaC::is_a<GiNaC::add>(e))
        return -1;
    int degree = 0;
    for (const auto& term : e) {
        ex rest = term;
        numeric c = 1;
        if (GiNaC::is_a<GiNaC::mul>(term)) {
            if (term.nops() != 2 || !GiNaC::is_a<numeric>(term.op(1)))
                return -1;
            rest = term.op(0);
            c = GiNaC::ex_to<numeric>(term.op(1));
        }
        if (GiNaC::is_a<numeric>(rest)) {
            c = GiNaC::ex_to<numeric>(rest);
            rest = 1;
        }
        if (!c.is_rational())
            return -1;
        if (rest.is_equal(s)) {
            degree = std::max(degree, 1);
        } else if (GiNaC::is_a<GiNaC::power>(rest) && rest.op(0).is_equal(s) &&
                   rest.op(1).info(GiNaC::info_flags::posint) &&
                   GiNaC::ex_to<numeric>(rest.op(1)) <= numeric(MAX_POLYNOMIAL_DEGREE)) {
            degree = std::max(degree, GiNaC::ex_to<numeric>(rest.op(1)).to_int());
        } else if (!rest.is_equal(ex(1))) {
            return -1;
        }
    }
    return degree;
}

// The one sum h, of degree 2 or more with rational coefficients, through which alone s enters
// e.
bool single_polynomial_part(const ex& e, const GiNaC::symbol& s, std::optional<ex>& found) {
    return single_part(
        e, s, [&](const ex& part) { return flat_degree(part, s) >= 2; }, found);
}

// Newton's method in long double on g(h(x)), for roots of h(x) = t with t found as a root of g.
std::complex<long double> polish_composed(const std::vector<long double>& g,
                                          const std::vector<long double>& h,
                                          std::complex<long double> x) {
    long double previous = std::numeric_limits<long double>::infinity();
    for (int i = 0; i < 40; ++i) {
        std::complex<long double> t = h.back(), dt = 0;
        for (std::size_t k = h.size() - 1; k-- > 0;) {
            dt = dt * x + t;
            t = t * x + h[k];
        }
        std::complex<long double> p = g.back(), dp = 0;
        for (std::size_t k = g.size() - 1; k-- > 0;) {
            dp = dp * t + p;
            p = p * t + g[k];
        }
        const std::complex<long double> slope = dp * dt;
        if (slope == std::complex<long double>(0))
            break;
        std::complex<long double> step = p / slope;
        long double size = std::abs(step);
        if (!std::isfinite(size) || size >= previous)
            break;
        x -= step;
        previous = size;
    }
    return x;
}

// The double that prints as the 15 significant digits of v: rounding v to a double first may
// land on the other side of the last digit's half-way point.
double shown_double(long double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.14Le", v);
    return std::strtod(text, nullptr);
}

// Below this degree of g(h(x)) the expanded polynomial is solved as it is, with certified
// digits; above it the roots in t = h(x) are found first, then those of h(x) = t.
constexpr int MIN_COMPOSED_DEGREE = 100;

// f = g(h(s)) for a sum h of degree 2 or more and a polynomial g with rational coefficients
// whose product of degrees is high: 2*(x**2 + 3*x + 7)**125 + 3 has 250 roots in clusters that
// the expanded polynomial fixes to 15 digits only at hundreds of digits of working precision,
// while the 125 roots in t and then each quadratic are well conditioned.
std::optional<Solutions> solve_through_polynomial_part(const ex& f, const GiNaC::symbol& s,
                                                       const SolveOptions& options) {
    std::optional<ex> part;
    if (!single_polynomial_part(f, s, part) || !part)
        return std::nullopt;
    const int inner = flat_degree(*part, s);
    const GiNaC::symbol t("t");
    const ex g = f.subs(*part == t);
    if (g.has(s))
        return std::nullopt;
    const ex top = cas::numer_denom(g).op(0);
    if (!top.is_polynomial(t) || top.degree(t) < 2 ||
        double(top.degree(t)) * inner <= MIN_COMPOSED_DEGREE)
        return std::nullopt;
    const auto integers = detail::integer_coefficients(top.expand(), t);
    if (!integers)
        return std::nullopt;
    std::vector<long double> g_coefficients, h_coefficients;
    for (const auto& c : *integers)
        g_coefficients.push_back(static_cast<long double>(c.to_double()));
    std::vector<numeric> h_exact;
    for (int k = 0; k <= inner; ++k) {
        h_exact.push_back(GiNaC::ex_to<numeric>(part->coeff(s, k)));
        h_coefficients.push_back(static_cast<long double>(h_exact.back().to_double()));
    }
    if (!std::isfinite(static_cast<double>(g_coefficients.back())))
        return std::nullopt;
    Solutions in_t;
    try {
        in_t = solve_equation(g, t, options);
    } catch (const CasError&) {
        // Out of reach in t, such as t**58 + 538**88 at the root finder's budget: the expanded
        // polynomial may still be solved.
        return std::nullopt;
    }
    Solutions roots;
    for (const auto& r : in_t) {
        if (!has_float(r)) {
            // An exact root in t, such as 0 where h(x) = 0 may have a double root: exact roots.
            append(roots, polynomial_roots((*part - r).expand(), s));
            continue;
        }
        auto v = numeric_value(r, DOUBLE_DIGITS);
        if (!v)
            return std::nullopt;
        std::vector<numeric> shifted = h_exact;
        shifted[0] -= *v;
        for (const auto& z : detail::polynomial_roots(shifted, -1)) {
            const auto x = polish_composed(g_coefficients, h_coefficients,
                                           std::complex<long double>(z.real(), z.imag()));
            roots.push_back(
                float_number(shown_double(x.real()), z.imag() == 0 ? 0.0 : shown_double(x.imag())));
        }
    }
    return roots;
}

}  // namespace

namespace {

// The roots of g, the polynomial f in t = a*s + b, turned back into roots in s; nothing when g
// is of degree 2 or less.
std::optional<Solutions> solve_in_sum(const ex& g, const GiNaC::symbol& t, const ex& a, const ex& b,
                                      const SolveOptions& options) {
    ex top = cas::numer_denom(g).op(0);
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
    // Each root holds the terms of b: 99 roots in t, each turned back with the 4,357 terms of
    // b, made a list far too long to show, refused once it is certain.
    ListLength length;
    for (const auto& r : solve_equation(g, t, options)) {
        ex x = expanded_through(r, a, b);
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
        length.add(x);
        roots.push_back(x);
    }
    return roots;
}

// The part a*s + b that t stands for is taken with a leading plus: GiNaC keeps it with either
// signs, by its hash order, and the roots in t then came out in two forms from run to run.
bool reads_negative(const ex& part) {
    return leads_with_minus(part, print_text_of());
}

// The one sum a*s + b with rational a and b != 0 that is the base of powers of s in e, looked
// for inside other bases too; nothing when there are several or none.
std::optional<ex> linear_power_base(const ex& e, const GiNaC::symbol& s) {
    std::optional<ex> found;
    bool several = false;
    for (auto it = e.preorder_begin(); it != e.preorder_end() && !several; ++it) {
        if (!GiNaC::is_a<GiNaC::power>(*it) || !it->op(1).info(GiNaC::info_flags::posint))
            continue;
        const ex& base = it->op(0);
        // Linear as it stands: a base that only cancels to a linear one is not expanded.
        if (!GiNaC::is_a<GiNaC::add>(base) || degree_bound(base, s) != 1)
            continue;
        const auto view = as_polynomial(base, s);
        if (!view || view->degree != 1)
            continue;
        const ex &a = view->coefficients[0], &b = view->coefficients[1];
        if (!GiNaC::is_a<numeric>(a) || !a.info(GiNaC::info_flags::rational) ||
            !GiNaC::is_a<numeric>(b) || !b.info(GiNaC::info_flags::rational) || b.is_zero())
            continue;
        if (found && !found->is_equal(base))
            several = true;
        found = base;
    }
    if (several)
        return std::nullopt;
    return found;
}

// f of high degree in s, with powers of one sum a*s + b and s elsewhere too, as a polynomial
// in t = a*s + b: -100*(1100000000*x - 4)**99 - 33166*x expanded has coefficients of 900 digits
// that cancel to leave its roots, which double precision could not find, while in t it is
// -100*t**99 - 33166*(t + 4)/1100000000.
// Whether an equation in t = a*s + b is being solved: it is solved in t as it stands. In
// (13*x + 2)**15 + x**90 the other power is then one of (t - 2)/13, and the two were taken in
// turn without end, until the stack ran out.
thread_local bool in_power_base = false;

std::optional<Solutions> solve_through_power_base(const ex& f, const GiNaC::symbol& s,
                                                  const SolveOptions& options) {
    // A product is solved factor by factor as it is; beyond the degree limit the general way
    // says so.
    const double degree = degree_bound(f, s);
    if (in_power_base || !GiNaC::is_a<GiNaC::add>(f) || degree <= MAX_CANCELLING_DEGREE ||
        degree > MAX_POLYNOMIAL_DEGREE)
        return std::nullopt;
    const auto base = linear_power_base(f, s);
    if (!base)
        return std::nullopt;
    const auto view = as_polynomial(*base, s);
    const bool turned = reads_negative(*base);
    const ex a = turned ? -view->coefficients[0] : view->coefficients[0];
    const ex b = turned ? -view->coefficients[1] : view->coefficients[1];
    const GiNaC::symbol t("t");
    const ex g = f.subs(*base == (turned ? -t : ex(t))).subs(s == (t - b) / a);
    if (g.has(s))
        return std::nullopt;
    struct InPowerBase {
        InPowerBase() { in_power_base = true; }
        ~InPowerBase() { in_power_base = false; }
        InPowerBase(const InPowerBase&) = delete;
        InPowerBase& operator=(const InPowerBase&) = delete;
    } inside;
    try {
        return solve_in_sum(g, t, a, b, options);
    } catch (const CasError&) {
        // Out of reach in t as well: the general way gives its own answer or message.
        return std::nullopt;
    }
}

}  // namespace

// f = g(a*s + b) for a polynomial g of degree 3 or more: solved for t = a*s + b, then turned
// back. (x + 1)**200 - 2 has well-conditioned roots in t and hopelessly conditioned ones after
// expansion.
std::optional<Solutions> solve_through_linear_substitution(const ex& f, const GiNaC::symbol& s,
                                                           const SolveOptions& options) {
    std::optional<ex> part;
    if (!single_linear_part(f, s, part) || !part) {
        if (auto roots = solve_through_polynomial_part(f, s, options))
            return roots;
        return solve_through_power_base(f, s, options);
    }
    auto view = as_polynomial(*part, s);
    const bool turned = reads_negative(*part);
    const ex a = turned ? -view->coefficients[0] : view->coefficients[0];
    const ex b = turned ? -view->coefficients[1] : view->coefficients[1];
    const GiNaC::symbol t("t");
    ex g = f.subs(*part == (turned ? -t : ex(t)));
    if (g.has(s))
        return std::nullopt;
    return solve_in_sum(g, t, a, b, options);
}

}  // namespace cas::detail
