#include "cas/detail/radicals.h"

#include <cmath>
#include <utility>
#include <vector>

#include "cas/detail/float_range.h"
#include "cas/limits.h"

namespace cas::detail {

namespace {

// Roots of a higher index are kept as they are.
constexpr long MAX_RADICAL_INDEX = 100'000;

// m = outer**q * inner for a positive integer m, with outer as large as trial division by the
// small primes and one perfect-power test of the rest can make it.
std::pair<GiNaC::numeric, GiNaC::numeric> split_root(GiNaC::numeric m, long q) {
    GiNaC::numeric outer = 1;
    GiNaC::numeric inner = 1;
    const double log_m = GiNaC::log(m).to_double();
    for (long p = 2; p < 5000; ++p) {
        bool prime = true;
        for (long d = 2; d * d <= p; ++d) {
            if (p % d == 0) {
                prime = false;
                break;
            }
        }
        if (!prime)
            continue;
        GiNaC::numeric np(p);
        // p**q > m decided by logarithms first: p**q itself may be enormous.
        if (static_cast<double>(q) * std::log(static_cast<double>(p)) > log_m + 1)
            break;
        if (np.power(GiNaC::numeric(q)) > m)
            break;
        // The multiplicity of p, found by dividing by p**(2**j) first: 10**83048 takes some
        // forty divisions instead of 166,000, each of a number of 83,000 digits.
        long count = 0;
        std::vector<GiNaC::numeric> powers{np};
        while (GiNaC::irem(m, powers.back()).is_zero()) {
            m = GiNaC::iquo(m, powers.back());
            count += 1L << (powers.size() - 1);
            powers.push_back(powers.back() * powers.back());
        }
        for (std::size_t j = powers.size(); j-- > 0;) {
            if (GiNaC::irem(m, powers[j]).is_zero()) {
                m = GiNaC::iquo(m, powers[j]);
                count += 1L << j;
            }
        }
        outer *= np.power(GiNaC::numeric(count / q));
        inner *= np.power(GiNaC::numeric(count % q));
    }
    GiNaC::numeric root = m.power(GiNaC::numeric(1, q));
    if (root.is_integer()) {
        outer *= root;
    } else {
        inner *= m;
    }
    return {outer, inner};
}

}  // namespace

GiNaC::ex rational_power(const GiNaC::numeric& n, const GiNaC::numeric& exponent) {
    if (!n.is_rational() || !exponent.is_rational() || exponent.is_integer() || n.is_zero()) {
        // A float power kept unevaluated because it lies beyond the float range is refused
        // here, before GiNaC computes it (CLN would throw from inside GiNaC's constructor).
        check_float_power(n, exponent);
        return GiNaC::pow(GiNaC::ex(n), GiNaC::ex(exponent));
    }
    if (n.is_negative()) {
        // Only square roots of negative numbers are rewritten, as I times the root.
        if (exponent.denom() == 2) {
            GiNaC::ex positive = rational_power(-n, exponent);
            return GiNaC::pow(GiNaC::I, exponent.numer()) * positive;
        }
        return GiNaC::pow(GiNaC::ex(n), GiNaC::ex(exponent));
    }
    // A root of a higher index is left as it is: taking out its whole powers would need
    // numbers of more digits than the layer computes.
    if (exponent.denom() > GiNaC::numeric(MAX_RADICAL_INDEX))
        return GiNaC::pow(GiNaC::ex(n), GiNaC::ex(exponent));
    long q = exponent.denom().to_long();
    GiNaC::numeric p = exponent.numer();
    // Whole powers first: n**(p/q) = n**k * n**(r/q) with 0 < r < q.
    GiNaC::numeric k = GiNaC::iquo(p, GiNaC::numeric(q));
    GiNaC::numeric r = p - k * q;
    if (r.is_negative()) {
        r += q;
        k -= 1;
    }
    // n**(r/q) = (num**r * den**(q - r))**(1/q) / den.
    GiNaC::numeric num = n.numer();
    GiNaC::numeric den = n.denom();
    if (estimated_power_digits(num, r) + estimated_power_digits(den, GiNaC::numeric(q) - r) >
        MAX_POWER_DIGITS)
        return GiNaC::pow(GiNaC::ex(n), GiNaC::ex(exponent));
    GiNaC::numeric radicand = num.power(r) * den.power(q - r);
    auto [outer, inner] = split_root(radicand, q);
    GiNaC::ex root = GiNaC::ex(outer / den);
    if (inner != 1)
        root *= GiNaC::pow(GiNaC::ex(inner), GiNaC::ex(GiNaC::numeric(1, q)));
    return GiNaC::pow(GiNaC::ex(n), GiNaC::ex(k)) * root;
}

GiNaC::ex rational_square_root(const GiNaC::numeric& n) {
    return rational_power(n, GiNaC::numeric(1, 2));
}

GiNaC::ex simplify_radicals(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::numeric>(e.op(0)) &&
        GiNaC::is_a<GiNaC::numeric>(e.op(1))) {
        return rational_power(GiNaC::ex_to<GiNaC::numeric>(e.op(0)),
                              GiNaC::ex_to<GiNaC::numeric>(e.op(1)));
    }
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        GiNaC::ex operator()(const GiNaC::ex& op) override { return simplify_radicals(op); }
    } mapper;
    return e.map(mapper);
}

}  // namespace cas::detail
