// solve: polynomials (exact from factors of degree 1 and 2, numeric above), rational functions,
// equations in one elementary function, and a numeric search for real roots as the last resort.
#include "cas/solve.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "cas/algebra.h"
#include "cas/detail/flint_bridge.h"
#include "cas/detail/guard.h"
#include "cas/detail/numeric_roots.h"
#include "cas/detail/radicals.h"
#include "cas/error.h"
#include "cas/functions.h"
#include "cas/numeric_function.h"
#include "cas/printer.h"

namespace cas {

namespace {

using GiNaC::ex;
using GiNaC::numeric;

// The window of x that the graph shows; the numeric search looks for real roots there.
constexpr double SEARCH_LO = -10;
constexpr double SEARCH_HI = 10;

// Raises GiNaC's working precision for the lifetime of the object.
class Precision {
  public:
    explicit Precision(long digits) : saved_(GiNaC::Digits) { GiNaC::Digits = digits; }
    ~Precision() { GiNaC::Digits = saved_; }
    Precision(const Precision&) = delete;
    Precision& operator=(const Precision&) = delete;

  private:
    long saved_;
};

bool has_symbol(const ex& e) {
    if (GiNaC::is_a<GiNaC::symbol>(e))
        return true;
    for (const auto& op : e) {
        if (has_symbol(op))
            return true;
    }
    return false;
}

std::string first_symbol_name(const ex& e) {
    for (GiNaC::const_preorder_iterator it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it))
            return GiNaC::ex_to<GiNaC::symbol>(*it).get_name();
    }
    return {};
}

bool has_float(const ex& e) {
    if (GiNaC::is_a<numeric>(e))
        return !e.info(GiNaC::info_flags::crational);
    for (const auto& op : e) {
        if (has_float(op))
            return true;
    }
    return false;
}

// A float as the rational number its 15 significant digits show: 0.1 is 1/10.
numeric rational_of(double v) {
    if (v == 0 || !std::isfinite(v))
        return 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", v);
    std::string s(text);
    auto e_at = s.find('e');
    std::string mantissa = s.substr(0, e_at);
    int exponent = std::stoi(s.substr(e_at + 1));
    auto dot = mantissa.find('.');
    int decimals = 0;
    if (dot != std::string::npos) {
        decimals = static_cast<int>(mantissa.size() - dot - 1);
        mantissa.erase(dot, 1);
    }
    numeric value(mantissa.c_str());
    return value * numeric(10).power(exponent - decimals);
}

ex rationalize_floats(const ex& e) {
    if (GiNaC::is_a<numeric>(e)) {
        const auto& n = GiNaC::ex_to<numeric>(e);
        if (n.is_crational())
            return e;
        return rational_of(n.real().to_double()) + rational_of(n.imag().to_double()) * GiNaC::I;
    }
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        ex operator()(const ex& op) override { return rationalize_floats(op); }
    } mapper;
    return e.map(mapper);
}

// a**x with a constant a, as exp(x*log(a)), so that one exponential family covers both.
ex exponentials_as_exp(const ex& e, const GiNaC::symbol& s) {
    if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).has(s) && !e.op(0).has(s)) {
        return GiNaC::exp(exponentials_as_exp(e.op(1), s) * GiNaC::log(e.op(0)));
    }
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        const GiNaC::symbol& s;
        explicit Mapper(const GiNaC::symbol& sym) : s(sym) {}
        ex operator()(const ex& op) override { return exponentials_as_exp(op, s); }
    } mapper(s);
    return e.map(mapper);
}

// 10**(-digits)
numeric tiny(int digits) {
    return numeric(1) / numeric(10).power(digits);
}

