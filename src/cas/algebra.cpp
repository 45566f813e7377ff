// expand, collect, the polynomial view and the structural tests.
#include "cas/algebra.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <string>

#include "cas/detail/radicals.h"
#include "cas/error.h"
#include "cas/printer.h"

namespace cas {

namespace {

// An upper estimate of what expanding an expression gives: the number of terms, the degree
// in the symbols, and the degree and number of the generators (symbols and every other atom
// that expansion treats as a symbol, such as sin(x) or sqrt(2)).
struct ExpansionSize {
    double terms = 1;
    double symbol_degree = 0;
    double generator_degree = 0;
    double coefficient_digits = 0;  // decimal digits of the largest coefficient
};

constexpr double HUGE_SIZE = 1e300;

double capped(double v) {
    return std::isfinite(v) ? std::min(v, HUGE_SIZE) : HUGE_SIZE;
}

// Number of monomials of degree k in t terms: binomial(t + k - 1, k).
double multiset_count(double t, double k) {
    if (t <= 1)
        return 1;
    return capped(std::exp(std::lgamma(t + k) - std::lgamma(k + 1) - std::lgamma(t)) + 0.5);
}

class ExpansionEstimator {
  public:
    ExpansionSize estimate(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::symbol>(e)) {
            generators_.insert(e);
            return {1, 1, 1, 0};
        }
        if (GiNaC::is_a<GiNaC::numeric>(e))
            return {1, 0, 0, number_digits(GiNaC::ex_to<GiNaC::numeric>(e))};
        if (GiNaC::is_a<GiNaC::constant>(e))
            return {1, 0, 0, 0};
        if (GiNaC::is_a<GiNaC::add>(e)) {
            ExpansionSize total{0, 0, 0, 0};
            for (const auto& op : e) {
                ExpansionSize part = estimate(op);
                total.terms = capped(total.terms + part.terms);
                total.symbol_degree = std::max(total.symbol_degree, part.symbol_degree);
                total.generator_degree = std::max(total.generator_degree, part.generator_degree);
                total.coefficient_digits =
                    std::max(total.coefficient_digits, part.coefficient_digits);
            }
            return total;
        }
        if (GiNaC::is_a<GiNaC::mul>(e)) {
            ExpansionSize total{1, 0, 0, 0};
            for (const auto& op : e) {
                ExpansionSize part = estimate(op);
                // A coefficient of the product sums up to terms of products of coefficients.
                total.coefficient_digits =
                    capped(total.coefficient_digits + part.coefficient_digits +
                           std::log10(std::max(1.0, std::min(total.terms, part.terms))));
                total.terms = capped(total.terms * part.terms);
                total.symbol_degree = capped(total.symbol_degree + part.symbol_degree);
                total.generator_degree = capped(total.generator_degree + part.generator_degree);
            }
            return total;
        }
        if (GiNaC::is_a<GiNaC::power>(e)) {
            const GiNaC::ex& exponent = e.op(1);
            if (GiNaC::is_a<GiNaC::numeric>(exponent) &&
                exponent.info(GiNaC::info_flags::integer)) {
                double k = std::fabs(GiNaC::ex_to<GiNaC::numeric>(exponent).to_double());
                ExpansionSize base = estimate(e.op(0));
                ExpansionSize result;
                result.terms = multiset_count(base.terms, k);
                result.symbol_degree = capped(base.symbol_degree * k);
                result.generator_degree = capped(base.generator_degree * k);
                // The multinomial coefficients are at most terms**k.
                result.coefficient_digits =
                    capped(k * (base.coefficient_digits + std::log10(std::max(1.0, base.terms))));
                return result;
            }
        }
        // Any other atom: functions and powers with other exponents; their insides expand too.
        for (const auto& op : e)
            check_expansion_limits(op);
        generators_.insert(e);
        return {1, 0, 1, 0};
    }

    // Fewer terms than the dense polynomial in all generators of the given degree can have.
    double bounded_terms(const ExpansionSize& size) const {
        double dense = std::pow(size.generator_degree + 1, static_cast<double>(generators_.size()));
        return std::min(size.terms, capped(dense));
    }

