#include "cas/detail/flint_bridge.h"

#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_mpoly_factor.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_factor.h>

#include <cln/integer.h>
#include <cln/integer_io.h>
#include <cln/malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "cas/detail/child_process.h"
#include "cas/error.h"
#include "cas/limits.h"

namespace cas::detail {

namespace {

// A term as a rational coefficient and one exponent per variable.
struct Term {
    GiNaC::numeric coefficient = 1;
    std::vector<ulong> exponents;
};

long variable_index(const GiNaC::ex& e, const std::vector<GiNaC::symbol>& variables) {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (e.is_equal(variables[i]))
            return static_cast<long>(i);
    }
    return -1;
}

bool add_factor(const GiNaC::ex& f, const std::vector<GiNaC::symbol>& variables, Term& term) {
    if (GiNaC::is_a<GiNaC::numeric>(f)) {
        const auto& n = GiNaC::ex_to<GiNaC::numeric>(f);
        if (!n.is_rational())
            return false;
        term.coefficient *= n;
        return true;
    }
    GiNaC::ex base = f;
    long exponent = 1;
    if (GiNaC::is_a<GiNaC::power>(f)) {
        const GiNaC::ex& k = f.op(1);
        if (!k.info(GiNaC::info_flags::posint))
            return false;
        base = f.op(0);
        exponent = GiNaC::ex_to<GiNaC::numeric>(k).to_long();
    }
    long index = variable_index(base, variables);
    if (index < 0)
        return false;
    term.exponents[index] += static_cast<ulong>(exponent);
    return true;
}

bool split_term(const GiNaC::ex& t, const std::vector<GiNaC::symbol>& variables, Term& term) {
    term.coefficient = 1;
    term.exponents.assign(variables.size(), 0);
    if (GiNaC::is_a<GiNaC::mul>(t)) {
        for (const auto& f : t) {
            if (!add_factor(f, variables, term))
                return false;
        }
        return true;
    }
    return add_factor(t, variables, term);
}

std::optional<std::vector<Term>> split_terms(const GiNaC::ex& p,
                                             const std::vector<GiNaC::symbol>& variables) {
    std::vector<Term> terms;
    auto take = [&](const GiNaC::ex& t) {
        Term term;
        if (!split_term(t, variables, term))
            return false;
        terms.push_back(std::move(term));
        return true;
    };
    if (GiNaC::is_a<GiNaC::add>(p)) {
        for (const auto& t : p) {
            if (!take(t))
                return std::nullopt;
        }
    } else if (!take(p)) {
        return std::nullopt;
    }
    return terms;
}

GiNaC::numeric common_denominator(const std::vector<Term>& terms) {
    GiNaC::numeric d = 1;
    for (const auto& t : terms)
        d = GiNaC::lcm(d, t.coefficient.denom());
    return d;
}

// Large integers pass between CLN and FLINT as hexadecimal text, which both convert in linear
// time; decimal conversion of the 55,790 digits of 6e55789 made exact took seconds.
void set_fmpz(fmpz_t out, const GiNaC::numeric& n) {
    if (n.is_integer() && GiNaC::abs(n) < GiNaC::numeric(1L << 62)) {
        fmpz_set_si(out, n.to_long());
        return;
    }
    char* text = cln::print_integer_to_string(16, cln::the<cln::cl_I>(n.to_cl_N()));
    fmpz_set_str(out, text, 16);
    cln::free_hook(text);
}

GiNaC::numeric from_fmpz(const fmpz_t value) {
    if (fmpz_fits_si(value))
        return GiNaC::numeric(fmpz_get_si(value));
    char* text = fmpz_get_str(nullptr, 16, value);
    const bool negative = text[0] == '-';
    const char* digits = negative ? text + 1 : text;
    const GiNaC::numeric n(
        cln::read_integer(16, negative ? -1 : 0, digits, 0, std::strlen(digits)));
    flint_free(text);
    return n;
}

class IntegerPoly {
  public:
    IntegerPoly() { fmpz_poly_init(p); }
    ~IntegerPoly() { fmpz_poly_clear(p); }
    IntegerPoly(const IntegerPoly&) = delete;
    IntegerPoly& operator=(const IntegerPoly&) = delete;
    fmpz_poly_t p;
};

void set_poly(IntegerPoly& out, const std::vector<GiNaC::numeric>& coefficients) {
    fmpz_t c;
    fmpz_init(c);
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        set_fmpz(c, coefficients[k]);
        fmpz_poly_set_coeff_fmpz(out.p, static_cast<slong>(k), c);
    }
    fmpz_clear(c);
}

// The coefficients of terms in one variable, times den, lowest degree first.
std::vector<GiNaC::numeric> scaled_coefficients(const std::vector<Term>& terms,
                                                const GiNaC::numeric& den) {
    ulong top = 0;
    for (const auto& t : terms)
        top = std::max(top, t.exponents[0]);
    std::vector<GiNaC::numeric> coefficients(top + 1, GiNaC::numeric(0));
    for (const auto& t : terms)
        coefficients[t.exponents[0]] += t.coefficient * den;
    return coefficients;
}

GiNaC::ex poly_to_ex(const fmpz_poly_t p, const GiNaC::symbol& s) {
    GiNaC::exvector terms;
    fmpz_t c;
    fmpz_init(c);
    for (slong k = 0; k < fmpz_poly_length(p); ++k) {
        fmpz_poly_get_coeff_fmpz(c, p, k);
        if (!fmpz_is_zero(c))
            terms.push_back(from_fmpz(c) * GiNaC::pow(s, k));
    }
    fmpz_clear(c);
    return GiNaC::add(terms);
}

// |c| is a perfect k-th power of a rational number (the sign is the caller's matter).
bool is_rational_power(const GiNaC::numeric& c, long k) {
    GiNaC::numeric a = GiNaC::abs(c);
    GiNaC::numeric exponent(1, k);
    return a.numer().power(exponent).is_integer() && a.denom().power(exponent).is_integer();
}

// x**m - c is irreducible over the rationals (Capelli): c is no p-th power for a prime p
// dividing m, and c is not -4*t**4 when 4 divides m.
bool binomial_irreducible(long m, const GiNaC::numeric& c) {
    long rest = m;
    for (long p = 2; p <= rest; ++p) {
        if (rest % p != 0)
            continue;
        while (rest % p == 0)
            rest /= p;
        if (is_rational_power(c, p) && (p % 2 == 1 || c.is_positive()))
            return false;
    }
    if (m % 4 == 0 && c.is_negative() && is_rational_power(-c / 4, 4))
        return false;
    return true;
}

