// Equations in one elementary function of x: a polynomial in that function, solved for it and
// turned round through the function table.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "cas/algebra.h"
#include "cas/detail/float_range.h"
#include "cas/detail/radicals.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"
#include "cas/functions.h"
#include "cas/limits.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

// An exact solution such as log(8)/log(2) as the small rational it equals, when substitution
// proves that rational exactly.
ex plain_rational(const ex& f, const GiNaC::symbol& s, const ex& value) {
    if (GiNaC::is_a<numeric>(value) || has_symbol(value) || has_float(value))
        return value;
    auto v = numeric_value(value, PROOF_DIGITS);
    if (!v || !v->is_real() || GiNaC::abs(*v) > 1e6)
        return value;
    for (long q = 1; q <= 12; ++q) {
        numeric p(static_cast<long>(std::round(v->to_double() * double(q))));
        numeric candidate = p / q;
        if (GiNaC::abs(*v - candidate) < tiny(PROOF_TOLERANCE_DIGITS)) {
            // exp(3*log(2)) - 8 does not cancel exactly; sixty digits settle it.
            try {
                ex at = substitute(f, s, candidate);
                auto residual = numeric_value(at, PROOF_DIGITS);
                if (normal_is_zero(at).value_or(false) ||
                    (residual && GiNaC::abs(*residual) < tiny(PROOF_TOLERANCE_DIGITS)))
                    return candidate;
            } catch (const std::exception&) {
                // The candidate is undefined there (a pole): the closed form stays.
            }
            return value;
        }
    }
    return value;
}

// What an equation may be a polynomial in: powers of one base, exponentials, or one function
// that the table can turn round.
enum class KernelKind { Root, Exp, Function, Other };

struct KernelOf {
    KernelKind kind = KernelKind::Other;
    const ElementaryFunction* function = nullptr;
    bool operator==(const KernelOf&) const = default;
};

KernelOf kernel_kind(const ex& e) {
    if (GiNaC::is_a<GiNaC::power>(e))
        return {KernelKind::Root};
    const ElementaryFunction* f = kernel_function(e);
    if (!f || !f->inverse)
        return {};
    return {f->name == "exp" ? KernelKind::Exp : KernelKind::Function, f};
}

// The smallest parts of e that hold s and are not sums, products or whole powers.
void collect_kernels(const ex& e, const GiNaC::symbol& s, GiNaC::exset& kernels) {
    if (!e.has(s) || e.is_equal(s))
        return;
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& op : e)
            collect_kernels(op, s, kernels);
        return;
    }
    if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer)) {
        collect_kernels(e.op(0), s, kernels);
        return;
    }
    kernels.insert(e);
}

// An angle as a rational multiple of pi with a small denominator when it is one:
// atan(sqrt(3)) is pi/3.
ex angle_in_pi(const ex& angle) {
    if (has_symbol(angle) || has_float(angle))
        return angle;
    auto v = numeric_value(angle / GiNaC::Pi, EXACT_DIGITS);
    if (!v || !v->is_real())
        return angle;
    double twelfths = std::round(v->to_double() * 12);
    numeric multiple(static_cast<long>(twelfths), 12);
    if (GiNaC::abs(*v - multiple) < tiny(ANGLE_DIGITS))
        return multiple * GiNaC::Pi;
    return angle;
}

// Values of the kernel's argument u where kernel(u) = t.
Solutions inverse_values(const ElementaryFunction& f, const ex& t) {
    Solutions values = f.inverse(t);
    if (f.branches == Branches::Periodic) {
        for (auto& v : values)
            v = angle_in_pi(v);
    }
    return values;
}

// How deeply functions are nested in e: sin(sin(x)) has depth 2.
int function_depth(const ex& e) {
    int depth = 0;
    for (const auto& op : e)
        depth = std::max(depth, function_depth(op));
    return depth + (GiNaC::is_a<GiNaC::function>(e) ? 1 : 0);
}

// Functions nested deeper than this are left to the numeric search: each level of inversion
// can double the number of branches.
constexpr int MAX_INVERTED_DEPTH = 3;

// Solutions of u(s) = value: directly for a polynomial u, by solving again for a function of
// s (sin(sin(x)) = 0 gives sin(x) = 0 and sin(x) = pi); nothing when that is out of reach.
std::optional<Solutions> solve_argument(const ex& u, const GiNaC::symbol& s, const ex& value,
                                        const SolveOptions& options) {
    if (u.is_equal(s))
        return Solutions{value};
    if (u.is_polynomial(s))
        return polynomial_roots((u - value).expand(), s);
    if (function_depth(u) > MAX_INVERTED_DEPTH)
        return std::nullopt;
    try {
        return solve_equation(u - value, s, options);
    } catch (const CasError&) {
        return std::nullopt;
    }
}

