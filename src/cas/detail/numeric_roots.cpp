#include "cas/detail/numeric_roots.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_poly.h>
#include <gsl/gsl_roots.h>

#include <cln/rational.h>
#include <cln/real.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>

#include "cas/detail/arb_roots.h"
#include "cas/error.h"

namespace cas::detail {

namespace {

using cplx = std::complex<double>;
using lcplx = std::complex<long double>;

// Polynomials of degree above this keep the digits of long double arithmetic: certifying them in
// ball arithmetic would cost more than finding the roots.
constexpr std::size_t CERTIFIED_DEGREE = 100;

// p(z) / p'(z) without overflow: for |z| > 1 through the reversed polynomial.
template <class C>
cplx newton_ratio(const std::vector<C>& a, cplx z) {
    const std::size_t n = a.size() - 1;
    if (std::abs(z) <= 1) {
        cplx p = a[n], dp = 0;
        for (std::size_t k = n; k-- > 0;) {
            dp = dp * z + p;
            p = p * z + a[k];
        }
        return p / dp;
    }
    cplx w = 1.0 / z;
    cplx q = a[0], dq = 0;  // q(w) = sum a[k] w^(n-k)
    for (std::size_t k = 1; k <= n; ++k) {
        dq = dq * w + q;
        q = q * w + a[k];
    }
    return z * q / (static_cast<double>(n) * q - w * dq);
}

// 1/d in plain arithmetic: the library's complex division guards against overflow at several
// times the cost, and the differences of scaled roots never come near the double range.
cplx reciprocal(cplx d) {
    const double norm = d.real() * d.real() + d.imag() * d.imag();
    return {d.real() / norm, -d.imag() / norm};
}

// Simultaneous iteration of Aberth and Ehrlich, for degrees where the companion matrix is slow
// and for complex coefficients. A root whose step has fallen to rounding, or has stopped
// shrinking once small, is left where it is: clusters of roots that double precision cannot
// resolve would otherwise keep every root iterating to the last round.
template <class C>
std::vector<cplx> aberth_roots(const std::vector<C>& a) {
    const std::size_t n = a.size() - 1;
    double radius = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (a[k] != C(0)) {
            radius = std::max(radius, std::pow(std::abs(a[k] / a[n]), 1.0 / double(n - k)));
        }
    }
    if (radius == 0)
        radius = 1;
    std::vector<cplx> z(n);
    for (std::size_t i = 0; i < n; ++i) {
        z[i] = std::polar(radius, 2 * M_PI * double(i) / double(n) + 0.4);
    }
    std::vector<bool> settled(n, false);
    std::vector<double> last_step(n, std::numeric_limits<double>::infinity());
    std::size_t moving = n;
    for (int iteration = 0; iteration < 500 && moving > 0; ++iteration) {
        for (std::size_t i = 0; i < n; ++i) {
            if (settled[i])
                continue;
            cplx ratio = newton_ratio(a, z[i]);
            cplx sum = 0;
            for (std::size_t j = 0; j < n; ++j) {
                if (j != i)
                    sum += reciprocal(z[i] - z[j]);
            }
            cplx step = ratio / (1.0 - ratio * sum);
            if (!std::isfinite(step.real()) || !std::isfinite(step.imag()))
                continue;
            z[i] -= step;
            const double size = std::abs(step) / std::max(1.0, std::abs(z[i]));
            if (size < 1e-15 || (size < 1e-8 && size >= last_step[i])) {
                settled[i] = true;
                --moving;
            }
            last_step[i] = size;
        }
    }
    return z;
}

std::vector<cplx> companion_roots(const std::vector<double>& a) {
    const std::size_t n = a.size() - 1;
    std::vector<double> packed(2 * n);
    gsl_poly_complex_workspace* w = gsl_poly_complex_workspace_alloc(a.size());
    gsl_error_handler_t* previous = gsl_set_error_handler_off();
    int status = gsl_poly_complex_solve(a.data(), a.size(), w, packed.data());
    gsl_set_error_handler(previous);
    gsl_poly_complex_workspace_free(w);
    if (status != GSL_SUCCESS)
        return aberth_roots(a);
    std::vector<cplx> z(n);
    for (std::size_t i = 0; i < n; ++i)
        z[i] = {packed[2 * i], packed[2 * i + 1]};
    return z;
}

template <class C, class T>
void horner(const std::vector<C>& a, T z, T& p, T& dp) {
    const std::size_t n = a.size() - 1;
    p = a[n];
    dp = 0;
    for (std::size_t k = n; k-- > 0;) {
        dp = dp * z + p;
        p = p * z + a[k];
    }
}

// Newton's method in long double until the step stops shrinking.
template <class C, class T>
T polish(const std::vector<C>& a, T z) {
    long double previous = std::numeric_limits<long double>::infinity();
    for (int i = 0; i < 60; ++i) {
        T p, dp;
        horner(a, z, p, dp);
        if (dp == T(0))
            break;
        T step = p / dp;
        long double size = std::abs(step);
        if (!std::isfinite(size) || size >= previous)
            break;
        z -= step;
        previous = size;
        if (size <= 1e-21L * std::max(1.0L, std::abs(z)))
            break;
    }
    return z;
}

// A number of magnitude at most 1 to the full precision of long double.
long double to_long_double(const GiNaC::numeric& given) {
    // A float as the rational number of its binary digits: numer() and denom() of a float
    // are no integers.
    const GiNaC::numeric x =
        given.is_rational()
            ? given
            : GiNaC::numeric(cln::rational(cln::the<cln::cl_R>(cln::realpart(given.to_cl_N()))));
    if (x.is_zero())
        return 0;
    // 70 binary digits of x whatever its size: a coefficient far below the largest is small,
    // not 0.
    const long shift = 70 - (x.numer().int_length() - x.denom().int_length());
    if (shift > 20000)
        return 0;  // below the range of long double
    const GiNaC::numeric scaled = x * GiNaC::numeric(2).power(shift);
    const GiNaC::numeric whole = GiNaC::iquo(scaled.numer(), scaled.denom());
    std::ostringstream text;
    text << whole;
    return std::ldexp(std::strtold(text.str().c_str(), nullptr), static_cast<int>(-shift));
}

}  // namespace