GiNaC::ex cyclotomic(ulong d, const GiNaC::symbol& s) {
    IntegerPoly poly;
    fmpz_poly_cyclotomic(poly.p, d);
    return poly_to_ex(poly.p, s);
}

// The primes dividing n, ascending.
std::vector<long> prime_divisors(long n) {
    std::vector<long> primes;
    for (long p = 2; p * p <= n; ++p) {
        if (n % p != 0)
            continue;
        primes.push_back(p);
        while (n % p == 0)
            n /= p;
    }
    if (n > 1)
        primes.push_back(n);
    return primes;
}

long euler_phi(long d) {
    long phi = d;
    for (long p : prime_divisors(d))
        phi = phi / p * (p - 1);
    return phi;
}

// Phi_d(v*x**m, u) * (the homogenised cyclotomic polynomial): primitive, with a positive
// leading coefficient when v > 0 and u, v are coprime.
GiNaC::ex homogenised_cyclotomic(long d, long m, const GiNaC::numeric& u, const GiNaC::numeric& v,
                                 const GiNaC::symbol& s) {
    IntegerPoly poly;
    fmpz_poly_cyclotomic(poly.p, static_cast<ulong>(d));
    const slong degree = fmpz_poly_degree(poly.p);
    GiNaC::exvector terms;
    fmpz_t c;
    fmpz_init(c);
    for (slong i = 0; i <= degree; ++i) {
        fmpz_poly_get_coeff_fmpz(c, poly.p, i);
        if (fmpz_is_zero(c))
            continue;
        terms.push_back(from_fmpz(c) * v.power(i) * u.power(degree - i) * GiNaC::pow(s, m * i));
    }
    fmpz_clear(c);
    return GiNaC::add(terms);
}

// Whether Phi_d(v*x**m, u), for u/v not a p-th power for the primes p dividing m, is irreducible,
// shown through the field K of the d-th roots of unity w: its roots are those of x**m - w*b for
// b = u/v, and it is irreducible over the rationals when x**m - w*b is irreducible over K.
// By Capelli's theorem that holds when w*b is no p-th power in K for a prime p dividing m, nor
// -4 times a fourth power when 4 divides m; a p-th power in K has a norm that is a p-th power of
// a rational, and the norm of w*b is b**phi(d) for d >= 3, a p-th power for odd p not dividing
// phi(d) only when b is one. False where this argument does not decide.
bool cyclotomic_part_irreducible(long d, long m, const GiNaC::numeric& b) {
    if (d <= 2)  // x**m - b and x**m + b: Capelli's test over the rationals
        return binomial_irreducible(m, d == 1 ? b : -b);
    const long phi = euler_phi(d);
    for (long p : prime_divisors(m)) {
        if (p == 2 || phi % p == 0 || is_rational_power(b, p))
            return false;
    }
    return true;
}

// a*x**l*(x**m - c): cyclotomic factors for c = 1 and c = -1, one factor when Capelli's test
// says so; nothing when the general algorithm is needed. Far faster than it for large m.
std::optional<RationalFactorization> factor_binomial(const std::vector<Term>& terms,
                                                     const GiNaC::symbol& s) {
    if (terms.size() != 2)
        return std::nullopt;
    const bool first_low = terms[0].exponents[0] < terms[1].exponents[0];
    const Term& lo = first_low ? terms[0] : terms[1];
    const Term& hi = first_low ? terms[1] : terms[0];
    const long l = static_cast<long>(lo.exponents[0]);
    const long m = static_cast<long>(hi.exponents[0]) - l;
    const GiNaC::numeric c = -lo.coefficient / hi.coefficient;
    RationalFactorization result;
    if (l > 0)
        result.factors.push_back({s, l});
    if (c == 1 || c == -1) {
        result.content = hi.coefficient;
        for (long d = 1; d <= 2 * m; ++d) {
            bool take = c == 1 ? m % d == 0 : (2 * m) % d == 0 && m % d != 0;
            if (take)
                result.factors.push_back({cyclotomic(static_cast<ulong>(d), s), 1});
        }
        return result;
    }
    if (binomial_irreducible(m, c)) {
        // Primitive with a positive leading coefficient: c.denom*x**m - c.numer.
        result.content = hi.coefficient / c.denom();
        result.factors.push_back({c.denom() * GiNaC::pow(s, m) - c.numer(), 1});
        return result;
    }
    // c = b**k for the largest k dividing m: x**m - b**k is the product over d dividing k of
    // b**phi(d)*Phi_d(x**(m/k)/b), each kept when shown irreducible. The result has at most
    // m times the digits of c in all, as for the size FLINT is given.
    const double digits =
        static_cast<double>(c.numer().int_length() + c.denom().int_length()) * std::log10(2.0);
    if (static_cast<double>(m) * digits > MAX_FACTOR_SIZE)
        return std::nullopt;
    GiNaC::numeric b = GiNaC::abs(c);
    long k = 1;
    for (long p : prime_divisors(m)) {
        // Even roots of a negative c are not real; its odd roots keep the sign.
        while ((m / k) % p == 0 && (p % 2 == 1 || c.is_positive()) && is_rational_power(b, p)) {
            b = b.numer().power(GiNaC::numeric(1, p)) / b.denom().power(GiNaC::numeric(1, p));
            k *= p;
        }
    }
    if (k == 1)
        return std::nullopt;
    if (c.is_negative())
        b = -b;
    const long inner = m / k;
    result.content = hi.coefficient / c.denom();
    for (long d = 1; d <= k; ++d) {
        if (k % d != 0)
            continue;
        if (!cyclotomic_part_irreducible(d, inner, b))
            return std::nullopt;
        result.factors.push_back({homogenised_cyclotomic(d, inner, b.numer(), b.denom(), s), 1});
    }
    return result;
}