  private:
    static double number_digits(const GiNaC::numeric& n) {
        if (!n.is_crational())
            return 0;
        auto digits = [](const GiNaC::numeric& q) {
            return std::max(q.numer().int_length(), q.denom().int_length()) * std::log10(2.0);
        };
        return std::max(digits(n.real()), digits(n.imag()));
    }

    std::set<GiNaC::ex, GiNaC::ex_is_less> generators_;
};

}  // namespace

void check_expansion_limits(const GiNaC::ex& e) {
    ExpansionEstimator estimator;
    ExpansionSize size = estimator.estimate(e);
    check_polynomial_degree(size.symbol_degree);
    const double terms = estimator.bounded_terms(size);
    check_expanded_terms(terms);
    // GiNaC forms every multinomial term of a power of a sum before it collects them: the
    // work grows with their count, not only with the terms that remain.
    check_expanded_digits(std::max(terms * size.coefficient_digits,
                                   size.terms * std::max(1.0, size.coefficient_digits) / 5));
}

GiNaC::ex expand(const GiNaC::ex& e) {
    check_expansion_limits(e);
    return e.expand();
}

GiNaC::ex collect(const GiNaC::ex& e, const GiNaC::symbol& s) {
    check_expansion_limits(e);
    try {
        return e.collect(s);
    } catch (const std::exception&) {
        // GiNaC cannot collect in powers with non-integer exponents (sqrt(x) - 2); such an
        // expression has no powers of s to gather, so it stays as it is.
        return e;
    }
}

GiNaC::ex PolynomialView::coefficient(int power) const {
    if (power < 0 || power > degree)
        return 0;
    return coefficients[degree - power];
}

std::optional<PolynomialView> as_polynomial(const GiNaC::ex& e, const GiNaC::symbol& s) {
    if (!e.is_polynomial(s))
        return std::nullopt;
    GiNaC::ex expanded = cas::expand(e);
    PolynomialView view;
    view.degree = expanded.is_zero() ? 0 : expanded.degree(s);
    check_polynomial_degree(view.degree);
    view.coefficients.assign(view.degree + 1, GiNaC::ex(0));
    // One pass over the terms keeps this linear in the number of terms.
    auto add_term = [&](const GiNaC::ex& term) {
        int k = term.degree(s);
        view.coefficients[view.degree - k] += term.coeff(s, k);
    };
    if (GiNaC::is_a<GiNaC::add>(expanded)) {
        for (const auto& term : expanded)
            add_term(term);
    } else {
        add_term(expanded);
    }
    for (auto& c : view.coefficients)
        c = c.expand();
    return view;
}

// A product as printed: (a - x)**3 reads -(x - a)**3, which GiNaC may hold either way.
bool is_product(const GiNaC::ex& e) {
    return GiNaC::is_a<GiNaC::mul>(e) || product_operands(e).size() > 1;
}

bool contains_product(const GiNaC::ex& e) {
    if (is_product(e))
        return true;
    for (const auto& op : e) {
        if (contains_product(op))
            return true;
    }
    return false;
}

bool contains(const GiNaC::ex& e, const GiNaC::symbol& s) {
    return e.has(s);
}

int degree(const GiNaC::ex& e, const GiNaC::symbol& s) {
    auto view = as_polynomial(e, s);
    if (!view) {
        throw CasError(print(e) + " is not a polynomial in " + s.get_name());
    }
    return view->degree;
}

GiNaC::ex square_root(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::numeric>(e)) {
        const auto& n = GiNaC::ex_to<GiNaC::numeric>(e);
        if (n.is_rational())
            return detail::rational_square_root(n);
        if (n.is_crational()) {
            // sqrt(a + b*I) = p + q*I with p = sqrt((|z| + a)/2), q = sign(b)*sqrt((|z| - a)/2).
            const GiNaC::numeric a = n.real();
            const GiNaC::numeric b = n.imag();
            GiNaC::ex modulus = detail::rational_square_root(a * a + b * b);
            GiNaC::ex p = detail::simplify_radicals(GiNaC::sqrt((modulus + a) / 2));
            GiNaC::ex q = detail::simplify_radicals(GiNaC::sqrt((modulus - a) / 2));
            return (p + (b.is_negative() ? -q : q) * GiNaC::I).expand();
        }
    }
    return GiNaC::sqrt(e);
}

}  // namespace cas
