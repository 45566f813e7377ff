// Equations with symbolic coefficients: binomials a*x**n + b of any degree, whose roots are one
// n-th root times the n-th roots of unity, and the test that keeps a root unless its denominator
// certainly vanishes there.
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/flint_bridge.h"
#include "cas/detail/float_range.h"
#include "cas/detail/quotient.h"
#include "cas/detail/radicals.h"
#include "cas/detail/solve_strategies.h"
#include "cas/detail/stored_parts.h"
#include "cas/printer.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

namespace {

// cos(pi*k/5) and sin(pi*k/5) for k = 1, 2 in radicals; the other multiples of pi/5 and pi/10
// follow from them by symmetry. GiNaC itself knows the multiples of pi/12.
struct FifthAngle {
    ex cos_value, sin_value;
};

FifthAngle fifth_angle(int k) {
    const ex root5 = GiNaC::sqrt(ex(5));
    if (k == 1)
        return {(1 + root5) / 4, GiNaC::sqrt(10 - 2 * root5) / 4};
    return {(root5 - 1) / 4, GiNaC::sqrt(10 + 2 * root5) / 4};
}

// cos(theta) + sin(theta)*I for theta = 2*pi*j/n, exactly: radicals where they are known,
// else the cosine and sine of the angle themselves.
ex unit_root(long j, long n) {
    const numeric turn(2 * j, n);  // theta/pi in [0, 2)
    // The first-quadrant angle q*pi and the signs that carry it to theta.
    numeric q = turn;
    int cos_sign = 1, sin_sign = 1;
    if (q > 1) {
        q = 2 - q;
        sin_sign = -1;
    }
    if (q > numeric(1, 2)) {
        q = 1 - q;
        cos_sign = -1;
    }
    ex c, s;
    if (q.denom() == 5 || q.denom() == 10) {
        // q = k/10 for k in 1..4 (k = 5 is a quarter turn and has denominator 2).
        const long tenths = (q * 10).to_long();
        if (tenths % 2 == 0) {
            const FifthAngle a = fifth_angle(static_cast<int>(tenths / 2));
            c = a.cos_value;
            s = a.sin_value;
        } else {
            // pi*k/10 = pi/2 - pi*(5 - k)/10, and 5 - k is even.
            const FifthAngle a = fifth_angle(static_cast<int>((5 - tenths) / 2));
            c = a.sin_value;
            s = a.cos_value;
        }
    } else {
        c = GiNaC::cos(q * GiNaC::Pi);
        s = GiNaC::sin(q * GiNaC::Pi);
    }
    return (cos_sign * c + sin_sign * s * GiNaC::I).expand();
}

struct UnitRoot {
    long j;
    double re, im;
};

// j = 0..n-1 in the order solve lists numbers: the real ones ascending, then the complex ones by
// real part, then imaginary part.
// With the shift 1 they are the roots of -1, exp(pi*I*(2*j + 1)/n), instead.
std::vector<long> unit_root_order(long n, long shift = 0) {
    std::vector<UnitRoot> roots;
    const double pi = std::acos(-1.0);
    for (long j = 0; j < n; ++j) {
        const long twice = 2 * j + shift;  // the angle in units of pi/n
        double re = 0, im = 0;
        if (twice == n) {
            re = -1;
        } else if (twice == 0) {
            re = 1;
        } else {
            re = std::cos(pi * double(twice) / double(n));
            im = std::sin(pi * double(twice) / double(n));
        }
        roots.push_back({j, re, im});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const UnitRoot& a, const UnitRoot& b) {
        const bool real_a = a.im == 0, real_b = b.im == 0;
        if (real_a != real_b)
            return real_a;
        // Equal real parts (j and n - j) are computed alike only up to rounding.
        if (std::abs(a.re - b.re) > 1e-12)
            return a.re < b.re;
        return a.im < b.im;
    });
    std::vector<long> order;
    for (const auto& r : roots)
        order.push_back(r.j);
    return order;
}