RationalFactorization factor_one_variable(const std::vector<Term>& terms, const GiNaC::symbol& s) {
    if (auto binomial = factor_binomial(terms, s))
        return *binomial;
    GiNaC::numeric den = common_denominator(terms);
    const std::vector<GiNaC::numeric> coefficients = scaled_coefficients(terms, den);
    IntegerPoly poly;
    set_poly(poly, coefficients);
    check_factor_size(
        static_cast<double>(coefficients.size() - 1),
        std::ceil(static_cast<double>(std::labs(fmpz_poly_max_bits(poly.p))) * std::log10(2.0)));

    fmpz_poly_factor_t fac;
    fmpz_poly_factor_init(fac);
    fmpz_poly_factor(fac, poly.p);
    RationalFactorization result;
    result.content = from_fmpz(&fac->c) / den;
    for (slong i = 0; i < fac->num; ++i) {
        result.factors.push_back({poly_to_ex(fac->p + i, s), static_cast<long>(fac->exp[i])});
    }
    fmpz_poly_factor_clear(fac);
    return result;
}

// The terms of an fmpz_mpoly as a GiNaC sum.
GiNaC::ex mpoly_to_ex(const fmpz_mpoly_t f, const fmpz_mpoly_ctx_t ctx,
                      const std::vector<GiNaC::symbol>& variables) {
    const slong nvars = static_cast<slong>(variables.size());
    std::vector<ulong> exps(variables.size());
    fmpz_t c;
    fmpz_init(c);
    GiNaC::exvector parts;
    for (slong k = 0; k < fmpz_mpoly_length(f, ctx); ++k) {
        fmpz_mpoly_get_term_coeff_fmpz(c, f, k, ctx);
        fmpz_mpoly_get_term_exp_ui(exps.data(), f, k, ctx);
        GiNaC::ex m = from_fmpz(c);
        for (slong v = 0; v < nvars; ++v)
            m *= GiNaC::pow(variables[v], exps[v]);
        parts.push_back(m);
    }
    fmpz_clear(c);
    return GiNaC::add(parts);
}

// Whether poly, a polynomial of the given degree in variable v, stays of that degree and is
// irreducible over the integers once every other variable i is set to values[i]. Nothing when
// factoring that polynomial in one variable would cost more than the budget left, counted as
// for MAX_FACTOR_SIZE.
std::optional<bool> image_irreducible(const fmpz_mpoly_t poly, const fmpz_mpoly_ctx_t ctx, slong v,
                                      const std::vector<long>& values, ulong degree,
                                      double& budget) {
    const slong nvars = fmpz_mpoly_ctx_nvars(ctx);
    std::vector<ulong> exps(static_cast<std::size_t>(nvars));
    IntegerPoly image;
    fmpz_t c, power, sum;
    fmpz_init(c);
    fmpz_init(power);
    fmpz_init(sum);
    for (slong k = 0; k < fmpz_mpoly_length(poly, ctx); ++k) {
        fmpz_mpoly_get_term_coeff_fmpz(c, poly, k, ctx);
        fmpz_mpoly_get_term_exp_ui(exps.data(), poly, k, ctx);
        for (slong i = 0; i < nvars; ++i) {
            if (i == v || exps[i] == 0)
                continue;
            fmpz_set_si(power, values[i]);
            fmpz_pow_ui(power, power, exps[i]);
            fmpz_mul(c, c, power);
        }
        fmpz_poly_get_coeff_fmpz(sum, image.p, static_cast<slong>(exps[v]));
        fmpz_add(sum, sum, c);
        fmpz_poly_set_coeff_fmpz(image.p, static_cast<slong>(exps[v]), sum);
    }
    fmpz_clear(sum);
    fmpz_clear(power);
    fmpz_clear(c);
    if (fmpz_poly_degree(image.p) != static_cast<slong>(degree))
        return false;
    const double digits =
        std::ceil(static_cast<double>(std::labs(fmpz_poly_max_bits(image.p))) * std::log10(2.0));
    const double size = static_cast<double>(degree) * digits;
    // c*x**m + d: Capelli's test answers at once, either way. FLINT spent 0.25 s finding
    // 12*x**649 + 12 reducible, the image of 12*x**649 + y*z at y = 3, z = 4.
    slong nonzero = 0;
    for (slong k = 0; k <= fmpz_poly_degree(image.p); ++k)
        nonzero += fmpz_is_zero(image.p->coeffs + k) ? 0 : 1;
    if (nonzero == 2 && !fmpz_is_zero(image.p->coeffs)) {
        const GiNaC::numeric c_m = from_fmpz(image.p->coeffs + degree);
        const GiNaC::numeric c_0 = from_fmpz(image.p->coeffs);
        return degree == 1 || binomial_irreducible(static_cast<long>(degree), -c_0 / c_m);
    }
    if (size > budget)
        return std::nullopt;
    budget -= size;
    fmpz_poly_factor_t fac;
    fmpz_poly_factor_init(fac);
    fmpz_poly_factor(fac, image.p);
    const bool irreducible = fac->num == 1 && fac->exp[0] == 1;
    fmpz_poly_factor_clear(fac);
    return irreducible;
}

// Whether poly is irreducible, shown by one image in one variable (image_irreducible): a factor
// of poly would give a factor of the image, of lower degree in v, unless it lies in the other
// variables alone; a coefficient in v that is a plain number rules that out. FLINT's general
// algorithm took 4.8 s to find (x**2 + 7)**58 + y**188 irreducible, where the image y**188 +
// 11**58 shows it at once. False when no image tried shows it.
bool irreducible_by_images(const fmpz_mpoly_t poly, const fmpz_mpoly_ctx_t ctx) {
    const slong nvars = fmpz_mpoly_ctx_nvars(ctx);
    const slong length = fmpz_mpoly_length(poly, ctx);
    std::vector<ulong> exps(static_cast<std::size_t>(nvars));
    struct Candidate {
        std::size_t distinct_exponents;
        ulong degree;
        slong v;
    };
    std::vector<Candidate> candidates;
    for (slong v = 0; v < nvars; ++v) {
        // Exponent of v -> the number of terms with it, and whether one of them is v**k alone.
        std::map<ulong, std::pair<slong, bool>> by_exponent;
        for (slong k = 0; k < length; ++k) {
            fmpz_mpoly_get_term_exp_ui(exps.data(), poly, k, ctx);
            bool alone = true;
            for (slong i = 0; i < nvars; ++i)
                alone = alone && (i == v || exps[i] == 0);
            auto& entry = by_exponent[exps[v]];
            entry.first += 1;
            entry.second = entry.second || alone;
        }
        const ulong degree = by_exponent.rbegin()->first;
        const bool number_coefficient =
            std::any_of(by_exponent.begin(), by_exponent.end(),
                        [](const auto& e) { return e.second.first == 1 && e.second.second; });
        if (degree > 0 && number_coefficient)
            candidates.push_back({by_exponent.size(), degree, v});
    }
    // Images with few terms first: a binomial is answered at once.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return std::tie(a.distinct_exponents, a.degree, a.v) <
               std::tie(b.distinct_exponents, b.degree, b.v);
    });
    constexpr std::size_t MAX_MAIN_VARIABLES = 3;
    constexpr long ATTEMPTS = 3;
    // All images together cost at most a tenth of one factoring at the limit (50 ms).
    double budget = MAX_FACTOR_SIZE / 10;
    for (std::size_t n = 0; n < std::min(candidates.size(), MAX_MAIN_VARIABLES); ++n) {
        for (long attempt = 0; attempt < ATTEMPTS; ++attempt) {
            // Small values, different for each variable and each attempt; 0 and 1 often make
            // images that split.
            std::vector<long> values(static_cast<std::size_t>(nvars));
            for (slong i = 0; i < nvars; ++i)
                values[i] = 2 + i + attempt * (nvars + 1);
            const auto irreducible =
                image_irreducible(poly, ctx, candidates[n].v, values, candidates[n].degree, budget);
            if (!irreducible)
                break;
            if (*irreducible)
                return true;
        }
    }
    return false;
}