namespace {

// A double pair from long double parts.
cplx narrowed(lcplx v) {
    return {static_cast<double>(v.real()), static_cast<double>(v.imag())};
}

// |p(z)| against the sum of |a_k z^k|: a root found to rounding solves a polynomial near p.
template <class C>
long double backward_error(const std::vector<C>& a, lcplx z) {
    const std::size_t n = a.size() - 1;
    lcplx p = a[n];
    long double size = std::abs(a[n]);
    const long double r = std::abs(z);
    for (std::size_t k = n; k-- > 0;) {
        p = p * z + a[k];
        size = size * r + std::abs(a[k]);
    }
    return size == 0 ? 0.0L : std::abs(p) / size;
}

[[noreturn]] void fail_digits(std::size_t n) {
    throw CasError("cannot find the roots of this polynomial of degree " + std::to_string(n) +
                   " to 15 significant digits");
}

// Complex coefficients: simultaneous iteration in double, Newton's method in long double, then
// the digits certified in ball arithmetic where the work allows.
std::vector<cplx> complex_polynomial_roots(const std::vector<GiNaC::numeric>& c) {
    const std::size_t n = c.size() - 1;
    GiNaC::numeric largest = 0;
    for (const auto& v : c)
        largest = std::max(largest, GiNaC::abs(v));
    std::vector<cplx> a(n + 1);
    std::vector<lcplx> al(n + 1);
    for (std::size_t k = 0; k <= n; ++k) {
        const GiNaC::numeric scaled = c[k] / largest;
        const GiNaC::numeric x = scaled.real(), y = scaled.imag();
        auto part = [](const GiNaC::numeric& v) { return to_long_double(v); };
        al[k] = {part(x), part(y)};
        a[k] = narrowed(al[k]);
    }
    std::vector<lcplx> polished;
    for (const auto& z : aberth_roots(a))
        polished.push_back(polish<lcplx, lcplx>(al, lcplx(z.real(), z.imag())));
    if (auto certified = certified_roots(c, polished))
        return *certified;
    std::vector<cplx> roots;
    for (const auto& z : polished) {
        if (!(backward_error(al, z) <= 1e-13L))
            fail_digits(n);
        roots.push_back(narrowed(z));
    }
    return roots;
}

}  // namespace