// Sums of the radicand with more terms are not searched for the powers they hold.
constexpr std::size_t MAX_FACTORED_RADICAND_TERMS = 64;

// The symbols of e by name, for FLINT's order of variables: the signs of the squarefree parts
// follow it, and GiNaC's own order of symbols may change from run to run.
std::vector<GiNaC::symbol> symbols_by_name(const ex& e) {
    std::vector<GiNaC::symbol> found;
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it))
            found.push_back(GiNaC::ex_to<GiNaC::symbol>(*it));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.get_name() < b.get_name(); });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const auto& a, const auto& b) { return a.is_equal(b); }),
                found.end());
    return found;
}

// The radicand as number*inside*outside**n, the powers of its symbolic factors taken out.
struct PowersOut {
    numeric number = 1;
    ex inside = 1, outside = 1;
    bool taken = false;
};

PowersOut powers_out(const ex& radicand, long n) {
    PowersOut out;
    // factored: f is a factor of a sum factored already, which is not factored again.
    std::function<void(const ex&, const numeric&, bool)> take = [&](const ex& f, const numeric& e,
                                                                    bool factored) {
        if (GiNaC::is_a<numeric>(f)) {
            out.number *= GiNaC::ex_to<numeric>(f).power(e);
            return;
        }
        if (GiNaC::is_a<GiNaC::mul>(f)) {
            for (const ex& g : StoredParts::operands(f))
                take(g, e, factored);
            return;
        }
        if (GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<numeric>(f.op(1)) &&
            f.op(1).info(GiNaC::info_flags::integer)) {
            take(f.op(0), e * GiNaC::ex_to<numeric>(f.op(1)), factored);
            return;
        }
        if (!factored && GiNaC::is_a<GiNaC::add>(f) && f.nops() <= MAX_FACTORED_RADICAND_TERMS) {
            // Only the powers are wanted: the squarefree parts, not the factors.
            const auto parts = squarefree_over_rationals(f, symbols_by_name(f));
            if (parts && (parts->factors.size() > 1 ||
                          (parts->factors.size() == 1 && parts->factors[0].multiplicity > 1))) {
                take(ex(parts->content), e, true);
                for (const auto& part : parts->factors)
                    take(GiNaC::pow(part.polynomial, part.multiplicity), e, true);
                return;
            }
        }
        // f**e = f**(n*q + r) with |r| < n and r of the sign of e: f**q comes out. 1/k**(1/3)
        // stays as it is, not (k**2)**(1/3)/k.
        const numeric q = GiNaC::iquo(e, numeric(n));
        const numeric r = e - q * n;
        if (!q.is_zero()) {
            out.outside *= GiNaC::pow(f, q);
            out.taken = true;
        }
        out.inside *= GiNaC::pow(f, r);
    };
    take(radicand, 1, false);
    return out;
}

// number**(1/n), with the powers of a rational number taken out: 16**(1/3) is 2*2**(1/3).
ex number_root(const numeric& number, long n) {
    if (number.is_rational())
        return rational_power(number, numeric(1, n));
    return GiNaC::pow(number, numeric(1, n));
}

// The n-th root of the radicand parted as out, with -1 taken out for an odd n.
ex root_of(PowersOut out, long n) {
    if (n % 2 == 1 && out.number.is_real() && out.number.is_negative()) {
        out.number = -out.number;
        out.outside = -out.outside;
    }
    if (out.inside.is_equal(ex(1)))
        return out.outside * number_root(out.number, n);
    return out.outside * GiNaC::pow(out.number * out.inside, numeric(1, n));
}

}  // namespace

std::optional<ex> root_with_powers_out(const ex& radicand, long n) {
    const PowersOut out = powers_out(radicand, n);
    if (!out.taken)
        return std::nullopt;
    return root_of(out, n);
}