namespace {

// The values of base**(1/q) = t where top = a*t**m + b with symbols in a or b and m >= 2, read
// off without the m roots in t: base**(m/q) = -b/a, so with m/q = m1/q1 in lowest terms the
// base is one of the m1 values (-b/a)**(q1/m1) times an m1-th root of unity. Raising each t
// to the power q instead expands (cos + I*sin)**q and leaves sums that normal() then takes
// apart for every candidate. Nothing for any other top.
std::optional<Solutions> symbolic_binomial_bases(const ex& top, const GiNaC::symbol& t,
                                                 const numeric& q) {
    auto view = as_polynomial(top, t);
    if (!view || view->degree < 2)
        return std::nullopt;
    const auto& c = view->coefficients;
    bool symbolic = false;
    for (const auto& v : c)
        symbolic = symbolic || has_symbol(v);
    if (!symbolic || c.front().expand().is_zero() || c.back().expand().is_zero())
        return std::nullopt;
    for (std::size_t k = 1; k + 1 < c.size(); ++k) {
        if (!c[k].expand().is_zero())
            return std::nullopt;
    }
    if (view->degree > MAX_POLYNOMIAL_DEGREE)
        return std::nullopt;
    const numeric ratio = numeric(view->degree) / q;  // m1/q1
    const long m1 = ratio.numer().to_long();
    const ex radicand = cas::quotient_keeping_towers(-c.back(), c.front());
    // Refused as the powers t**q are: x**1.01e-39 has q = 10**41.
    const ex root = simplify_radicals(checked_power(radicand, ratio.inverse()));
    // Below a whole power, base**(m1/q1) takes each value for one base alone: its argument
    // is the base's times m1/q1 and stays inside (-pi, pi), so only the principal
    // (-b/a)**(q1/m1) can solve it, and the others would be listed for nothing (901 of them
    // for x**0.0901).
    if (m1 == 1 || ratio < 1)
        return Solutions{root};
    if (m1 == 2)
        return Solutions{-root, root};
    // The m1-th roots of unity, as the roots of y**m1 - 1.
    std::vector<ex> unit(static_cast<std::size_t>(m1) + 1, ex(0));
    unit.front() = 1;
    unit.back() = -1;
    auto unity = symbolic_binomial_roots(unit);
    if (!unity)
        return std::nullopt;
    // The branch w = exp(2*pi*I*j/m1) gives the base the argument (arg(-b/a) + 2*pi*k)*q1/m1
    // with k*q1 = j modulo m1, which lies in (-pi, pi] for some argument of -b/a only where
    // |k| < (m1/q1 + 1)/2: x**4.52 = c has at most 6 roots among the 113 of x**113 = c**25.
    const long q1 = ratio.denom().to_long();
    long inverse = 1;  // of q1 modulo m1
    for (long r0 = m1, r1 = q1 % m1, s0 = 0, s1 = 1; r1 != 0;) {
        const long quotient = r0 / r1;
        std::tie(r0, r1) = std::make_pair(r1, r0 - quotient * r1);
        std::tie(s0, s1) = std::make_pair(s1, s0 - quotient * s1);
        if (r1 == 0)
            inverse = ((s0 % m1) + m1) % m1;
    }
    const double reach = (ratio.to_double() + 1) / 2;
    const double pi = std::acos(-1.0);
    Solutions bases;
    for (const auto& w : *unity) {
        long j = 0;
        if (!w.is_equal(ex(1))) {
            const ex value = w.evalf();
            if (!GiNaC::is_a<numeric>(value))
                return std::nullopt;
            const numeric& z = GiNaC::ex_to<numeric>(value);
            const double angle = std::atan2(z.imag().to_double(), z.real().to_double());
            j = ((std::lround(angle * double(m1) / (2 * pi)) % m1) + m1) % m1;
        }
        long k = (j * inverse) % m1;
        if (2 * k > m1)
            k -= m1;
        if (double(std::labs(k)) > reach + 1e-9)
            continue;
        bases.push_back(w.is_equal(ex(1)) ? root : w * root);
    }
    return bases;
}

}  // namespace