namespace {

// log2 |v| to within a few units, for a v of any size; v is not 0.
double log2_size(const GiNaC::numeric& v) {
    const GiNaC::numeric size = std::max(GiNaC::abs(v.real()), GiNaC::abs(v.imag()));
    if (size.is_rational())
        return size.numer().int_length() - size.denom().int_length();
    const double d = size.to_double();
    if (std::isfinite(d) && d > 0)
        return std::log2(d);
    return GiNaC::log(size).to_double() / std::log(2.0);
}

// Roots far from 1 in size, as those of x**3 - 7**40 near 1.9e11, are found as the roots y of
// p(2**k * y): that polynomial has coefficients of balanced size, where p's own, scaled by
// the largest, leave the leading one below the precision of doubles. The powers of 2 keep it
// exact, and the roots y times 2**k are the roots of p, correctly rounded as before.
int balancing_exponent(const std::vector<GiNaC::numeric>& c) {
    std::size_t low = 0;
    while (low + 1 < c.size() && c[low].is_zero())
        ++low;
    const std::size_t n = c.size() - 1;
    if (low >= n)
        return 0;
    const double k = (log2_size(c[low]) - log2_size(c[n])) / double(n - low);
    // Roots within a factor 16 of 1 in size keep their polynomial as it is.
    if (!(std::abs(k) > 4))
        return 0;
    return static_cast<int>(std::lround(std::clamp(k, -1e6, 1e6)));
}

}  // namespace

namespace {

// The exact count of real roots differs from the one guessed: the roots are found again.
struct Recount {
    long exact;
};

std::vector<cplx> balanced_roots_once(const std::vector<GiNaC::numeric>& coefficients,
                                      long real_root_count, const RealRootCount* count_later);

std::vector<cplx> balanced_roots(const std::vector<GiNaC::numeric>& coefficients,
                                 long real_root_count, const RealRootCount* count_later) {
    try {
        return balanced_roots_once(coefficients, real_root_count, count_later);
    } catch (const Recount& recount) {
        return balanced_roots_once(coefficients, recount.exact, nullptr);
    }
}

std::vector<cplx> scaled_roots(const std::vector<GiNaC::numeric>& coefficients,
                               long real_root_count, const RealRootCount* count_later) {
    const int k = balancing_exponent(coefficients);
    if (k == 0)
        return balanced_roots(coefficients, real_root_count, count_later);
    std::vector<GiNaC::numeric> scaled = coefficients;
    const GiNaC::numeric step = GiNaC::numeric(2).power(k);
    GiNaC::numeric factor = 1;
    for (auto& v : scaled) {
        v *= factor;
        factor *= step;
    }
    // Scaling the variable by a power of 2 keeps the count of real roots.
    std::vector<cplx> roots = balanced_roots(scaled, real_root_count, count_later);
    for (auto& z : roots) {
        z = {std::ldexp(z.real(), k), std::ldexp(z.imag(), k)};
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
            throw CasError("cannot find the roots of this polynomial of degree " +
                           std::to_string(coefficients.size() - 1) +
                           " as floats: they are beyond the range of floats");
    }
    return roots;
}

}  // namespace

std::vector<std::complex<double>> polynomial_roots(const std::vector<GiNaC::numeric>& coefficients,
                                                   long real_root_count) {
    return scaled_roots(coefficients, real_root_count, nullptr);
}

std::vector<std::complex<double>> polynomial_roots(const std::vector<GiNaC::numeric>& coefficients,
                                                   const RealRootCount& count_real_roots) {
    // Counted once at most, however often it is asked for.
    std::optional<long> counted;
    const RealRootCount once = [&] {
        if (!counted)
            counted = count_real_roots();
        return *counted;
    };
    return scaled_roots(coefficients, -1, &once);
}

std::vector<std::complex<double>> balanced_polynomial_roots(
    const std::vector<GiNaC::numeric>& coefficients, long real_root_count) {
    return balanced_roots(coefficients, real_root_count, nullptr);
}