namespace {

// One n-th root R of the radicand of a binomial: any root of R**n = radicand gives the roots
// R*w for the n-th roots of unity w, so -y for -y**5, where the principal root (-y**5)**(1/5)
// is another of them and reads worse. For an even n, a negative number with nothing else left
// under the root is the root exp(pi*I/n) of -1 times the root of its size, and the roots are
// listed as those of -1 (shift 1). Nothing when no power of a symbolic factor comes out, so
// that the radicand's own form is kept.
struct TakenOutRoot {
    ex root;
    long shift = 0;
};

std::optional<TakenOutRoot> root_taken_out(const ex& radicand, long n) {
    const PowersOut out = powers_out(radicand, n);
    if (!out.taken)
        return std::nullopt;
    if (n % 2 == 0 && out.number.is_real() && out.number.is_negative() &&
        out.inside.is_equal(ex(1)))
        return TakenOutRoot{out.outside * number_root(-out.number, n), 1};
    return TakenOutRoot{root_of(out, n), 0};
}

}  // namespace

std::optional<Solutions> symbolic_binomial_roots(const std::vector<ex>& coefficients) {
    const long n = static_cast<long>(coefficients.size()) - 1;
    if (n < 3)
        return std::nullopt;
    const ex& leading = coefficients.front();
    const ex& constant = coefficients.back();
    if (leading.expand().is_zero() || constant.expand().is_zero())
        return std::nullopt;
    for (long k = 1; k < n; ++k) {
        if (!coefficients[k].expand().is_zero())
            return std::nullopt;
    }
    const ex radicand = cancelled_quotient(-constant, leading);
    Solutions roots;
    ex root = GiNaC::pow(radicand, numeric(1, n));
    if (const auto taken = root_taken_out(radicand, n)) {
        if (taken->shift == 1) {
            // The roots exp(pi*I*(2*j + 1)/n) of -1 times the root.
            for (long j : unit_root_order(n, 1))
                roots.push_back(unit_root(2 * j + 1, 2 * n) * taken->root);
            return roots;
        }
        root = taken->root;
    }
    for (long j : unit_root_order(n)) {
        if (j == 0) {
            roots.push_back(root);
        } else if (2 * j == n) {
            roots.push_back(-root);
        } else {
            roots.push_back(unit_root(j, n) * root);
        }
    }
    return roots;
}

namespace {

// f is left as it is by expand(), and is no sum: a factor of a product that expand() keeps.
bool kept_by_expand(const ex& f) {
    return !GiNaC::is_a<GiNaC::add>(f) && f.expand().is_equal(f);
}

// A product that expand() leaves alone: none of its factors is a sum or a whole power of one.
bool multiplied_out(const ex& product) {
    if (!GiNaC::is_a<GiNaC::mul>(product))
        return !GiNaC::is_a<GiNaC::add>(product);
    bool plain = true;
    StoredParts::each_factor(
        GiNaC::ex_to<GiNaC::mul>(product), [&](const ex& base, const ex& exponent) {
            if (GiNaC::is_a<GiNaC::add>(base) && exponent.info(GiNaC::info_flags::integer))
                plain = false;
        });
    return plain;
}

}  // namespace

ex expanded_through(const ex& r, const ex& a, const ex& b) {
    // u*R for one sum u, times the factors R of a binomial's n-th root: multiplied out term by
    // term, as expand() does, when R and the terms of u are expanded already. expand() itself
    // would take R's factors out and put them together again several times over, and work out
    // each power of a number in them anew each time: (8**(989/990)*(-c)**(1/990)/8)*(cos(t) +
    // I*sin(t)) for each of 990 roots.
    const auto general = [&] { return ((r - b) / a).expand(); };
    if (!GiNaC::is_a<GiNaC::mul>(r) || !GiNaC::is_a<numeric>(a) || a.is_zero() ||
        !GiNaC::is_a<numeric>(b))
        return general();
    std::optional<ex> sum;
    GiNaC::exvector rest;
    for (const ex& f : StoredParts::operands(r)) {
        if (GiNaC::is_a<GiNaC::add>(f)) {
            if (sum)
                return general();
            sum = f;
        } else if (GiNaC::is_a<numeric>(f) || kept_by_expand(f)) {
            rest.push_back(f);
        } else {
            return general();
        }
    }
    if (!sum)
        return general();
    // Each term as its number and the product of the rest, put together from the stored
    // factors; GiNaC keeps a sum of such products as those pairs.
    GiNaC::epvector terms;
    for (const ex& t : StoredParts::operands(*sum)) {
        if (!GiNaC::is_a<numeric>(t) && !kept_by_expand(t))
            return general();
        GiNaC::exvector factors = rest;
        factors.push_back(t);
        const auto product = StoredParts::product_of(factors);
        if (!product || !multiplied_out(product->rest))
            return general();
        terms.emplace_back(product->rest, product->number);
    }
    return ex(GiNaC::add(terms, -b)) / a;
}