// Throws CasError when the two highest degrees of the polynomial of these terms in any of its
// variables times the digits of its largest coefficient, over the common denominator, are above
// MAX_FACTOR_SIZE (check_factor_size_in_two), or, in three or more variables and more than two
// terms, when its three highest degrees multiply to more than MAX_FACTOR_DEGREES_IN_THREE.
void check_terms_factor_size(const std::vector<Term>& terms) {
    const GiNaC::numeric den = common_denominator(terms);
    std::vector<double> degrees(terms.front().exponents.size(), 0);
    double bits = 0;
    for (const auto& t : terms) {
        for (std::size_t i = 0; i < degrees.size(); ++i)
            degrees[i] = std::max(degrees[i], static_cast<double>(t.exponents[i]));
        const GiNaC::numeric c = GiNaC::abs(t.coefficient * den);
        bits = std::max(bits,
                        static_cast<double>(cln::integer_length(cln::the<cln::cl_I>(c.to_cl_N()))));
    }
    std::sort(degrees.begin(), degrees.end(), std::greater<>());
    check_factor_size_in_two(degrees[0], degrees[1], std::ceil(bits * std::log10(2.0)));
    if (degrees.size() >= 3 && terms.size() > 2)
        check_factor_degrees_in_three(degrees[0], degrees[1], degrees[2]);
}

// The power of each variable that divides every term, taken out of the terms.
std::vector<ulong> take_out_lowest_powers(std::vector<Term>& terms) {
    std::vector<ulong> lowest = terms.front().exponents;
    for (const auto& t : terms) {
        for (std::size_t i = 0; i < lowest.size(); ++i)
            lowest[i] = std::min(lowest[i], t.exponents[i]);
    }
    for (auto& t : terms) {
        for (std::size_t i = 0; i < lowest.size(); ++i)
            t.exponents[i] -= lowest[i];
    }
    return lowest;
}

// Those powers put back, as factors.
void put_back_lowest_powers(RationalFactorization& result, const std::vector<ulong>& lowest,
                            const std::vector<GiNaC::symbol>& variables) {
    for (std::size_t i = 0; i < lowest.size(); ++i) {
        if (lowest[i] > 0)
            result.factors.push_back({variables[i], static_cast<long>(lowest[i])});
    }
}

// fmpz_mpoly_factor(fac, poly, ctx), in a child process stopped after MAX_FACTOR_SECONDS where
// the two highest degrees of poly multiply to MIN_BOUNDED_FACTOR_DEGREES or more: FLINT cannot
// be stopped in this process. The child writes the factors as text, with the variables named
// v1, v2, ...; false where FLINT gives up, and CasError past the time.
bool factored_within_time(fmpz_mpoly_factor_t fac, const fmpz_mpoly_t poly,
                          const fmpz_mpoly_ctx_t ctx) {
    const slong nvars = fmpz_mpoly_ctx_nvars(ctx);
    std::vector<slong> degrees(static_cast<std::size_t>(nvars));
    fmpz_mpoly_degrees_si(degrees.data(), poly, ctx);
    std::sort(degrees.begin(), degrees.end(), std::greater<>());
    if (nvars < 2 || static_cast<double>(degrees[0]) * static_cast<double>(degrees[1]) <
                         MIN_BOUNDED_FACTOR_DEGREES)
        return fmpz_mpoly_factor(fac, poly, ctx) != 0;
    std::vector<std::string> names;
    for (slong v = 0; v < nvars; ++v)
        names.push_back("v" + std::to_string(v + 1));
    std::vector<const char*> name_pointers;
    for (const auto& n : names)
        name_pointers.push_back(n.c_str());
    const auto flint_text = [](char* text) {
        std::string copy(text);
        flint_free(text);
        return copy;
    };
    const ChildOutput child = output_within(MAX_FACTOR_SECONDS, [&] {
        fmpz_mpoly_factor_t f;
        fmpz_mpoly_factor_init(f, ctx);
        std::string out;
        if (fmpz_mpoly_factor(f, poly, ctx)) {
            out = flint_text(fmpz_get_str(nullptr, 10, f->constant)) + "\n";
            for (slong i = 0; i < f->num; ++i) {
                out += flint_text(fmpz_get_str(nullptr, 10, f->exp + i)) + "\n";
                out +=
                    flint_text(fmpz_mpoly_get_str_pretty(f->poly + i, name_pointers.data(), ctx)) +
                    "\n";
            }
        }
        fmpz_mpoly_factor_clear(f, ctx);
        return out;
    });
    if (child.end == ChildOutput::End::Late) {
        throw CasError("cannot factor: the polynomial in " + std::to_string(nvars) +
                       " variables, of degrees " + std::to_string(degrees[0]) + " and " +
                       std::to_string(degrees[1]) + ", takes longer than the limit of " +
                       std::to_string(static_cast<int>(MAX_FACTOR_SECONDS * 1000)) + " ms");
    }
    if (child.end == ChildOutput::End::Failed)
        throw CasError("cannot factor: the factoring process failed");
    if (child.text.empty())
        return false;  // FLINT gave up
    std::istringstream lines(child.text);
    std::string constant, exponent, factor;
    std::getline(lines, constant);
    if (fmpz_set_str(fac->constant, constant.c_str(), 10) != 0)
        throw CasError("cannot factor: the factoring process gave no factors");
    fmpz_mpoly_t part;
    fmpz_mpoly_init(part, ctx);
    bool read = true;
    while (read && std::getline(lines, exponent) && std::getline(lines, factor)) {
        read = fmpz_mpoly_set_str_pretty(part, factor.c_str(), name_pointers.data(), ctx) == 0;
        if (read)
            fmpz_mpoly_factor_append_ui(fac, part, std::stoul(exponent), ctx);
    }
    fmpz_mpoly_clear(part, ctx);
    if (!read)
        throw CasError("cannot factor: the factoring process gave no factors");
    return true;
}

