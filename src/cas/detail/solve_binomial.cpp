// a*x**n + b with rational a and b: the n roots R*w, for R = |b/a|**(1/n) and the n-th roots w
// of -sign(b/a), straight from that formula. Factoring such a binomial first, as other
// polynomials are, took FLINT seconds for degrees in the hundreds (x**837 - 64). The roots in
// factors of degree 1 or 2 over the rationals are found and given exactly, as factoring gives
// them; the others are floats.
#include <cln/real.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/arb_roots.h"
#include "cas/detail/precision.h"
#include "cas/detail/solve_strategies.h"

namespace cas::detail {

namespace {

using GiNaC::ex;
using GiNaC::numeric;

// Digits of the roots before they are rounded to doubles: far beyond the 17 that decide the
// rounding.
constexpr long BINOMIAL_DIGITS = 40;

// x**n modulo x**2 - s*x + p, exactly: alpha*x + beta.
struct Linear {
    numeric alpha, beta;
};

Linear times(const Linear& u, const Linear& v, const numeric& s, const numeric& p) {
    // (a1 x + b1)(a2 x + b2) = a1 a2 x**2 + (a1 b2 + a2 b1) x + b1 b2, with x**2 = s x - p.
    const numeric square = u.alpha * v.alpha;
    return {u.alpha * v.beta + v.alpha * u.beta + square * s, u.beta * v.beta - square * p};
}

Linear power_modulo(long n, const numeric& s, const numeric& p) {
    Linear result{0, 1};
    Linear base{1, 0};
    for (; n > 0; n >>= 1) {
        if (n & 1)
            result = times(result, base, s, p);
        base = times(base, base, s, p);
    }
    return result;
}

// v times a as the integer it is near, when it is near one.
std::optional<numeric> near_integer_times(const numeric& v, const numeric& a) {
    const numeric scaled = v * a;
    if (!scaled.is_real())
        return std::nullopt;
    const numeric whole(cln::round1(cln::the<cln::cl_R>(scaled.to_cl_N())));
    if (GiNaC::abs(scaled - whole) > numeric(1, 10000000000))
        return std::nullopt;
    return whole / a;
}

std::string text15(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
    return buffer;
}

// The double nearest v that prints as v's correctly rounded 15 significant digits, as the
// numeric roots show theirs: the double nearest v may print the last digit one off.
double printed_double(const numeric& v) {
    const double mid = v.to_double();
    if (mid == 0 || !std::isfinite(mid))
        return mid;
    long e = static_cast<long>(std::floor(std::log10(std::abs(mid))));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const long shift = 14 - e;
        const numeric scaled = v * numeric(10).power(shift);
        const numeric n(cln::round1(cln::the<cln::cl_R>(scaled.to_cl_N())));
        if (GiNaC::abs(n) < numeric(10).power(14)) {
            --e;
            continue;
        }
        if (GiNaC::abs(n) >= numeric(10).power(15)) {
            ++e;
            continue;
        }
        std::ostringstream decimal;
        decimal << n << "e" << -shift;
        const double nearest = std::strtod(decimal.str().c_str(), nullptr);
        const std::string wanted = text15(nearest);
        double d = mid;
        for (int step = 0; step < 4 && text15(d) != wanted; ++step)
            d = std::nextafter(d, nearest);
        return text15(d) == wanted ? d : nearest;
    }
    return mid;
}

// The roots of a*x**n + b*x**(n - m) for complex rationals a and b, one of them not real, with
// more digits than the general way's root finding can take to 15 significant digits: it spent
// 3 s on (4 + I)**999*x**999 + 8*I and gave up. x**m = -b/a has the roots
// exp((log(-b/a) + 2*pi*I*k)/m), each worked out with 40 digits and rounded to doubles; a
// part below 10**-30 of the root is rounding of 0. Nothing for smaller numbers, which the
// general way solves as before, or roots beyond the range of doubles.
std::optional<Solutions> complex_binomial_roots(const ex& lead, const ex& last, long m, long n) {
    if (m < 5 || !GiNaC::is_a<numeric>(lead) || !GiNaC::is_a<numeric>(last))
        return std::nullopt;
    const numeric& a = GiNaC::ex_to<numeric>(lead);
    const numeric& b = GiNaC::ex_to<numeric>(last);
    if (!a.is_crational() || !b.is_crational() || (a.is_real() && b.is_real()))
        return std::nullopt;
    const auto bits = [](const numeric& v) {
        return std::max({v.real().numer().int_length(), v.real().denom().int_length(),
                         v.imag().numer().int_length(), v.imag().denom().int_length()});
    };
    constexpr long LARGE_BITS = 300;
    if (std::max(bits(a), bits(b)) < LARGE_BITS)
        return std::nullopt;
    Precision precision(BINOMIAL_DIGITS);
    const numeric radicand = GiNaC::ex_to<numeric>((-b / a).evalf());
    if (radicand.is_zero())
        return std::nullopt;
    const numeric log_radicand = GiNaC::log(radicand);
    if (!(std::abs(log_radicand.real().to_double() / std::log(10.0) / static_cast<double>(m)) <
          300))
        return std::nullopt;
    const numeric two_pi_i = GiNaC::ex_to<numeric>((2 * GiNaC::Pi * GiNaC::I).evalf());
    const numeric tiny = GiNaC::ex_to<numeric>(GiNaC::pow(numeric(10), -30).evalf());
    Solutions roots;
    if (m < n)
        roots.push_back(0);  // from the power of x
    for (long k = 0; k < m; ++k) {
        const numeric z = GiNaC::exp((log_radicand + two_pi_i * numeric(k)) / numeric(m));
        const numeric size = GiNaC::abs(z);
        const numeric re = GiNaC::abs(z.real()) < tiny * size ? numeric(0) : z.real();
        const numeric im = GiNaC::abs(z.imag()) < tiny * size ? numeric(0) : z.imag();
        const double re_double = re.to_double();
        const double im_double = im.to_double();
        roots.push_back(im_double == 0 ? ex(numeric(re_double))
                                       : ex(numeric(re_double) + numeric(im_double) * GiNaC::I));
    }
    return roots;
}

}  // namespace

