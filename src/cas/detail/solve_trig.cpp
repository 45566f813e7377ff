// Equations in sin, cos and tan of one argument u. With tan(u) as sin(u)/cos(u) the numerator is
// a polynomial in S = sin(u) and C = cos(u), solved factor by factor: a factor in S or C alone
// (or in one of them and even powers of the other, through S**2 + C**2 = 1) is solved for that
// function and turned round through the function table; a linear factor a*C + b*S + c through
// R*cos(u - phi) = -c, R = sqrt(a**2 + b**2), phi = atan2(b, a). The linear case gives
// u = phi + acos(-c/R) and u = phi - acos(-c/R), each taken in (-pi, pi].
#include <cmath>
#include <map>

#include "cas/algebra.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

namespace {

enum class Trig { Sin, Cos, Tan };

// Polynomials in sin(u) and cos(u) of higher degree are left to the numeric search: their
// roots would be numeric anyway, and many of them complex.
constexpr int MAX_TRIG_DEGREE = 4;

std::optional<Trig> trig_of(const ex& e) {
    if (GiNaC::is_the_function<GiNaC::sin_SERIAL>(e))
        return Trig::Sin;
    if (GiNaC::is_the_function<GiNaC::cos_SERIAL>(e))
        return Trig::Cos;
    if (GiNaC::is_the_function<GiNaC::tan_SERIAL>(e))
        return Trig::Tan;
    return std::nullopt;
}

// The smallest parts of e that hold s and are not sums, products or integer powers.
void collect_parts(const ex& e, const GiNaC::symbol& s, GiNaC::exset& parts) {
    if (!e.has(s))
        return;
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& op : e)
            collect_parts(op, s, parts);
        return;
    }
    if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer)) {
        collect_parts(e.op(0), s, parts);
        return;
    }
    parts.insert(e);
}

bool only_symbols(const ex& e, const GiNaC::symbol& a, const GiNaC::symbol& b) {
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && !it->is_equal(a) && !it->is_equal(b))
            return false;
    }
    return true;
}

// p with every power of `even` replaced through even**2 = 1 - other**2; nothing when `even`
// has an odd power in p.
std::optional<ex> through_pythagoras(const ex& p, const GiNaC::symbol& even,
                                     const GiNaC::symbol& other) {
    const ex expanded = p.expand();
    const int degree = expanded.degree(even);
    ex result = 0;
    for (int k = 0; k <= degree; ++k) {
        const ex c = expanded.coeff(even, k);
        if (c.is_zero())
            continue;
        if (k % 2 != 0)
            return std::nullopt;
        result += c * GiNaC::pow(1 - other * other, k / 2);
    }
    return result.expand();
}

// angle + 2*pi*k with the integer k that puts its real part in (-pi, pi].
ex principal_angle(const ex& angle) {
    const auto v = numeric_value(angle / GiNaC::Pi, EXACT_DIGITS);
    if (!v)
        return angle;
    const numeric turns = v->real();
    long k = std::lround(turns.to_double() / 2);
    // -pi itself moves to pi; the tolerance keeps exact multiples of pi where they belong.
    if (turns - 2 * k <= -1 + tiny(SAME_EXACT_DIGITS))
        --k;
    else if (turns - 2 * k > 1 + tiny(SAME_EXACT_DIGITS))
        ++k;
    return (angle - 2 * k * GiNaC::Pi).expand();
}

// atan2(b, a) for real numbers a, b that are not both 0, as a multiple of pi when it is one.
ex phase(const ex& a, const ex& b) {
    const auto av = numeric_value(a, EXACT_DIGITS);
    const auto bv = numeric_value(b, EXACT_DIGITS);
    if (!av || !bv)
        return GiNaC::atan2(b, a);
    const bool a_zero = a.is_zero() || GiNaC::abs(*av) < tiny(SAME_EXACT_DIGITS);
    if (a_zero)
        return bv->is_negative() ? -GiNaC::Pi / 2 : GiNaC::Pi / 2;
    ex angle = GiNaC::atan(b / a);
    if (av->is_negative())
        angle += bv->is_negative() ? -GiNaC::Pi : GiNaC::Pi;
    return angle_in_pi(angle);
}

