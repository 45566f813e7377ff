#include "cas/detail/arb_roots.h"

#include <acb_poly.h>
#include <arb.h>
#include <cln/rational.h>
#include <cln/real.h>
#include <flint/fmpq.h>
#include <flint/fmpq_vec.h>
#include <flint/fmpz.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace cas::detail {

namespace {

using cplx = std::complex<double>;
using lcplx = std::complex<long double>;

// The first working precision in bits; each next one doubles it.
constexpr slong START_PRECISION = 128;
// Work allowed for one polynomial, counted as degree * precision bits per evaluation: some
// tens of milliseconds at most.
constexpr double WORK_BUDGET = 3e7;
// A part of a root whose ball holds 0 and is smaller than this, relative to the root, is 0.
constexpr double NEGLIGIBLE_PART = 1e-25;

class RationalVector {
  public:
    explicit RationalVector(slong n) : n_(n), v_(_fmpq_vec_init(n)) {}
    ~RationalVector() { _fmpq_vec_clear(v_, n_); }
    RationalVector(const RationalVector&) = delete;
    RationalVector& operator=(const RationalVector&) = delete;
    fmpq* operator[](slong i) { return v_ + i; }

  private:
    slong n_;
    fmpq* v_;
};

class BallVector {
  public:
    explicit BallVector(slong n) : n_(n), v_(_acb_vec_init(n)) {}
    ~BallVector() { _acb_vec_clear(v_, n_); }
    BallVector(const BallVector&) = delete;
    BallVector& operator=(const BallVector&) = delete;
    acb_ptr get() { return v_; }