namespace {

// With count_later, real_root_count is taken from it, unless the certified roots prove the
// count that the roots nearest the real axis suggest; Recount when that guess was wrong.
std::vector<cplx> balanced_roots_once(const std::vector<GiNaC::numeric>& coefficients,
                                      long real_root_count, const RealRootCount* count_later) {
    std::vector<GiNaC::numeric> c = coefficients;
    while (c.size() > 1 && c.back().is_zero())
        c.pop_back();
    const std::size_t n = c.size() - 1;
    if (n == 0)
        return {};
    for (const auto& v : c) {
        if (!v.is_real())
            return complex_polynomial_roots(c);
    }
    // Scaled by the largest coefficient, so that huge integers stay within double range.
    GiNaC::numeric largest = 0;
    for (const auto& v : c)
        largest = std::max(largest, GiNaC::abs(v));
    std::vector<double> a(n + 1);
    std::vector<long double> al(n + 1);
    for (std::size_t k = 0; k <= n; ++k) {
        GiNaC::numeric scaled = GiNaC::ex_to<GiNaC::numeric>(GiNaC::ex(c[k] / largest).evalf());
        a[k] = scaled.to_double();
        al[k] = to_long_double(c[k] / largest);
    }
    std::vector<cplx> z = n <= 60 ? companion_roots(a) : aberth_roots(a);

    // The roots nearest the real axis are the real ones.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto offset = [&](std::size_t i) {
        return std::abs(z[i].imag()) / std::max(1.0, std::abs(z[i]));
    };
    std::sort(order.begin(), order.end(), [&](auto i, auto j) { return offset(i) < offset(j); });
    // Certified roots can prove the count only where they are tried.
    const bool certifying = n <= CERTIFIED_DEGREE && n >= 3;
    if (count_later && !certifying)
        real_root_count = (*count_later)();
    const bool deferred = count_later && certifying;
    std::size_t real_count = 0;
    if (real_root_count >= 0) {
        real_count = std::min<std::size_t>(n, static_cast<std::size_t>(real_root_count));
    } else {
        while (real_count < n && offset(order[real_count]) < 1e-10)
            ++real_count;
    }
    // The exact count, when the guessed one was used: taken again from the start if they differ.
    auto check_count = [&] {
        if (!deferred)
            return;
        const long exact = (*count_later)();
        if (std::min<std::size_t>(n, static_cast<std::size_t>(std::max(exact, 0L))) != real_count)
            throw Recount{exact};
    };
    // Roots that long double cannot give to 15 digits are refined in arbitrary precision,
    // within a budget of work that keeps a request short.
    long budget = 400000;
    auto fail_time = [&] {
        // A root refined as real or as complex by a wrong guess may need more work than it.
        check_count();
        throw CasError("cannot find the roots of this polynomial of degree " + std::to_string(n) +
                       " to 15 significant digits in reasonable time");
    };
    std::map<long, std::vector<GiNaC::numeric>> at_digits;
    auto refine = [&](lcplx v, bool real) -> lcplx {
        lcplx p = al[n], dp = 0;
        long double size = std::abs(al[n]);
        const long double r = std::abs(v);
        for (std::size_t k = n; k-- > 0;) {
            dp = dp * v + p;
            p = p * v + al[k];
            size = size * r + std::abs(al[k]);
        }
        long double condition = size / std::max(r * std::abs(dp), 1e-4000L);
        if (!(condition > 100))
            return {v.real(), real ? 0.0L : v.imag()};
        if (!std::isfinite(condition))
            fail_time();
        long digits = 25 + static_cast<long>(std::ceil(std::log10(condition)));
        // Newton steps at this precision: a multiplication grows with about digits**1.6.
        budget -= static_cast<long>(double(n) * 8 * (1 + std::pow(digits / 50.0, 1.6)));
        if (budget < 0)
            fail_time();
        long saved = GiNaC::Digits;
        GiNaC::Digits = digits;
        // The coefficients as floats of this precision, converted once: exact ones with
        // hundreds of digits took CLN a conversion at every multiplication.
        auto& cf = at_digits[digits];
        if (cf.empty()) {
            for (const auto& v : c)
                cf.push_back(GiNaC::ex_to<GiNaC::numeric>(GiNaC::ex(v).evalf()));
        }
        GiNaC::numeric x = GiNaC::numeric(static_cast<double>(v.real()));
        if (!real)
            x += GiNaC::numeric(static_cast<double>(v.imag())) * GiNaC::I;
        for (int i = 0; i < 8; ++i) {
            GiNaC::numeric hp = cf[n], hdp = 0;
            for (std::size_t k = n; k-- > 0;) {
                hdp = hdp * x + hp;
                hp = hp * x + cf[k];
            }
            if (hdp.is_zero())
                break;
            GiNaC::numeric step = hp / hdp;
            x -= step;
            if (GiNaC::abs(step) <= GiNaC::abs(x) * GiNaC::numeric(10).power(-(digits - 8)))
                break;
        }
        // To long double as a sum of two doubles, keeping the digits beyond double precision.
        auto wide = [](const GiNaC::numeric& v) {
            const double high = v.to_double();
            return static_cast<long double>(high) + (v - GiNaC::numeric(high)).to_double();
        };
        const lcplx refined(wide(x.real()), real ? 0.0L : wide(x.imag()));
        GiNaC::Digits = saved;
        return refined;
    };
    std::vector<lcplx> reals;
    for (std::size_t r = 0; r < real_count; ++r) {
        long double x = polish<long double, long double>(al, z[order[r]].real());
        reals.push_back(refine(lcplx(x, 0), true));
    }
    std::vector<lcplx> upper;
    std::vector<lcplx> rest;
    for (std::size_t r = real_count; r < n; ++r) {
        lcplx p = polish<long double, lcplx>(al, lcplx(z[order[r]].real(), z[order[r]].imag()));
        lcplx v = refine(p, false);
        // Rounded as the roots are returned, so that a pair stays exactly conjugate.
        (static_cast<double>(v.imag()) > 0 ? upper : rest).push_back(v);
    }
    // Complex roots of a real polynomial come in conjugate pairs; keep them exactly paired.
    const bool paired = 2 * upper.size() == n - real_count;
    std::vector<lcplx> all = reals;
    if (paired) {
        for (const auto& v : upper) {
            all.push_back(v);
            all.push_back(std::conj(v));
        }
    } else {
        all.insert(all.end(), upper.begin(), upper.end());
        all.insert(all.end(), rest.begin(), rest.end());
    }
    // Digits certified in ball arithmetic; kept only when they agree with the real roots
    // counted exactly. They hold where the test below fails for roots that are right: the
    // double nearest a root of an ill-conditioned polynomial, such as the roots 1 + w/1000
    // of 10**120*(x - 1)**40 + ..., leaves more than rounding in p.
    if (certifying) {
        bool reals_proved = false;
        const auto certified = certified_roots(c, all, &reals_proved);
        std::vector<cplx> real_roots, pairs;
        if (certified) {
            for (const auto& v : *certified) {
                if (v.imag() == 0) {
                    real_roots.push_back(v);
                } else if (v.imag() > 0) {
                    pairs.push_back(v);
                    pairs.push_back(std::conj(v));
                }
            }
        }
        const bool agree =
            certified && real_roots.size() == real_count && real_roots.size() + pairs.size() == n;
        // Proved real roots and proved non-real ones make the count exact: it is the one the
        // roots were found with. Otherwise the exact count decides, and a different one means
        // other roots are taken as real from the start.
        if (!(agree && reals_proved))
            check_count();
        if (agree) {
            real_roots.insert(real_roots.end(), pairs.begin(), pairs.end());
            return real_roots;
        }
    }
    // Each root must solve a polynomial near the given one: the backward error stays at
    // rounding level; ill-conditioned inputs fail here instead of giving wrong digits.
    std::vector<cplx> roots;
    for (const auto& v : all) {
        roots.push_back(narrowed(v));
        if (!(backward_error(al, lcplx(roots.back())) <= 1e-13L))
            fail_digits(n);
    }
    return roots;
}

}  // namespace