namespace {

// top*bottom**(-1) read off a product with one sum to the power -1, as the quotients of
// quotient_keeping_towers are, without bringing it over one denominator again: GiNaC took
// 1.4 s over the floats 1e-400 and 3e+400 of a fuzz input for that.
std::optional<std::pair<ex, ex>> plain_quotient(const ex& quotient) {
    const auto reciprocal_sum = [](const ex& f) {
        return GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<GiNaC::add>(f.op(0)) &&
               f.op(1).is_equal(ex(-1));
    };
    if (reciprocal_sum(quotient))
        return std::pair{ex(1), quotient.op(0)};
    if (!GiNaC::is_a<GiNaC::mul>(quotient))
        return std::nullopt;
    std::optional<ex> bottom;
    GiNaC::exvector top;
    for (const ex& f : StoredParts::operands(quotient)) {
        if (reciprocal_sum(f) && !bottom) {
            bottom = f.op(0);
        } else if (GiNaC::is_a<GiNaC::power>(f) && f.op(1).info(GiNaC::info_flags::negative)) {
            return std::nullopt;  // another divisor: the general way
        } else {
            top.push_back(f);
        }
    }
    if (!bottom)
        return std::nullopt;
    return std::pair{ex(GiNaC::mul(top)), *bottom};
}

}  // namespace

ex with_plain_sign(const ex& quotient) {
    const auto plain = plain_quotient(quotient);
    const ex parts = plain ? ex(GiNaC::lst{plain->first, plain->second})
                           : cas::numer_denom_keeping_towers(quotient);
    const ex &top = parts.op(0), &bottom = parts.op(1);
    if (!GiNaC::is_a<GiNaC::add>(bottom) || print(quotient).front() != '-')
        return quotient;
    // The order GiNaC keeps the terms in varies, so the printed forms decide.
    const ex turned = (-top).expand() / (-bottom).expand();
    return print(turned).front() == '-' ? quotient : turned;
}

bool is_pole(const ex& denominator, const GiNaC::symbol& s, const ex& value) {
    // A denominator c*s**k vanishes only at s = 0, and a root with symbols is 0 only as the
    // number 0 itself: the roots of a polynomial with a zero constant term include 0 as it is.
    // normal() of a root put back into s took GiNaC seconds where the root has no value at the
    // sample points, as with pi**exp(31) in it.
    if (has_symbol(value) && power_of_symbol_times_rest(denominator, s))
        return value.is_zero();
    // A power is zero where its base is: with symbols in the value, t**990 is not raised to
    // its power at each root t = u*r.
    if (GiNaC::is_a<GiNaC::power>(denominator) &&
        denominator.op(1).info(GiNaC::info_flags::posint) && has_symbol(value))
        return is_pole(denominator.op(0), s, value);
    try {
        const ex v = substitute(denominator, s, value);
        if (has_symbol(v))
            return identically_zero(v);
    } catch (const std::exception&) {
        // Undefined rather than zero there; the domain check reports it.
        return false;
    }
    return vanishes_at(denominator, s, value);
}

}  // namespace cas::detail