  private:
    slong n_;
    acb_ptr v_;
};

struct Real {
    arb_t v;
    Real() { arb_init(v); }
    ~Real() { arb_clear(v); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
};

struct Integer {
    fmpz_t v;
    Integer() { fmpz_init(v); }
    ~Integer() { fmpz_clear(v); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
};

void set_integer(fmpz_t z, const GiNaC::numeric& n) {
    if (n.int_length() < 63) {
        fmpz_set_si(z, n.to_long());
        return;
    }
    std::ostringstream text;
    text << n;
    fmpz_set_str(z, text.str().c_str(), 10);
}

// A real rational or float, the float at its exact binary value.
void set_rational(fmpq_t q, const GiNaC::numeric& x) {
    const GiNaC::numeric r =
        x.is_rational() ? x : GiNaC::numeric(cln::rational(cln::the<cln::cl_R>(x.to_cl_N())));
    set_integer(fmpq_numref(q), r.numer());
    set_integer(fmpq_denref(q), r.denom());
}

std::string text15(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
    return buffer;
}

// The double nearest the ball's midpoint that prints as the correctly rounded 15 significant
// digits of every number in the ball; nothing when the ball straddles a rounding boundary or
// lies outside the range printed from doubles.
std::optional<double> printed_double(const arb_t x, slong prec) {
    const double mid = arf_get_d(arb_midref(x), ARF_RND_NEAR);
    if (!std::isfinite(mid) || std::abs(mid) < 1e-300 || std::abs(mid) > 1e300)
        return std::nullopt;
    long e = static_cast<long>(std::floor(std::log10(std::abs(mid))));
    Integer low, high, n;
    fmpz_set_ui(low.v, 10);
    fmpz_pow_ui(low.v, low.v, 14);
    fmpz_mul_ui(high.v, low.v, 10);
    Real scaled, scale, half;
    arb_set_d(half.v, 0.5);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // x * 10**(14 - e) has 15 digits before the point.
        const long shift = 14 - e;
        arb_ui_pow_ui(scale.v, 10, static_cast<ulong>(std::labs(shift)), prec);
        if (shift >= 0) {
            arb_mul(scaled.v, x, scale.v, prec);
        } else {
            arb_div(scaled.v, x, scale.v, prec);
        }
        arf_get_fmpz(n.v, arb_midref(scaled.v), ARF_RND_NEAR);
        if (fmpz_cmpabs(n.v, low.v) < 0) {
            --e;
            continue;
        }
        if (fmpz_cmpabs(n.v, high.v) >= 0) {
            ++e;
            continue;
        }
        arb_sub_fmpz(scaled.v, scaled.v, n.v, prec);
        arb_neg(scale.v, half.v);
        if (!arb_lt(scaled.v, half.v) || !arb_gt(scaled.v, scale.v))
            return std::nullopt;
        char* digits = fmpz_get_str(nullptr, 10, n.v);
        const std::string decimal = std::string(digits) + "e" + std::to_string(-shift);
        flint_free(digits);
        const double nearest = std::strtod(decimal.c_str(), nullptr);
        const std::string wanted = text15(nearest);
        // The double nearest the root may sit just across the boundary from it.
        double d = mid;
        for (int step = 0; step < 4 && text15(d) != wanted; ++step)
            d = std::nextafter(d, nearest);
        return text15(d) == wanted ? d : nearest;
    }
    return std::nullopt;
}

double magnitude(const arb_t x) {
    return std::abs(arf_get_d(arb_midref(x), ARF_RND_NEAR)) + mag_get_d(arb_radref(x));
}

// The printed parts of the root in this box, taken to hold exactly one root; nothing when some
// part is not fixed yet.
std::optional<cplx> printed_root(const acb_t box, bool real_polynomial, slong prec) {
    const arb_struct* re = acb_realref(box);
    const arb_struct* im = acb_imagref(box);
    const double size = std::max(magnitude(re), magnitude(im));
    auto part = [&](const arb_struct* x, bool real_if_zero) -> std::optional<double> {
        if (!arb_contains_zero(x))
            return printed_double(x, prec);
        // The one root in a box that meets the real axis is its own conjugate when the
        // coefficients are real.
        if (real_if_zero || mag_get_d(arb_radref(x)) <= NEGLIGIBLE_PART * size)
            return 0.0;
        return std::nullopt;
    };
    const auto y = part(im, real_polynomial);
    const auto x = part(re, false);
    if (!x || !y)
        return std::nullopt;
    return cplx(*x, *y);
}

// The polynomial as balls at the working precisions, made when first needed.
class Polynomials {
  public:
    Polynomials(RationalVector& re, RationalVector& im, slong n) : re_(re), im_(im), n_(n) {
        for (auto& p : at_)
            acb_poly_init(p);
    }
    ~Polynomials() {
        for (auto& p : at_)
            acb_poly_clear(p);
    }
    Polynomials(const Polynomials&) = delete;
    Polynomials& operator=(const Polynomials&) = delete;

    static constexpr int LEVELS = 6;
    static slong precision(int level) { return START_PRECISION << level; }

    const acb_poly_struct* at(int level) {
        acb_poly_struct* p = at_[level];
        if (p->length == 0) {
            const slong prec = precision(level);
            acb_poly_fit_length(p, n_ + 1);
            for (slong k = 0; k <= n_; ++k) {
                arb_set_fmpq(acb_realref(p->coeffs + k), re_[k], prec);
                arb_set_fmpq(acb_imagref(p->coeffs + k), im_[k], prec);
            }
            _acb_poly_set_length(p, n_ + 1);
            _acb_poly_normalise(p);
        }
        return p;
    }