// The polynomial of these terms times den, with integer coefficients, in FLINT; freed however
// the caller is left (the size checks throw).
struct IntegerMpoly {
    IntegerMpoly(const std::vector<Term>& terms, const GiNaC::numeric& den, slong nvars) {
        fmpz_mpoly_ctx_init(ctx, nvars, ORD_LEX);
        fmpz_mpoly_init(poly, ctx);
        fmpz_init(c);
        for (const auto& t : terms) {
            set_fmpz(c, t.coefficient * den);
            std::vector<ulong> exps = t.exponents;
            fmpz_mpoly_push_term_fmpz_ui(poly, c, exps.data(), ctx);
        }
        fmpz_mpoly_sort_terms(poly, ctx);
        fmpz_mpoly_combine_like_terms(poly, ctx);
    }
    ~IntegerMpoly() {
        fmpz_clear(c);
        fmpz_mpoly_clear(poly, ctx);
        fmpz_mpoly_ctx_clear(ctx);
    }
    IntegerMpoly(const IntegerMpoly&) = delete;
    IntegerMpoly& operator=(const IntegerMpoly&) = delete;
    fmpz_mpoly_ctx_t ctx;
    fmpz_mpoly_t poly;
    fmpz_t c;
};

RationalFactorization factor_several_variables(const std::vector<Term>& terms,
                                               const std::vector<GiNaC::symbol>& variables) {
    // A power of a variable that divides every term is taken out first, so that the images
    // of the rest can show it irreducible: FLINT took 0.9 s for x**6*(12*x**649 + a*b).
    if (terms.size() > 1) {
        std::vector<Term> rest = terms;
        const std::vector<ulong> lowest = take_out_lowest_powers(rest);
        if (std::any_of(lowest.begin(), lowest.end(), [](ulong e) { return e; })) {
            RationalFactorization result = factor_several_variables(rest, variables);
            put_back_lowest_powers(result, lowest, variables);
            return result;
        }
    }
    GiNaC::numeric den = common_denominator(terms);
    const slong nvars = static_cast<slong>(variables.size());
    IntegerMpoly resources(terms, den, nvars);
    auto& ctx = resources.ctx;
    auto& poly = resources.poly;
    auto& c = resources.c;

    RationalFactorization result;
    if (irreducible_by_images(poly, ctx)) {
        // The content, with the sign that makes the leading term positive, as FLINT gives it.
        fmpz_t content;
        fmpz_init(content);
        fmpz_zero(content);
        for (slong k = 0; k < fmpz_mpoly_length(poly, ctx); ++k) {
            fmpz_mpoly_get_term_coeff_fmpz(c, poly, k, ctx);
            fmpz_gcd(content, content, c);
        }
        fmpz_mpoly_get_term_coeff_fmpz(c, poly, 0, ctx);
        if (fmpz_sgn(c) < 0)
            fmpz_neg(content, content);
        fmpz_mpoly_scalar_divexact_fmpz(poly, poly, content, ctx);
        result.content = from_fmpz(content) / den;
        result.factors.push_back({mpoly_to_ex(poly, ctx, variables), 1});
        fmpz_clear(content);
        return result;
    }
    check_terms_factor_size(terms);
    fmpz_mpoly_factor_t fac;
    fmpz_mpoly_factor_init(fac, ctx);
    bool factored = false;
    try {
        factored = factored_within_time(fac, poly, ctx);
    } catch (...) {
        fmpz_mpoly_factor_clear(fac, ctx);
        throw;
    }
    if (!factored) {
        // FLINT gives up only on inputs far beyond our degree limit; keep the polynomial whole.
        result.content = 1;
        result.factors.clear();
        GiNaC::exvector parts;
        for (const auto& t : terms) {
            GiNaC::ex m = t.coefficient;
            for (slong v = 0; v < nvars; ++v)
                m *= GiNaC::pow(variables[v], t.exponents[v]);
            parts.push_back(m);
        }
        result.factors.push_back({GiNaC::add(parts), 1});
    } else {
        result.content = from_fmpz(fac->constant) / den;
        for (slong i = 0; i < fac->num; ++i) {
            result.factors.push_back({mpoly_to_ex(fac->poly + i, ctx, variables),
                                      static_cast<long>(fmpz_get_si(fac->exp + i))});
        }
    }
    fmpz_mpoly_factor_clear(fac, ctx);
    return result;
}

std::optional<RationalFactorization> factored_over_rationals(
    const GiNaC::ex& p, const std::vector<GiNaC::symbol>& variables);

}  // namespace

std::optional<RationalFactorization> factor_over_rationals(
    const GiNaC::ex& p, const std::vector<GiNaC::symbol>& variables) {
    if (p.is_zero())
        return std::nullopt;
    // The step text factors the polynomial it shows and then solves it, which factors it
    // again: the last few results are kept, as x**837 - 64 took FLINT 0.4 s each time.
    // A refusal is kept too: one past the time limit took that time again.
    struct Kept {
        GiNaC::ex p;
        std::vector<GiNaC::symbol> variables;
        std::optional<RationalFactorization> result;
        std::string refusal;
    };
    static thread_local std::deque<Kept> kept;
    constexpr std::size_t MAX_KEPT_FACTORIZATIONS = 8;
    auto same_variables = [&](const Kept& k) {
        return std::equal(k.variables.begin(), k.variables.end(), variables.begin(),
                          variables.end(),
                          [](const auto& a, const auto& b) { return a.is_equal(b); });
    };
    for (const auto& k : kept) {
        if (!k.p.is_equal(p) || !same_variables(k))
            continue;
        if (!k.refusal.empty())
            throw CasError(k.refusal);
        return k.result;
    }
    const auto keep = [&](Kept k) {
        kept.push_front(std::move(k));
        while (kept.size() > MAX_KEPT_FACTORIZATIONS)
            kept.pop_back();
    };
    std::optional<RationalFactorization> result;
    try {
        result = factored_over_rationals(p, variables);
    } catch (const CasError& e) {
        keep({p, variables, std::nullopt, e.what()});
        throw;
    }
    // Each factor is irreducible, and the step text solves each one, which factors it again:
    // x**558 + 4*x**279 + 16 of x**837 - 64 took FLINT 0.3 s to find so.
    if (result && result->factors.size() > 1) {
        for (const auto& f : result->factors) {
            if (f.polynomial.nops() > 2)  // a binomial is answered at once
                keep({f.polynomial, variables, RationalFactorization{1, {{f.polynomial, 1}}}, {}});
        }
    }
    keep({p, variables, result, {}});
    return result;
}