// Values of u where a*cos(u) + b*sin(u) + c = 0, or nothing when a coefficient is no number.
std::optional<Solutions> linear_combination_roots(const ex& a, const ex& b, const ex& c) {
    const auto av = numeric_value(a, EXACT_DIGITS);
    const auto bv = numeric_value(b, EXACT_DIGITS);
    const auto cv = numeric_value(c, EXACT_DIGITS);
    if (!av || !bv || !cv || !av->is_real() || !bv->is_real() || !cv->is_real())
        return std::nullopt;
    const ex radius = GiNaC::sqrt((a * a + b * b).expand());
    const ex phi = phase(a, b);
    const ex opening = angle_in_pi(GiNaC::acos((-c / radius).normal()));
    Solutions values;
    for (const ex& u : {phi - opening, phi + opening})
        values.push_back(angle_in_pi(principal_angle(u)));
    return values;
}

}  // namespace

std::optional<Solutions> solve_trigonometric(const ex& numerator, const GiNaC::symbol& s,
                                             const SolveOptions& options) {
    GiNaC::exset parts;
    collect_parts(numerator, s, parts);
    if (parts.size() < 2)
        return std::nullopt;
    std::optional<ex> argument;
    for (const auto& p : parts) {
        if (!trig_of(p) || (argument && !argument->is_equal(p.op(0))))
            return std::nullopt;
        argument = p.op(0);
    }
    const GiNaC::symbol sine("S"), cosine("C");
    GiNaC::exmap to_sc;
    to_sc[GiNaC::sin(*argument)] = sine;
    to_sc[GiNaC::cos(*argument)] = cosine;
    to_sc[GiNaC::tan(*argument)] = sine / cosine;
    const ex in_sc = numerator.subs(to_sc);
    if (in_sc.has(s) || !only_symbols(in_sc, sine, cosine))
        return std::nullopt;
    const ex top = cas::numer_denom(in_sc).op(0);
    // A numerator that cancels to 0 vanishes everywhere: the numeric search reports that.
    if (top.is_zero() || !top.is_polynomial(GiNaC::lst{sine, cosine}) ||
        top.degree(sine) + top.degree(cosine) > 2 * MAX_TRIG_DEGREE)
        return std::nullopt;
    ex factored = top;
    try {
        factored = GiNaC::factor(top);
    } catch (const std::exception&) {
        // Coefficients GiNaC cannot factor over: the whole polynomial is one factor.
    }
    std::vector<ex> factors;
    if (GiNaC::is_a<GiNaC::mul>(factored)) {
        factors.assign(factored.begin(), factored.end());
    } else {
        factors.push_back(factored);
    }
    const ElementaryFunction* sin_entry = find_function("sin", 1);
    const ElementaryFunction* cos_entry = find_function("cos", 1);
    Solutions values;  // of the argument
    for (ex factor_i : factors) {
        if (GiNaC::is_a<GiNaC::power>(factor_i) && factor_i.op(1).info(GiNaC::info_flags::posint))
            factor_i = factor_i.op(0);
        const bool has_sin = factor_i.has(sine), has_cos = factor_i.has(cosine);
        if (!has_sin && !has_cos)
            continue;
        ex in_one = factor_i;
        if (has_sin && has_cos) {
            const ex p = factor_i.expand();
            if (p.degree(sine) == 1 && p.degree(cosine) == 1 &&
                p.coeff(sine, 1).coeff(cosine, 1).is_zero()) {
                auto found = linear_combination_roots(p.coeff(cosine, 1), p.coeff(sine, 1),
                                                      p.coeff(sine, 0).coeff(cosine, 0));
                if (!found)
                    return std::nullopt;
                append(values, *found);
                continue;
            }
            if (auto in_cos = through_pythagoras(p, sine, cosine)) {
                in_one = *in_cos;
            } else if (auto in_sin = through_pythagoras(p, cosine, sine)) {
                in_one = *in_sin;
            } else {
                return std::nullopt;
            }
        }
        if (in_one.is_zero())
            return std::nullopt;  // S**2 + C**2 - 1: every u
        if (in_one.degree(sine) > MAX_TRIG_DEGREE || in_one.degree(cosine) > MAX_TRIG_DEGREE)
            return std::nullopt;
        const bool in_sine = in_one.has(sine);
        const GiNaC::symbol& t = in_sine ? sine : cosine;
        if (!in_one.has(t))
            continue;
        for (const auto& value : polynomial_roots(in_one, t))
            append(values, inverse_values(in_sine ? *sin_entry : *cos_entry, value));
    }
    Solutions candidates;
    for (const auto& u : values) {
        auto found = solve_argument(*argument, s, u, options);
        if (!found)
            return std::nullopt;
        append(candidates, *found);
    }
    return candidates;
}

}  // namespace cas::detail