  private:
    RationalVector& re_;
    RationalVector& im_;
    slong n_;
    acb_poly_t at_[LEVELS];
};

struct Complex {
    acb_t v;
    Complex() { acb_init(v); }
    ~Complex() { acb_clear(v); }
    Complex(const Complex&) = delete;
    Complex& operator=(const Complex&) = delete;
};

struct Magnitude {
    mag_t v;
    Magnitude() { mag_init(v); }
    ~Magnitude() { mag_clear(v); }
    Magnitude(const Magnitude&) = delete;
    Magnitude& operator=(const Magnitude&) = delete;
};

void set_long_double(arb_t x, long double v) {
    const double high = static_cast<double>(v);
    const double low = static_cast<double>(v - high);
    arb_t part;
    arb_init(part);
    arb_set_d(x, high);
    arb_set_d(part, low);
    arb_add(x, x, part, 2 * START_PRECISION);
    arb_clear(part);
}

// A box around z that holds a root: some root lies within n |p(z)| / |p'(z)| of z.
bool enclose(acb_t box, const acb_t z, acb_t pz, acb_t dpz, const acb_poly_struct* p, slong n,
             slong prec) {
    acb_poly_evaluate2(pz, dpz, p, z, prec);
    Magnitude value, slope;
    acb_get_mag(value.v, pz);
    acb_get_mag_lower(slope.v, dpz);
    if (mag_is_zero(slope.v) || !mag_is_finite(value.v))
        return false;
    mag_div(value.v, value.v, slope.v);
    mag_mul_ui(value.v, value.v, static_cast<ulong>(n));
    acb_set(box, z);
    acb_add_error_mag(box, value.v);
    return true;
}

// The 15 digits of every number in [m - r, m + r], by the correctly rounded printing of long
// double: rounding is monotone, so the ends agreeing fixes all between. The double returned is
// the one nearest m that prints so.
std::optional<double> printed_fast(long double m, long double r) {
    const double mid = static_cast<double>(m);
    if (!std::isfinite(mid) || std::abs(mid) < 1e-300 || std::abs(mid) > 1e300)
        return std::nullopt;
    // Mostly m and its double are far from a rounding boundary, as seen in long double with
    // a wide margin for the rounding of the scaling itself.
    const long double size = std::abs(m);
    const long double scale = std::pow(10.0L, 14 - static_cast<int>(std::floor(std::log10(size))));
    const long double t = size * scale;
    const long double td = std::abs(static_cast<long double>(mid)) * scale;
    constexpr long double MARGIN = 0.01L;
    if (t >= 1e14L && t < 1e15L && std::abs(t - std::floor(t) - 0.5L) > r * scale + MARGIN &&
        std::abs(td - std::floor(td) - 0.5L) > MARGIN &&
        std::floor(t + 0.5L) == std::floor(td + 0.5L)) {
        return mid;
    }
    const long double lo = std::nextafter(m - r, -HUGE_VALL);
    const long double hi = std::nextafter(m + r, HUGE_VALL);
    char low_text[64], high_text[64];
    std::snprintf(low_text, sizeof low_text, "%.14Le", lo);
    std::snprintf(high_text, sizeof high_text, "%.14Le", hi);
    if (std::strcmp(low_text, high_text) != 0)
        return std::nullopt;
    const double nearest = std::strtod(low_text, nullptr);
    const std::string wanted = text15(nearest);
    double d = mid;
    for (int step = 0; step < 4 && text15(d) != wanted; ++step)
        d = std::nextafter(d, nearest);
    return text15(d) == wanted ? d : nearest;
}

// A root near z from long double arithmetic. Horner's rule errs by at most (4n + 4) u times
// sum |a_k| |z|^k (u the unit roundoff, the coefficients rounded too), and likewise for p'.
// With b = |p(z) / p'(z)| and K a bound of |p''| / |p'(z)| on the disk of radius 2b,
// Kantorovich's theorem puts a root within 2b of z when b K <= 1/2. The parts of that root
// printed, and the box around it; nothing when the digits are not fixed.
std::optional<cplx> enclose_fast(acb_t box, const std::vector<lcplx>& a, lcplx z,
                                 bool real_polynomial) {
    const std::size_t n = a.size() - 1;
    const long double r = std::abs(z);
    lcplx p = a[n], dp = 0;
    long double size = std::abs(a[n]), dsize = 0;
    for (std::size_t k = n; k-- > 0;) {
        dp = dp * z + p;
        dsize = dsize * r + size;
        p = p * z + a[k];
        size = size * r + std::abs(a[k]);
    }
    const long double u = static_cast<long double>(4 * n + 4) * LDBL_EPSILON;
    const long double slope = std::abs(dp) - u * dsize;
    if (!(slope > 0) || !std::isfinite(size))
        return std::nullopt;
    const long double b = (std::abs(p) + u * size) / slope;
    // sum k (k - 1) |a_k| rho^(k - 2), the largest |p''| on the disk.
    const long double rho = r + 2 * b;
    long double s0 = std::abs(a[n]), s1 = 0, s2 = 0;
    for (std::size_t k = n; k-- > 0;) {
        s2 = s2 * rho + s1;
        s1 = s1 * rho + s0;
        s0 = s0 * rho + std::abs(a[k]);
    }
    const long double curvature = 2 * s2 * (1 + u) / slope;
    if (!(b * curvature <= 0.4L) || !std::isfinite(curvature))
        return std::nullopt;
    const long double radius = 2 * b * (1 + 1e-9L);
    auto part = [&](long double m, bool real_if_zero) -> std::optional<double> {
        if (std::abs(m) > radius)
            return printed_fast(m, radius);
        if (real_if_zero || radius <= NEGLIGIBLE_PART * r)
            return 0.0;
        return std::nullopt;
    };
    const auto y = part(z.imag(), real_polynomial);
    const auto x = part(z.real(), false);
    if (!x || !y)
        return std::nullopt;
    Magnitude bound;
    mag_set_d(bound.v, static_cast<double>(radius) * (1 + 1e-12));
    acb_zero(box);
    set_long_double(acb_realref(box), z.real());
    set_long_double(acb_imagref(box), z.imag());
    acb_add_error_mag(box, bound.v);
    return cplx(*x, *y);
}

// No two boxes overlap, so that each holds exactly one of the n roots.
bool separated(acb_srcptr boxes, slong n) {
    std::vector<std::pair<double, slong>> by_left(static_cast<std::size_t>(n));
    std::vector<double> right(static_cast<std::size_t>(n));
    for (slong i = 0; i < n; ++i) {
        const arb_struct* re = acb_realref(boxes + i);
        const double mid = arf_get_d(arb_midref(re), ARF_RND_NEAR);
        const double rad = mag_get_d(arb_radref(re));
        // Widened, so that double rounding never hides an overlap from the sweep.
        const double slack = 1e-12 * (std::abs(mid) + rad) + 1e-300;
        by_left[static_cast<std::size_t>(i)] = {mid - rad - slack, i};
        right[static_cast<std::size_t>(i)] = mid + rad + slack;
    }
    std::sort(by_left.begin(), by_left.end());
    for (std::size_t a = 0; a < by_left.size(); ++a) {
        const slong i = by_left[a].second;
        for (std::size_t b = a + 1;
             b < by_left.size() && by_left[b].first <= right[static_cast<std::size_t>(i)]; ++b) {
            if (acb_overlaps(boxes + i, boxes + by_left[b].second))
                return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::vector<cplx>> certified_roots(const std::vector<GiNaC::numeric>& coefficients,
                                                 const std::vector<lcplx>& guesses,
                                                 bool* reals_proved) {
    if (reals_proved)
        *reals_proved = false;
    std::vector<GiNaC::numeric> c = coefficients;
    while (c.size() > 1 && c.back().is_zero())
        c.pop_back();
    std::vector<lcplx> start = guesses;
    std::vector<cplx> found;
    // A root at 0 is exact; the rest are the roots of the quotient.
    if (c.size() > 1 && c.front().is_zero()) {
        c.erase(c.begin());
        found.emplace_back(0.0, 0.0);
        if (!start.empty()) {
            std::size_t nearest = 0;
            for (std::size_t i = 1; i < start.size(); ++i) {
                if (std::abs(start[i]) < std::abs(start[nearest]))
                    nearest = i;
            }
            start.erase(start.begin() + static_cast<long>(nearest));
        }
    }
    const slong n = static_cast<slong>(c.size()) - 1;
    if (n <= 0)
        return found;
    // One evaluation per root at the first precision must fit the budget.
    if (static_cast<slong>(start.size()) != n ||
        double(n) * double(n) * double(START_PRECISION) > WORK_BUDGET) {
        return std::nullopt;
    }
    bool real_polynomial = true;
    RationalVector re(n + 1), im(n + 1);
    for (slong k = 0; k <= n; ++k) {
        set_rational(re[k], c[k].real());
        set_rational(im[k], c[k].imag());
        if (!c[k].imag().is_zero())
            real_polynomial = false;
    }
    Polynomials polynomial(re, im, n);
    std::vector<lcplx> fast(static_cast<std::size_t>(n + 1));
    for (slong k = 0; k <= n; ++k) {
        const acb_struct* a = polynomial.at(0)->coeffs + k;
        auto value = [](const arb_struct* x) {
            Real low;
            const double high = arf_get_d(arb_midref(x), ARF_RND_NEAR);
            arb_set_d(low.v, high);
            arb_sub(low.v, x, low.v, START_PRECISION);
            return static_cast<long double>(high) +
                   static_cast<long double>(arf_get_d(arb_midref(low.v), ARF_RND_NEAR));
        };
        fast[static_cast<std::size_t>(k)] = {value(acb_realref(a)), value(acb_imagref(a))};
    }
    BallVector boxes(n);
    Complex z, pz, dpz, step;
    double work = 0;
    for (slong i = 0; i < n; ++i) {
        set_long_double(acb_realref(z.v), start[static_cast<std::size_t>(i)].real());
        set_long_double(acb_imagref(z.v), start[static_cast<std::size_t>(i)].imag());
        std::optional<cplx> printed;
        printed = enclose_fast(boxes.get() + i, fast, start[static_cast<std::size_t>(i)],
                               real_polynomial);
        for (int level = 0; level < Polynomials::LEVELS && !printed; ++level) {
            const slong prec = Polynomials::precision(level);
            const acb_poly_struct* p = polynomial.at(level);
            // Newton steps from the midpoint until the box fixes the digits or the precision
            // limits the box.
            for (int newton = 0; newton < 3 && !printed; ++newton) {
                work += double(n) * double(prec);
                if (work > WORK_BUDGET)
                    return std::nullopt;
                if (!enclose(boxes.get() + i, z.v, pz.v, dpz.v, p, n, prec))
                    break;
                printed = printed_root(boxes.get() + i, real_polynomial, prec);
                if (printed)
                    break;
                acb_div(step.v, pz.v, dpz.v, prec);
                acb_sub(z.v, z.v, step.v, prec);
                acb_get_mid(z.v, z.v);
            }
        }
        if (!printed)
            return std::nullopt;
        found.push_back(*printed);
    }
    if (!separated(boxes.get(), n))
        return std::nullopt;
    if (reals_proved && real_polynomial) {
        // A root given as non-real has a box clear of the real axis; one given as real is real
        // for sure when its box is its own mirror image, as the boxes around real guesses are.
        bool symmetric = true;
        const std::size_t first = found.size() - static_cast<std::size_t>(n);
        for (slong i = 0; i < n && symmetric; ++i) {
            if (found[first + static_cast<std::size_t>(i)].imag() == 0)
                symmetric = arf_is_zero(arb_midref(acb_imagref(boxes.get() + i)));
        }
        *reals_proved = symmetric;
    }
    return found;
}

std::optional<double> printed_double_within(long double m, long double r) {
    return printed_fast(m, r);
}

}  // namespace cas::detail