namespace {

// FLINT's time in two variables depends on their order: (x**3 + 7)**15 + y**45 took 1.5 s
// with x first and 5 ms with y first. The variable with fewer distinct exponents goes first;
// the factors keep the signs FLINT gives in the given order.
RationalFactorization factor_two_in_order(std::vector<Term> terms,
                                          const std::vector<GiNaC::symbol>& variables) {
    std::set<ulong> first, second;
    for (const auto& t : terms) {
        first.insert(t.exponents[0]);
        second.insert(t.exponents[1]);
    }
    if (second.size() >= first.size())
        return factor_several_variables(terms, variables);
    for (auto& t : terms)
        std::swap(t.exponents[0], t.exponents[1]);
    return factor_several_variables(terms, {variables[1], variables[0]});
}

ulong smallest_prime_factor(ulong n) {
    for (ulong p = 2; p * p <= n; ++p) {
        if (n % p == 0)
            return p;
    }
    return n;
}

// A polynomial in y**d is factored in v = y**d first, and each factor then with v = y**d put
// back. FLINT works on the whole at once, and for p(x, y**d) whose images split into many
// factors that took seconds: (x**5 + 2*x + 1)**8 - y**40 4.3 s, in steps of d = 2, 2, 2, 5 a
// few milliseconds. Factors of coprime polynomials in v stay coprime in y.
RationalFactorization factor_two_variables(const std::vector<Term>& terms,
                                           const std::vector<GiNaC::symbol>& variables);

// c*y**n + A(x) with A = -c*B**p for a prime p dividing n and a polynomial B is
// c*(Y**p - B**p), Y = y**(n/p), which is c*(Y - B)*(Y**(p-1) + Y**(p-2)*B + ... + B**(p-1)).
// FLINT took over 20 s for (x**5 + 13*x + 1)**15 + y**55, whose images are all reducible.
// Nothing where p is not of that form.
std::optional<RationalFactorization> factor_binomial_in_one(
    const std::vector<Term>& terms, const std::vector<GiNaC::symbol>& variables) {
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t j = 1 - i;
        // The one term with y (variable i): c*y**n alone.
        const Term* top = nullptr;
        std::vector<Term> rest;
        for (const auto& t : terms) {
            if (t.exponents[i] == 0) {
                rest.push_back({t.coefficient, {t.exponents[j]}});
            } else if (top || t.exponents[j] != 0) {
                top = nullptr;
                rest.clear();
                break;
            } else {
                top = &t;
            }
        }
        if (!top || rest.empty() || top->exponents[i] < 2)
            continue;
        const ulong n = top->exponents[i];
        const RationalFactorization a = factor_one_variable(rest, variables[j]);
        if (a.factors.empty())
            continue;
        ulong g = n;
        for (const auto& f : a.factors)
            g = std::gcd(g, static_cast<ulong>(f.multiplicity));
        if (g < 2)
            continue;
        const long p = static_cast<long>(smallest_prime_factor(g));
        // -A/c = kappa*prod f**e must have a rational p-th root of kappa.
        const GiNaC::numeric kappa = -a.content / top->coefficient;
        if (!is_rational_power(kappa, p) || (p == 2 && !kappa.is_positive()))
            continue;
        GiNaC::numeric r = GiNaC::abs(kappa.numer()).power(GiNaC::numeric(1, p)) /
                           kappa.denom().power(GiNaC::numeric(1, p));
        if (kappa.is_negative())
            r = -r;
        // b = r*prod f**(e/p) over one denominator, and its powers, multiplied out by FLINT:
        // expand() takes the multinomial way for (x**22 - x**21 + ... + 1)**10, with tens of
        // millions of terms on the way, for (x**23 + 1)**15 + y**45.
        IntegerPoly b_poly;
        fmpz_poly_set_si(b_poly.p, 1);
        GiNaC::numeric b_den = 1;
        for (const auto& f : a.factors) {
            const auto f_terms = split_terms(f.polynomial, {variables[j]});
            if (!f_terms)
                return std::nullopt;
            const GiNaC::numeric den = common_denominator(*f_terms);
            IntegerPoly f_poly, f_power;
            set_poly(f_poly, scaled_coefficients(*f_terms, den));
            fmpz_poly_pow(f_power.p, f_poly.p, static_cast<ulong>(f.multiplicity / p));
            fmpz_poly_mul(b_poly.p, b_poly.p, f_power.p);
            b_den *= den.power(f.multiplicity / p);
        }
        const ulong step = n / static_cast<ulong>(p);
        // The terms c*x**d*y**e of scale*poly*y**e, x and y being variables j and i.
        const auto add_terms = [&](std::vector<Term>& out, const fmpz_poly_t poly,
                                   const GiNaC::numeric& scale, ulong e) {
            fmpz_t c;
            fmpz_init(c);
            for (slong d = 0; d < fmpz_poly_length(poly); ++d) {
                fmpz_poly_get_coeff_fmpz(c, poly, d);
                if (fmpz_is_zero(c))
                    continue;
                Term t{scale * from_fmpz(c), std::vector<ulong>(2, 0)};
                t.exponents[i] = e;
                t.exponents[j] = static_cast<ulong>(d);
                out.push_back(std::move(t));
            }
            fmpz_clear(c);
        };
        // y**step - b, and the sum of y**(step*(p - 1 - k))*b**k for k below p.
        std::vector<Term> first{{1, std::vector<ulong>(2, 0)}};
        first.front().exponents[i] = step;
        add_terms(first, b_poly.p, -r / b_den, 0);
        std::vector<Term> second;
        IntegerPoly b_power;
        fmpz_poly_set_si(b_power.p, 1);
        for (long k = 0; k < p; ++k) {
            if (k > 0)
                fmpz_poly_mul(b_power.p, b_power.p, b_poly.p);
            add_terms(second, b_power.p, (r / b_den).power(k),
                      step * static_cast<ulong>(p - 1 - k));
        }
        RationalFactorization result;
        result.content = top->coefficient;
        for (const auto* piece_terms : {&first, &second}) {
            const RationalFactorization parts = factor_two_variables(*piece_terms, variables);
            result.content *= parts.content;
            result.factors.insert(result.factors.end(), parts.factors.begin(), parts.factors.end());
        }
        return result;
    }
    return std::nullopt;
}