std::optional<numeric> numeric_value(const ex& e, long digits = 30) {
    if (has_symbol(e))
        return std::nullopt;
    Precision precision(digits);
    try {
        ex v = e.evalf();
        if (GiNaC::is_a<numeric>(v))
            return GiNaC::ex_to<numeric>(v);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// f(s = value) is zero: exactly, or to rounding when the value is a float.
bool vanishes_at(const ex& f, const GiNaC::symbol& s, const ex& value) {
    try {
        ex v = f.subs(s == value);
        if (v.is_zero())
            return true;
        if (has_symbol(v)) {
            // Undecidable with symbols left; only a certain non-zero rejects.
            return !GiNaC::is_a<numeric>(v.normal()) || v.normal().is_zero();
        }
        if (!has_float(value)) {
            if (v.normal().is_zero())
                return true;
            auto n = numeric_value(v, 40);
            return n && GiNaC::abs(*n) < tiny(25);
        }
        auto n = numeric_value(v, 20);
        if (!n)
            return false;
        // Tolerance relative to the size of the terms.
        double scale = 1;
        if (GiNaC::is_a<GiNaC::add>(f)) {
            for (const auto& term : f) {
                auto t = numeric_value(term.subs(s == value), 20);
                if (t)
                    scale = std::max(scale, GiNaC::abs(*t).to_double());
            }
        }
        return GiNaC::abs(*n).to_double() <= 1e-9 * scale;
    } catch (const std::exception&) {
        // A pole, or a function outside its domain.
        return false;
    }
}

// e(s = value) evaluates to a finite number.
bool defined_at(const ex& e, const GiNaC::symbol& s, const ex& value) {
    try {
        ex v = e.subs(s == value);
        if (has_symbol(v))
            return true;
        auto n = numeric_value(v, 20);
        return n && std::isfinite(n->real().to_double()) && std::isfinite(n->imag().to_double());
    } catch (const std::exception&) {
        return false;
    }
}

// An exact solution such as log(8)/log(2) as the small rational it equals, when substitution
// proves that rational exactly.
ex plain_rational(const ex& f, const GiNaC::symbol& s, const ex& value) {
    if (GiNaC::is_a<numeric>(value) || has_symbol(value) || has_float(value))
        return value;
    auto v = numeric_value(value, 60);
    if (!v || !v->is_real() || GiNaC::abs(*v) > 1e6)
        return value;
    for (long q = 1; q <= 12; ++q) {
        numeric p(static_cast<long>(std::round(v->to_double() * double(q))));
        numeric candidate = p / q;
        if (GiNaC::abs(*v - candidate) < tiny(50)) {
            // exp(3*log(2)) - 8 does not cancel exactly; sixty digits settle it.
            try {
                ex at = f.subs(s == candidate);
                auto residual = numeric_value(at, 60);
                if (at.normal().is_zero() || (residual && GiNaC::abs(*residual) < tiny(50)))
                    return candidate;
            } catch (const std::exception&) {
            }
            return value;
        }
    }
    return value;
}

ex float_number(double re, double im) {
    if (im == 0)
        return numeric(re);
    return numeric(re) + numeric(im) * GiNaC::I;
}

using Solutions = std::vector<ex>;

void append(Solutions& to, const Solutions& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The roots of one irreducible (or at least squarefree) factor p in s.
Solutions roots_of_factor(const ex& p, const GiNaC::symbol& s) {
    auto view = as_polynomial(p, s);
    if (!view || view->degree == 0)
        return {};
    const auto& c = view->coefficients;
    if (view->degree == 1)
        return {(-c[1] / c[0]).normal()};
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
    bool rational = true;
    bool numeric_coefficients = true;
    for (const auto& v : c) {
        if (!GiNaC::is_a<numeric>(v) || !v.info(GiNaC::info_flags::rational))
            rational = false;
        if (has_symbol(v))
            numeric_coefficients = false;
    }
    if (!numeric_coefficients) {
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
            auto v = numeric_value(*it, 20);
            if (!v || !v->is_real()) {
                throw CasError(
                    "cannot solve a polynomial equation with complex coefficients "
                    "of degree " +
                    std::to_string(view->degree));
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
    auto v = numeric_value(angle / GiNaC::Pi, 40);
    if (!v || !v->is_real())
        return angle;
    double twelfths = std::round(v->to_double() * 12);
    numeric multiple(static_cast<long>(twelfths), 12);
    if (GiNaC::abs(*v - multiple) < tiny(30))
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

Solutions solve_equation(const ex& f, const GiNaC::symbol& s);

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
std::optional<Solutions> solve_argument(const ex& u, const GiNaC::symbol& s, const ex& value) {
    if (u.is_equal(s))
        return Solutions{value};
    if (u.is_polynomial(s))
        return polynomial_roots((u - value).expand(), s);
    if (function_depth(u) > MAX_INVERTED_DEPTH)
        return std::nullopt;
    try {
        return solve_equation(u - value, s);
    } catch (const CasError&) {
        return std::nullopt;
    }
}

// numerator = P(t) with t one kernel of the equation, or nothing when there is no single one.
std::optional<Solutions> solve_in_one_function(const ex& numerator, const GiNaC::symbol& s) {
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
            if (!view || view->degree != 1)
                return std::nullopt;
            ex inverse = (GiNaC::pow(t, q) - view->coefficients[1]) / view->coefficients[0];
            in_t = in_t.subs(s == inverse);
            if (in_t.has(s))
                return std::nullopt;
        }
        ex top = in_t.normal().numer_denom().op(0);
        if (!top.is_polynomial(t))
            return std::nullopt;
        for (const auto& value : polynomial_roots(top.expand(), t)) {
            auto found = solve_argument(base, s, GiNaC::pow(value, q).expand());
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
                ex ratio = (a / a0).normal();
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
                ex n = (it->first / g).normal();
                to_t[k] = GiNaC::exp(it->second) * GiNaC::pow(t, n);
                ++it;
            }
            ex in_t = numerator.subs(to_t);
            if (in_t.has(s))
                return std::nullopt;
            ex top = in_t.normal().numer_denom().op(0);
            if (!top.is_polynomial(t))
                return std::nullopt;
            for (const auto& value : polynomial_roots(top.expand(), t)) {
                if (value.is_zero())
                    continue;
                candidates.push_back((GiNaC::log(value) / g).normal());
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
    ex top = in_t.normal().numer_denom().op(0);
    if (!top.is_polynomial(t))
        return std::nullopt;
    for (const auto& value : polynomial_roots(top.expand(), t)) {
        for (const auto& u : inverse_values(*kind.function, value)) {
            auto found = solve_argument(kernel.op(0), s, u);
            if (!found)
                return std::nullopt;
            append(candidates, *found);
        }
    }
    return candidates;
}

// A root from the numeric search as an exact integer when it is one.
ex tidy_numeric_root(const ex& f, const GiNaC::symbol& s, double r) {
    double nearest = std::round(r);
    if (std::abs(r - nearest) < 1e-9) {
        ex exact = numeric(static_cast<long>(nearest));
        try {
            if (f.subs(s == exact).normal().is_zero())
                return exact;
        } catch (const std::exception&) {
        }
    }
    return numeric(r);
}

Solutions solve_numerically(const ex& f, const GiNaC::symbol& s) {
    for (GiNaC::const_preorder_iterator it = f.preorder_begin(); it != f.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && !it->is_equal(s)) {
            throw CasError("cannot solve " + print(f) + " = 0 for " + s.get_name() +
                           ": no formula applies, and the numeric search needs numbers in place "
                           "of the symbol " +
                           GiNaC::ex_to<GiNaC::symbol>(*it).get_name());
        }
    }
    const NumericFunction function(f, {s});
    const NumericFunction derivative(f.diff(s), {s});
    Solutions roots;
    for (double r : detail::real_roots(function, derivative, SEARCH_LO, SEARCH_HI)) {
        roots.push_back(tidy_numeric_root(f, s, r));
    }
    return roots;
}

// Sorting key: real ones first by value, then complex ones by real and imaginary part; those
// with symbols last, in the order found.
struct Keyed {
    ex value;
    int group;  // 0 real, 1 complex, 2 symbolic
    double re = 0, im = 0;
    std::size_t index;
};

bool same_solution(const Keyed& a, const Keyed& b) {
    if (a.value.is_equal(b.value))
        return true;
    if (a.group == 2 || b.group == 2)
        return (a.value - b.value).normal().is_zero();
    if (a.group != b.group)
        return false;
    double size = std::max({1.0, std::abs(a.re), std::abs(a.im)});
    if (std::abs(a.re - b.re) > 1e-12 * size || std::abs(a.im - b.im) > 1e-12 * size) {
        return false;
    }
    if (!has_float(a.value) && !has_float(b.value)) {
        // Two exact forms of one number agree far beyond double precision.
        if ((a.value - b.value).normal().is_zero())
            return true;
        auto difference = numeric_value(a.value - b.value, 40);
        return difference && GiNaC::abs(*difference) < tiny(27);
    }
    return true;
}

Solutions ordered(const Solutions& found) {
    std::vector<Keyed> keyed;
    for (std::size_t i = 0; i < found.size(); ++i) {
        Keyed k{found[i], 2, 0, 0, i};
        if (auto v = numeric_value(found[i])) {
            k.re = v->real().to_double();
            k.im = v->imag().to_double();
            bool real =
                v->imag().is_zero() || std::abs(k.im) <= 1e-25 * std::max(1.0, std::abs(k.re));
            k.group = real ? 0 : 1;
            if (real)
                k.im = 0;
        }
        keyed.push_back(k);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.group == 2)
            return a.index < b.index;
        if (a.re != b.re)
            return a.re < b.re;
        return a.im < b.im;
    });
    Solutions result;
    std::vector<Keyed> kept;
    for (const auto& k : keyed) {
        bool seen = false;
        for (const auto& other : kept) {
            if (same_solution(k, other)) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            kept.push_back(k);
            result.push_back(k.value);
        }
    }
    return result;
}

Solutions solve_equation(const ex& f, const GiNaC::symbol& s);

// The one linear sum a*s + b through which alone s enters e; false when s also appears in
// another way.
bool single_linear_part(const ex& e, const GiNaC::symbol& s, std::optional<ex>& found) {
    if (!e.has(s))
        return true;
    if (e.is_equal(s))
        return false;
    if (GiNaC::is_a<GiNaC::add>(e)) {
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
std::optional<Solutions> solve_through_linear_substitution(const ex& f, const GiNaC::symbol& s) {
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
    ex top = g.normal().numer_denom().op(0);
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
    for (const auto& r : solve_equation(g, t)) {
        ex x = ((r - b) / a).expand();
        if (has_float(r) && integers) {
            auto v = numeric_value(x, 20);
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

Solutions solve_equation(const ex& f, const GiNaC::symbol& s) {
    if (auto through = solve_through_linear_substitution(f, s))
        return *through;
    ex fraction = f.normal().numer_denom();
    const ex& numerator = fraction.op(0);
    const ex& denominator = fraction.op(1);
    if (!numerator.has(s))
        return {};
    if (numerator.is_polynomial(s) && denominator.is_polynomial(s)) {
        Solutions roots;
        for (const auto& r : polynomial_roots(numerator, s)) {
            // Poles are no solutions.
            if (denominator.has(s) && vanishes_at(denominator, s, r))
                continue;
            roots.push_back(r);
        }
        return roots;
    }
    if (GiNaC::is_a<GiNaC::mul>(numerator)) {
        // A product vanishes where one factor does and the others are defined.
        Solutions roots;
        for (const auto& factor_i : numerator) {
            ex base = factor_i;
            if (GiNaC::is_a<GiNaC::power>(base) && base.op(1).info(GiNaC::info_flags::posint))
                base = base.op(0);
            if (!base.has(s))
                continue;
            for (const auto& r : solve_equation(base, s)) {
                if (defined_at(numerator, s, r) &&
                    !(denominator.has(s) && vanishes_at(denominator, s, r)))
                    roots.push_back(r);
            }
        }
        return roots;
    }
    if (auto candidates = solve_in_one_function(numerator, s)) {
        Solutions roots;
        for (const auto& c : *candidates) {
            if (vanishes_at(f, s, c))
                roots.push_back(plain_rational(f, s, c));
        }
        return roots;
    }
    return solve_numerically(f, s);
}

}  // namespace

std::vector<GiNaC::ex> solve(const GiNaC::ex& e, const GiNaC::symbol& s) {
    if (!e.has(s))
        return {};
    check_expansion_limits(e);
    ex f = exponentials_as_exp(rationalize_floats(e), s);
    return detail::guarded([&] { return "cannot solve " + print(e) + " = 0 for " + s.get_name(); },
                           [&] { return ordered(solve_equation(f, s)); });
}

bool is_real(const GiNaC::ex& e) {
    if (has_symbol(e))
        return false;
    auto v = numeric_value(e, 40);
    if (!v)
        return false;
    if (v->is_real())
        return true;
    double re = std::abs(v->real().to_double());
    return std::abs(v->imag().to_double()) <= 1e-30 * std::max(1.0, re);
}

double to_double(const GiNaC::ex& e) {
    if (has_symbol(e)) {
        throw CasError("cannot turn " + print(e) + " into a number: it contains the symbol " +
                       first_symbol_name(e));
    }
    if (!is_real(e)) {
        throw CasError("cannot turn " + print(e) + " into a real number: it is not real");
    }
    auto v = numeric_value(e, 20);
    if (!v)
        throw CasError("cannot turn " + print(e) + " into a number");
    return v->real().to_double();
}

bool is_nonnegative(const GiNaC::ex& e) {
    return is_nonnegative(e, print(e));
}

bool is_nonnegative(const GiNaC::ex& e, const std::string& description) {
    if (has_symbol(e)) {
        throw CasError("cannot decide whether " + description +
                       " is non-negative: it contains the symbol " + first_symbol_name(e));
    }
    if (GiNaC::is_a<numeric>(e) && e.info(GiNaC::info_flags::real)) {
        return !e.info(GiNaC::info_flags::negative);
    }
    if (!is_real(e)) {
        throw CasError("cannot decide whether " + description +
                       " is non-negative: it is not a real number");
    }
    if (e.normal().is_zero())
        return true;
    auto v = numeric_value(e, 40);
    if (!v) {
        throw CasError("cannot decide whether " + description +
                       " is non-negative: it has no numeric value");
    }
    return !v->real().is_negative();
}

}  // namespace cas