namespace {

struct BrentContext {
    const RealFunction* f;
};

double call(double x, void* params) {
    return (*static_cast<BrentContext*>(params)->f)(x);
}

// A root of f in [a, b] where f(a) and f(b) differ in sign.
double brent(const RealFunction& f, double a, double b) {
    BrentContext context{&f};
    gsl_function function{&call, &context};
    gsl_root_fsolver* solver = gsl_root_fsolver_alloc(gsl_root_fsolver_brent);
    gsl_error_handler_t* previous = gsl_set_error_handler_off();
    gsl_root_fsolver_set(solver, &function, a, b);
    double root = 0.5 * (a + b);
    for (int i = 0; i < 200; ++i) {
        if (gsl_root_fsolver_iterate(solver) != GSL_SUCCESS)
            break;
        root = gsl_root_fsolver_root(solver);
        double lo = gsl_root_fsolver_x_lower(solver);
        double hi = gsl_root_fsolver_x_upper(solver);
        if (gsl_root_test_interval(lo, hi, 0, 2 * std::numeric_limits<double>::epsilon()) ==
            GSL_SUCCESS) {
            break;
        }
    }
    gsl_set_error_handler(previous);
    gsl_root_fsolver_free(solver);
    return root;
}

bool opposite(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

}  // namespace

std::vector<double> real_roots(const NumericFunction& function, const NumericFunction& derivative,
                               double lo, double hi) {
    constexpr int SAMPLES = 4000;
    const RealFunction f = [&function](double x) { return function.evaluate_at({&x, 1}); };
    const RealFunction df = [&derivative](double x) { return derivative.evaluate_at({&x, 1}); };
    std::vector<double> xs(SAMPLES + 1);
    for (int i = 0; i <= SAMPLES; ++i) {
        // Exact at both ends and at the middle.
        xs[i] = (lo * (SAMPLES - i) + hi * i) / SAMPLES;
    }
    const std::vector<double> ys = function.evaluate(xs);
    std::vector<double> found;
    auto accept = [&](double r, double scale) {
        double v = f(r);
        if (!std::isfinite(v))
            return;
        if (std::abs(v) > 1e-9 * std::max(1.0, scale))
            return;
        found.push_back(r);
    };
    // Three or more samples in a row that are exactly 0 are an underflow (x**x**(-1/x**8) is
    // below 1e-300 on all of [0.65, 0.69]), not roots: a root is a point.
    auto isolated_zero = [&](int i) {
        int run = 1;
        for (int j = i - 1; j >= 0 && ys[j] == 0 && run < 3; --j)
            ++run;
        for (int j = i + 1; j <= SAMPLES && ys[j] == 0 && run < 3; ++j)
            ++run;
        return run < 3;
    };
    for (int i = 0; i <= SAMPLES; ++i) {
        if (ys[i] == 0) {
            if (isolated_zero(i))
                found.push_back(xs[i]);
            continue;
        }
        if (i < SAMPLES && std::isfinite(ys[i]) && std::isfinite(ys[i + 1]) &&
            opposite(ys[i], ys[i + 1])) {
            double r = brent(f, xs[i], xs[i + 1]);
            // A sign change across a pole has a huge value at the limit point.
            accept(r, std::max(std::abs(ys[i]), std::abs(ys[i + 1])) * 1e-6);
        }
        // Zero without a sign change: a local minimum of |f| where f' changes sign.
        if (i > 0 && i < SAMPLES && std::isfinite(ys[i - 1]) && std::isfinite(ys[i + 1]) &&
            std::isfinite(ys[i]) && !opposite(ys[i - 1], ys[i]) && !opposite(ys[i], ys[i + 1]) &&
            ys[i - 1] != 0 && ys[i + 1] != 0 && std::abs(ys[i]) <= std::abs(ys[i - 1]) &&
            std::abs(ys[i]) <= std::abs(ys[i + 1])) {
            double da = df(xs[i - 1]);
            double db = df(xs[i + 1]);
            if (std::isfinite(da) && std::isfinite(db) && opposite(da, db)) {
                double m = brent(df, xs[i - 1], xs[i + 1]);
                double v = f(m);
                double neighbour = std::min(std::abs(ys[i - 1]), std::abs(ys[i + 1]));
                if (std::isfinite(v) && std::abs(v) <= 1e-10 * neighbour && std::abs(v) <= 1e-12) {
                    found.push_back(m);
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<double> distinct;
    for (double r : found) {
        if (distinct.empty() ||
            std::abs(r - distinct.back()) > 1e-12 * std::max(1.0, std::abs(r))) {
            distinct.push_back(r);
        }
    }
    return distinct;
}

}  // namespace cas::detail