RationalFactorization factor_two_variables(const std::vector<Term>& terms,
                                           const std::vector<GiNaC::symbol>& variables) {
    if (auto binomial = factor_binomial_in_one(terms, variables))
        return *binomial;
    for (std::size_t i = 0; i < 2; ++i) {
        ulong g = 0;
        for (const auto& t : terms)
            g = std::gcd(g, t.exponents[i]);
        if (g < 2)
            continue;
        const ulong d = smallest_prime_factor(g);
        std::vector<Term> deflated = terms;
        for (auto& t : deflated)
            t.exponents[i] /= d;
        const RationalFactorization inner = factor_two_variables(deflated, variables);
        RationalFactorization result;
        result.content = inner.content;
        const GiNaC::ex power = GiNaC::pow(variables[i], static_cast<long>(d));
        for (const auto& f : inner.factors) {
            auto inflated =
                split_terms(f.polynomial.subs(variables[i] == power).expand(), variables);
            if (!inflated)
                continue;
            const RationalFactorization parts = factor_two_in_order(*inflated, variables);
            result.content *= parts.content.power(f.multiplicity);
            for (const auto& part : parts.factors)
                result.factors.push_back({part.polynomial, part.multiplicity * f.multiplicity});
        }
        return result;
    }
    return factor_two_in_order(terms, variables);
}

// check_terms_factor_size would refuse these terms.
bool above_factor_size(const std::vector<Term>& terms) {
    try {
        check_terms_factor_size(terms);
    } catch (const CasError&) {
        return true;
    }
    return false;
}

// The term of p highest in the lexicographic order of `variables` has a negative coefficient.
bool leads_negative(const GiNaC::ex& p, const std::vector<GiNaC::symbol>& variables) {
    const auto terms = split_terms(p, variables);
    if (!terms || terms->empty())
        return false;
    const auto top =
        std::max_element(terms->begin(), terms->end(),
                         [](const Term& a, const Term& b) { return a.exponents < b.exponents; });
    return top->coefficient.is_negative();
}

// Two variables that stand in every term only as one power of x**a*z**b, with a and b coprime.
struct ProportionalVariables {
    std::size_t first;
    std::size_t second;
    ulong a;
    ulong b;
};

std::optional<ProportionalVariables> proportional_variables(const std::vector<Term>& terms) {
    const std::size_t n = terms.front().exponents.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            ulong a = 0;
            ulong b = 0;
            bool together = true;
            for (const auto& t : terms) {
                const ulong ei = t.exponents[i];
                const ulong ej = t.exponents[j];
                if (ei == 0 && ej == 0)
                    continue;
                if (ei == 0 || ej == 0) {
                    together = false;
                    break;
                }
                if (a == 0) {
                    const ulong g = std::gcd(ei, ej);
                    a = ei / g;
                    b = ej / g;
                } else if (ei / a * b != ej || ei % a != 0) {
                    together = false;
                    break;
                }
            }
            if (together && a != 0)
                return ProportionalVariables{i, j, a, b};
        }
    }
    return std::nullopt;
}

RationalFactorization factor_terms(const std::vector<Term>& terms,
                                   const std::vector<GiNaC::symbol>& variables);

// Two variables found only as x**a*z**b, once the power of each variable that divides every
// term is out, are factored as one, u: the change of variables is invertible over Laurent
// polynomials, so the factors in u, none divisible by u, are the factors in x and z. FLINT
// took 11 s for (x*z + 1)**55 + y**45, and takes 10 ms for (u + 1)**55 + y**45; the limits then
// see two variables. Nothing when no two variables stand together.
std::optional<RationalFactorization> factor_merging_variables(
    const std::vector<Term>& terms, const std::vector<GiNaC::symbol>& variables) {
    std::vector<Term> merged = terms;
    const std::vector<ulong> lowest = take_out_lowest_powers(merged);
    const auto together = proportional_variables(merged);
    if (!together)
        return std::nullopt;
    const GiNaC::symbol u;
    for (auto& t : merged) {
        t.exponents[together->first] /= together->a;
        t.exponents.erase(t.exponents.begin() + static_cast<long>(together->second));
    }
    std::vector<GiNaC::symbol> merged_variables = variables;
    merged_variables[together->first] = u;
    merged_variables.erase(merged_variables.begin() + static_cast<long>(together->second));
    RationalFactorization result = factor_terms(merged, merged_variables);
    const GiNaC::ex back = GiNaC::pow(variables[together->first], together->a) *
                           GiNaC::pow(variables[together->second], together->b);
    for (auto& factor : result.factors)
        factor.polynomial = factor.polynomial.subs(u == back).expand();
    put_back_lowest_powers(result, lowest, variables);
    return result;
}

std::optional<RationalFactorization> factored_over_rationals(
    const GiNaC::ex& p, const std::vector<GiNaC::symbol>& variables) {
    auto terms = split_terms(p, variables);
    if (!terms)
        return std::nullopt;
    return factor_terms(*terms, variables);
}

}  // namespace