// numerator = P(t) with t one kernel of the equation, or nothing when there is no single one.
std::optional<Solutions> solve_in_one_function(const ex& numerator, const GiNaC::symbol& s,
                                               const SolveOptions& options) {
    GiNaC::exset kernels;
    collect_kernels(numerator, s, kernels);
    if (kernels.empty())
        return std::nullopt;
    const KernelOf kind = kernel_kind(*kernels.begin());
    if (kind.kind == KernelKind::Other)
        return std::nullopt;
    for (const auto& k : kernels) {
        if (kernel_kind(k) != kind)
            return std::nullopt;
    }
    const GiNaC::symbol t("t");
    GiNaC::exmap to_t;
    Solutions candidates;

    if (kind.kind == KernelKind::Root) {
        // Powers of one base to rational exponents: t = base**(1/q).
        ex base = kernels.begin()->op(0);
        numeric q = 1;
        for (const auto& k : kernels) {
            if (!k.op(0).is_equal(base) || !GiNaC::is_a<numeric>(k.op(1)) ||
                !k.op(1).info(GiNaC::info_flags::rational)) {
                return std::nullopt;
            }
            q = GiNaC::lcm(q, GiNaC::ex_to<numeric>(k.op(1)).denom());
        }
        for (const auto& k : kernels)
            to_t[k] = GiNaC::pow(t, GiNaC::ex_to<numeric>(k.op(1)) * q);
        ex in_t = numerator.subs(to_t);
        if (in_t.has(s)) {
            // s outside the radicals: only a linear base can be turned around.
            auto view = as_polynomial(base, s);
            if (!view || view->degree != 1 || q > numeric(MAX_POLYNOMIAL_DEGREE))
                return std::nullopt;
            ex inverse = (GiNaC::pow(t, q) - view->coefficients[1]) / view->coefficients[0];
            in_t = in_t.subs(s == inverse);
            if (in_t.has(s))
                return std::nullopt;
        }
        ex top = cas::numer_denom(in_t).op(0);
        if (!top.is_polynomial(t))
            return std::nullopt;
        if (auto bases = symbolic_binomial_bases(top.expand(), t, q)) {
            for (const auto& value : *bases) {
                auto found = solve_argument(base, s, value, options);
                if (!found)
                    return std::nullopt;
                append(candidates, *found);
            }
            return candidates;
        }
        for (const auto& value : polynomial_roots(top.expand(), t)) {
            // x**1.01e-39 is x**(101/10**41): the value of t is raised to 10**41, which is
            // refused by its size.
            auto found = solve_argument(base, s, cas::expand(checked_power(value, q)), options);
            if (!found)
                return std::nullopt;
            append(candidates, *found);
        }
        return candidates;
    }

    if (kind.kind == KernelKind::Exp) {
        // exp(a_i*s + b_i) with rational ratios a_i/a_0: t = exp(g*s) for the common step g.
        std::vector<std::pair<ex, ex>> linear;
        bool all_linear = true;
        for (const auto& k : kernels) {
            auto view = as_polynomial(k.op(0), s);
            if (!view || view->degree != 1) {
                all_linear = false;
                break;
            }
            linear.emplace_back(view->coefficients[0], view->coefficients[1]);
        }
        if (all_linear) {
            ex a0 = linear.front().first;
            numeric step_num = 0, step_den = 1;
            for (const auto& [a, b] : linear) {
                ex ratio = cas::quotient_keeping_towers(a, a0);
                if (!GiNaC::is_a<numeric>(ratio) || !ratio.info(GiNaC::info_flags::rational)) {
                    return std::nullopt;
                }
                const auto& r = GiNaC::ex_to<numeric>(ratio);
                step_num = GiNaC::gcd(step_num, r.numer());
                step_den = GiNaC::lcm(step_den, r.denom());
            }
            ex g = a0 * step_num / step_den;
            auto it = linear.begin();
            for (const auto& k : kernels) {
                ex n = cas::quotient_keeping_towers(it->first, g);
                to_t[k] = GiNaC::exp(it->second) * GiNaC::pow(t, n);
                ++it;
            }
            ex in_t = numerator.subs(to_t);
            if (in_t.has(s))
                return std::nullopt;
            // Towers of powers in the other symbols stay whole, here and in the roots: normal()
            // took seconds over the levels of a**x**... beside the powers of t.
            check_normal_limits(in_t);
            ex top = cas::numer_denom_keeping_towers(in_t).op(0);
            if (!top.is_polynomial(t))
                return std::nullopt;
            for (const auto& value : polynomial_roots(top.expand(), t)) {
                if (value.is_zero())
                    continue;
                candidates.push_back(cas::quotient_keeping_towers(GiNaC::log(value), g));
            }
            return candidates;
        }
    }

    // One function of one argument: every kernel the same.
    if (kernels.size() != 1)
        return std::nullopt;
    const ex kernel = *kernels.begin();
    ex in_t = numerator.subs(kernel == t);
    if (in_t.has(s))
        return std::nullopt;
    // Towers of powers in the other symbols stay whole, as in the roots found from it.
    check_normal_limits(in_t);
    ex top = cas::numer_denom_keeping_towers(in_t).op(0);
    if (!top.is_polynomial(t))
        return std::nullopt;
    for (const auto& value : polynomial_roots(top.expand(), t)) {
        for (const auto& u : inverse_values(*kind.function, value)) {
            auto found = solve_argument(kernel.op(0), s, u, options);
            if (!found)
                return std::nullopt;
            append(candidates, *found);
        }
    }
    return candidates;
}

}  // namespace cas::detail