std::optional<Solutions> numeric_binomial_roots(const ex& p, const GiNaC::symbol& s) {
    // Two terms once expanded; a product of powers is factored as it stands.
    if (!GiNaC::is_a<GiNaC::add>(p) || p.nops() != 2)
        return std::nullopt;
    const auto view = as_polynomial(p, s);
    if (!view || view->degree < 3)
        return std::nullopt;
    const auto& c = view->coefficients;  // highest power first
    const long n = view->degree;
    // The first term after the leading one is the last: p = x**(n - m)*(a*x**m + b).
    long m = 1;
    while (m <= n && c[m].is_zero())
        ++m;
    if (m > n)
        return std::nullopt;
    for (long k = m + 1; k <= n; ++k) {
        if (!c[k].is_zero())
            return std::nullopt;
    }
    const ex& lead = c[0];
    const ex& last = c[m];
    if (auto complex = complex_binomial_roots(lead, last, m, n))
        return complex;
    if (m < 3 || !GiNaC::is_a<numeric>(lead) || !GiNaC::is_a<numeric>(last) ||
        !lead.info(GiNaC::info_flags::rational) || !last.info(GiNaC::info_flags::rational))
        return std::nullopt;
    // a*x**m + b as integers, a > 0.
    numeric a = GiNaC::ex_to<numeric>(lead), b = GiNaC::ex_to<numeric>(last);
    const numeric scale = GiNaC::lcm(a.denom(), b.denom()) * (a.is_negative() ? -1 : 1);
    a *= scale;
    b *= scale;
    const numeric radicand = -b / a;  // x**m = radicand
    const bool positive = radicand.is_positive();

    // Roots beyond the range of doubles go the general way, which says so.
    const double log10_size =
        static_cast<double>(radicand.numer().int_length() - radicand.denom().int_length()) *
        std::log10(2.0) / static_cast<double>(m);
    if (!(std::abs(log10_size) < 300))
        return std::nullopt;
    // Root k has the angle pi*(2k + shift)/m, shift 0 for a positive radicand and 1 else; its
    // conjugate is root m - k - shift.
    const long shift = positive ? 0 : 1;
    auto conjugate = [&](long k) { return ((m - k - shift) % m + m) % m; };
    std::vector<bool> taken(static_cast<std::size_t>(m), false);
    Solutions roots;
    if (m < n)
        roots.push_back(0);  // from the power of x
    // The others in long double, good to about 1e-18 of the size: the 15 digits are fixed
    // unless a part lies that close to a rounding boundary, where 40 digits decide.
    Precision precision(BINOMIAL_DIGITS);
    const numeric size =
        GiNaC::ex_to<numeric>(GiNaC::pow(GiNaC::abs(radicand), numeric(1, m)).evalf());
    const double size_high = size.to_double();
    const long double size_long =
        static_cast<long double>(size_high) + (size - numeric(size_high)).to_double();
    const long double error = 4e-18L * size_long;
    constexpr long double PI_LONG = 3.141592653589793238462643383279502884L;
    // Root k in long double, to screen the candidates for exact factors below.
    const long double a_long = a.to_double();
    auto maybe_integer = [](long double v) {
        return !(std::abs(v) < 1e15L) || std::abs(v - std::nearbyint(v)) < 1e-4L;
    };
    const bool square_rational = maybe_integer(size_long * size_long * a_long);
    auto candidate = [&](long k) {
        const long twice = 2 * k + shift;
        if ((12 * twice) % m != 0)
            return false;
        const long double re = size_long * std::cos(PI_LONG * static_cast<long double>(twice) / m);
        if (twice % m == 0)  // real: x - r, or x**2 - q with its negative
            return maybe_integer(re * a_long) || square_rational;
        return square_rational && maybe_integer(2 * re * a_long);
    };
    bool any = false;
    for (long k = 0; k < m && !any; ++k)
        any = candidate(k);
    if (any) {
        // A factor x - r, x**2 - q or x**2 - t*x + q over the rationals has its roots at angles
        // whose cosine is 0, +-1/2, +-1, +-sqrt(2)/2 or +-sqrt(3)/2: multiples of pi/12. Those
        // roots are tried, with digits enough to read t*a and q*a as the integers they are, and
        // each factor is proved by division.
        const long digits = BINOMIAL_DIGITS + static_cast<long>(a.int_length() * 0.302) +
                            static_cast<long>(2 * std::max(0.0, log10_size));
        Precision precision(digits);
        const numeric size =
            GiNaC::ex_to<numeric>(GiNaC::pow(GiNaC::abs(radicand), numeric(1, m)).evalf());
        const numeric pi = GiNaC::ex_to<numeric>(GiNaC::Pi.evalf());
        const numeric size_square = size * size;
        const auto q = near_integer_times(size_square, a);
        // x**2 - t*x + q with integer coefficients, as factoring gives it.
        auto quadratic = [&](const numeric& t, const numeric& q_) {
            const numeric d = GiNaC::lcm(t.denom(), q_.denom());
            return ex(d * GiNaC::pow(s, 2) - t * d * s + q_ * d);
        };
        auto divides = [&](const numeric& t, const numeric& q_) {
            const Linear rest = power_modulo(m, t, q_);
            return rest.alpha.is_zero() && a * rest.beta + b == 0;
        };
        for (long k = 0; k < m; ++k) {
            const long twice = 2 * k + shift;  // the angle in units of pi/m
            if (taken[k] || !candidate(k))
                continue;
            const long k2 = conjugate(k);
            const numeric re = size * GiNaC::cos(pi * numeric(twice) / numeric(m));
            if (k2 == k) {
                // A real root: x - r, or x**2 - q with its negative.
                if (auto r = near_integer_times(re, a); r && a * r->power(m) + b == 0) {
                    taken[k] = true;
                    append(roots, roots_of_factor(r->denom() * s - r->numer(), s));
                    continue;
                }
                const long opposite = (k + m / 2) % m;
                if (m % 2 == 0 && !taken[opposite] && q && divides(0, -*q)) {
                    taken[k] = taken[opposite] = true;
                    append(roots, roots_of_factor(quadratic(0, -*q), s));
                }
                continue;
            }
            const auto t = near_integer_times(2 * re, a);
            if (t && q && divides(*t, *q)) {
                taken[k] = taken[k2] = true;
                append(roots, roots_of_factor(quadratic(*t, *q), s));
            }
        }
    }
    auto part = [&](long double value, long twice, bool cosine) {
        if (auto shown = printed_double_within(value, error))
            return *shown;
        const numeric theta =
            GiNaC::ex_to<numeric>(GiNaC::Pi.evalf()) * numeric(twice) / numeric(m);
        return printed_double(size * (cosine ? GiNaC::cos(theta) : GiNaC::sin(theta)));
    };
    for (long k = 0; k < m; ++k) {
        if (taken[k])
            continue;
        const long twice = 2 * k + shift;
        // On an axis the other part is exactly 0.
        const bool real = twice % m == 0;
        const bool imaginary = (2 * twice) % m == 0 && !real;
        const long double theta = PI_LONG * static_cast<long double>(twice) / m;
        const double re = imaginary ? 0.0 : part(size_long * std::cos(theta), twice, true);
        const double im = real ? 0.0 : part(size_long * std::sin(theta), twice, false);
        roots.push_back(float_number(re, im));
    }
    return roots;
}

}  // namespace cas::detail