std::optional<RationalFactorization> squarefree_over_rationals(
    const GiNaC::ex& p, const std::vector<GiNaC::symbol>& variables) {
    if (p.is_zero() || variables.empty())
        return std::nullopt;
    const auto terms = split_terms(p, variables);
    if (!terms)
        return std::nullopt;
    const IntegerMpoly r(*terms, common_denominator(*terms), static_cast<slong>(variables.size()));
    // The factors' own context is r's, and freed before it.
    struct Factors {
        explicit Factors(const fmpz_mpoly_ctx_t c) : ctx(c) { fmpz_mpoly_factor_init(f, ctx); }
        ~Factors() { fmpz_mpoly_factor_clear(f, ctx); }
        Factors(const Factors&) = delete;
        Factors& operator=(const Factors&) = delete;
        const fmpz_mpoly_ctx_struct* ctx;
        fmpz_mpoly_factor_t f;
    } fac(r.ctx);
    if (fmpz_mpoly_is_zero(r.poly, r.ctx) || !fmpz_mpoly_factor_squarefree(fac.f, r.poly, r.ctx))
        return std::nullopt;
    RationalFactorization result;
    result.content = from_fmpz(fac.f->constant) / common_denominator(*terms);
    for (slong i = 0; i < fac.f->num; ++i) {
        result.factors.push_back({mpoly_to_ex(fac.f->poly + i, r.ctx, variables),
                                  static_cast<long>(fmpz_get_si(fac.f->exp + i))});
    }
    return result;
}

namespace {

RationalFactorization factor_terms(const std::vector<Term>& terms,
                                   const std::vector<GiNaC::symbol>& variables) {
    if (variables.size() >= 2 && terms.size() > 1) {
        if (auto merged = factor_merging_variables(terms, variables))
            return *merged;
    }
    if (variables.empty()) {
        RationalFactorization constant;
        constant.content = 0;
        for (const auto& t : terms)
            constant.content += t.coefficient;
        return constant;
    }
    if (variables.size() == 1)
        return factor_one_variable(terms, variables[0]);
    if (variables.size() == 2) {
        // Beyond the size limit only what images show irreducible is factored, as a whole.
        if (above_factor_size(terms))
            return factor_two_in_order(terms, variables);
        RationalFactorization result = factor_two_variables(terms, variables);
        // The signs FLINT gives in the order of `variables`: each factor's leading term in it is
        // positive.
        for (auto& f : result.factors) {
            if (leads_negative(f.polynomial, variables)) {
                f.polynomial = -f.polynomial;
                if (f.multiplicity % 2 != 0)
                    result.content = -result.content;
            }
        }
        return result;
    }
    return factor_several_variables(terms, variables);
}

}  // namespace

namespace {}  // namespace

std::optional<std::vector<GiNaC::numeric>> integer_coefficients(const GiNaC::ex& p,
                                                                const GiNaC::symbol& s) {
    auto terms = split_terms(p, {s});
    if (!terms)
        return std::nullopt;
    return scaled_coefficients(*terms, common_denominator(*terms));
}

std::optional<GiNaC::ex> polynomial_power(const GiNaC::ex& p, const GiNaC::symbol& s,
                                          unsigned long n) {
    const auto terms = split_terms(p, {s});
    if (!terms)
        return std::nullopt;
    const GiNaC::numeric den = common_denominator(*terms);
    IntegerPoly poly, power;
    set_poly(poly, scaled_coefficients(*terms, den));
    fmpz_poly_pow(power.p, poly.p, n);
    const GiNaC::numeric scale = den.power(static_cast<long>(n));
    GiNaC::exvector parts;
    fmpz_t c;
    fmpz_init(c);
    for (slong k = 0; k < fmpz_poly_length(power.p); ++k) {
        fmpz_poly_get_coeff_fmpz(c, power.p, k);
        if (!fmpz_is_zero(c))
            parts.push_back((from_fmpz(c) / scale) * GiNaC::pow(s, k));
    }
    fmpz_clear(c);
    return GiNaC::add(parts);
}

long count_real_roots(const std::vector<GiNaC::numeric>& coefficients) {
    // FLINT's own count keeps the pseudo-remainders whole, and their coefficients grew past
    // use for sparse polynomials: 27 s for x**999 + x**494 - x**493 + 999, where this chain
    // of primitive remainders takes 60 ms. Dense ones take about 1.5 times FLINT's time.
    IntegerPoly a;
    set_poly(a, coefficients);
    const slong degree = fmpz_poly_degree(a.p);
    // Sturm's theorem counts the distinct real roots of a squarefree polynomial.
    IntegerPoly b;
    IntegerPoly g;
    fmpz_poly_derivative(b.p, a.p);
    fmpz_poly_gcd(g.p, a.p, b.p);
    fmpz_poly_div(a.p, a.p, g.p);
    fmpz_poly_derivative(b.p, a.p);
    // The sign changes of the chain's leading coefficients at -infinity, less those at
    // +infinity.
    long changes = 0;
    int at_minus = 0;
    int at_plus = 0;
    const auto record = [&](const fmpz_poly_t q) {
        const int plus = fmpz_sgn(fmpz_poly_lead(q));
        const int minus = fmpz_poly_degree(q) % 2 != 0 ? -plus : plus;
        changes += (at_minus != 0 && minus != at_minus) - (at_plus != 0 && plus != at_plus);
        at_minus = minus;
        at_plus = plus;
    };
    record(a.p);
    IntegerPoly r;
    fmpz_t content;
    fmpz_init(content);
    double work = 0;
    while (fmpz_poly_degree(b.p) > 0) {
        record(b.p);
        const double bits = static_cast<double>(std::labs(fmpz_poly_max_bits(a.p)));
        work += static_cast<double>(fmpz_poly_degree(a.p)) * bits *
                std::max(1.0, std::log2(bits / 64 + 1) + 1);
        if (work > MAX_REAL_ROOT_COUNT_WORK) {
            fmpz_clear(content);
            throw CasError("cannot find the roots of this polynomial of degree " +
                           std::to_string(degree) +
                           " in reasonable time: counting its real roots exactly would take too "
                           "long");
        }
        // lc(b)**d times the remainder: the next element is minus the remainder, kept primitive.
        ulong d = 0;
        fmpz_poly_pseudo_rem(r.p, &d, a.p, b.p);
        const bool negative_scale = fmpz_sgn(fmpz_poly_lead(b.p)) < 0 && d % 2 != 0;
        fmpz_poly_content(content, r.p);
        if (!fmpz_is_zero(content))
            fmpz_poly_scalar_divexact_fmpz(r.p, r.p, content);
        if (!negative_scale)
            fmpz_poly_neg(r.p, r.p);
        fmpz_poly_swap(a.p, b.p);
        fmpz_poly_swap(b.p, r.p);
    }
    fmpz_clear(content);
    // The last element is a nonzero constant, as the polynomial is squarefree.
    if (fmpz_poly_degree(b.p) == 0)
        record(b.p);
    return changes;
}

}  // namespace cas::detail
