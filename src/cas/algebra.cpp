// expand, collect, the polynomial view and the structural tests.
#include "cas/algebra.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cas/detail/flint_bridge.h"
#include "cas/detail/quotient.h"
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
    double factors = 0;             // most factors in one term
};

constexpr double HUGE_SIZE = 1e300;

double capped(double v) {
    return std::isfinite(v) ? std::min(v, HUGE_SIZE) : HUGE_SIZE;
}

// Number of monomials of degree k in t terms: binomial(t + k - 1, k).
double multiset_count(double t, double k) {
    if (t <= 1)
        return 1;
    // The difference of lgamma keeps no digit once t is far beyond 10**12, where t + k is t in
    // doubles: (A**9 + 4)**8, with some 10**300 terms in A**9 + 4, counted 0.5.
    if (t + k < 1e12)
        return capped(std::exp(std::lgamma(t + k) - std::lgamma(k + 1) - std::lgamma(t)) + 0.5);
    // binomial(n + m, m) for the larger n and the smaller m of k and t - 1, as the product of
    // (n + i)/i for i up to m; beyond m = 1000 it is above binomial(2000, 1000), 10**600.
    const double n = std::max(k, t - 1);
    const double m = std::min(k, t - 1);
    if (m > 1000)
        return HUGE_SIZE;
    double count = 1;
    for (double i = 1; i < m + 1 && count < HUGE_SIZE; ++i)
        count = capped(count * (n + i) / i);
    return count;
}

// What expanding a whole expression costs: its size and the work spent on the way.
struct ExpansionCost {
    ExpansionSize size;
    double terms = 1;         // size.terms bounded by the dense polynomial
    double term_factors = 0;  // factors in all terms together
    double work = 0;          // term operations of multiplying sums together
    // The variables normal() cancels a common divisor in, with a sum in a denominator; 0
    // without one.
    double gcd_variables = 0;
    // The terms normal() takes that divisor from: the more of the numerator's and the
    // denominator's.
    double gcd_terms = 0;
    // The same for the insides of functions and exponents, which normal() brings over one
    // denominator each: the terms and variables of the one that costs most.
    double inner_gcd_terms = 0;
    double inner_gcd_variables = 0;
    // Function arguments and symbolic exponents inside, which expand() and normal() expand
    // too: the most terms of one, and the largest size of one, its terms times its own.
    double inner_terms = 0;
    double nested = 0;
    // The most digits one term carries in the numbers inside its functions and exponents.
    double nested_digits = 0;
    double generators = 0;  // the symbols and other atoms the expanded form is a polynomial in
};

// The costs of the functions and exponents inside one expression, each estimated once: the
// terms of a sum built from it share them, as every term of x*(x + 1)**50*2**((y + 1)**40)
// expanded shares its exponent. The entries hold the parts, so no address is reused.
using InsideCosts = std::unordered_map<const GiNaC::basic*, std::pair<GiNaC::ex, ExpansionCost>>;

ExpansionCost expansion_cost(const GiNaC::ex& e, InsideCosts& insides);
void check_cost(const ExpansionCost& cost);

// Term operations counted for each term of a power of a sum with complex coefficients, per
// unit of the exponent.
constexpr double COMPLEX_POWER_WORK = 1000;

class ExpansionEstimator {
  public:
    explicit ExpansionEstimator(InsideCosts& insides) : insides_(insides) {}

    ExpansionSize estimate(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::symbol>(e)) {
            generators_.insert(e);
            return {1, 1, 1, 0, 1};
        }
        if (GiNaC::is_a<GiNaC::numeric>(e)) {
            const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(e);
            if (!n.is_crational())
                floats_.insert(e);
            return {1, 0, 0, number_digits(n), 0};
        }
        if (GiNaC::is_a<GiNaC::constant>(e))
            return {1, 0, 0, 0, 1};
        if (GiNaC::is_a<GiNaC::add>(e)) {
            ExpansionSize total{0, 0, 0, 0, 0};
            for (const auto& op : e) {
                ExpansionSize part = estimate(op);
                total.terms = capped(total.terms + part.terms);
                total.symbol_degree = std::max(total.symbol_degree, part.symbol_degree);
                total.generator_degree = std::max(total.generator_degree, part.generator_degree);
                total.coefficient_digits =
                    std::max(total.coefficient_digits, part.coefficient_digits);
                total.factors = std::max(total.factors, part.factors);
            }
            return total;
        }
        if (GiNaC::is_a<GiNaC::mul>(e)) {
            ExpansionSize total{1, 0, 0, 0, 0};
            for (const auto& op : e) {
                ExpansionSize part = estimate(op);
                // GiNaC multiplies two sums by adding the products with one term to a growing
                // sum, each time copying it: the larger count times the terms of the result.
                if (total.terms > 1 && part.terms > 1) {
                    const double result =
                        std::min(capped(total.terms * part.terms),
                                 dense_terms(total.generator_degree + part.generator_degree));
                    work_ = capped(work_ + std::max(total.terms, part.terms) * result);
                }
                // A coefficient of the product sums up to terms of products of coefficients.
                total.coefficient_digits =
                    capped(total.coefficient_digits + part.coefficient_digits +
                           std::log10(std::max(1.0, std::min(total.terms, part.terms))));
                total.terms = capped(total.terms * part.terms);
                total.symbol_degree = capped(total.symbol_degree + part.symbol_degree);
                total.generator_degree = capped(total.generator_degree + part.generator_degree);
                total.factors = capped(total.factors + part.factors);
            }
            return total;
        }
        if (GiNaC::is_a<GiNaC::power>(e)) {
            const GiNaC::ex& exponent = e.op(1);
            if (GiNaC::is_a<GiNaC::numeric>(exponent) &&
                exponent.info(GiNaC::info_flags::integer)) {
                double k = std::fabs(GiNaC::ex_to<GiNaC::numeric>(exponent).to_double());
                if (k >= 2)
                    ++raised_;
                const ExpansionSize base = estimate(e.op(0));
                if (k >= 2)
                    --raised_;
                const ExpansionSize powered = power_size(base, k);
                if (GiNaC::is_a<GiNaC::add>(e.op(0)) && exponent.info(GiNaC::info_flags::negative))
                    sum_denominator_ = true;
                // GiNaC raises a sum with complex coefficients a hundred times slower than
                // one with real ones: ((3 - I)*x + y)**500 took 2 s, its work growing with
                // the terms times the exponent.
                if (k >= 2 && GiNaC::is_a<GiNaC::add>(e.op(0)) && has_complex_coefficient(e.op(0)))
                    work_ = capped(work_ + COMPLEX_POWER_WORK * powered.terms * k);
                return powered;
            }
            // A fractional power of a sum stays as it is, until a power around it multiplies
            // it by itself: (c*S**(9/2) + 1)**9 holds S**36 multiplied out. Inside such a
            // power its whole part counts as if expanded.
            if (raised_ > 0 && GiNaC::is_a<GiNaC::numeric>(exponent) &&
                GiNaC::is_a<GiNaC::add>(e.op(0)) && exponent.info(GiNaC::info_flags::rational)) {
                const double whole =
                    std::floor(std::fabs(GiNaC::ex_to<GiNaC::numeric>(exponent).to_double()));
                if (whole >= 1) {
                    ExpansionSize powered = power_size(estimate(e.op(0)), whole);
                    generators_.insert(e);
                    powered.generator_degree = capped(powered.generator_degree + 1);
                    powered.factors = capped(powered.factors + 1);
                    return powered;
                }
            }
            // GiNaC expands a sum to the power n + b as (sum)**n*(sum)**b, where n is the
            // constant term of the expanded exponent: ((x + 4)**9) has 4**9.
            // A negative n counts too: over one denominator the power is turned around; and a
            // fraction, whose whole part normal() raises the base's content to.
            const double n =
                GiNaC::is_a<GiNaC::numeric>(exponent) ? 0 : std::abs(expanded_constant(exponent));
            if (n >= 2) {
                // Each part is looked at once: nested powers of this kind would otherwise be
                // estimated twice per level.
                if (GiNaC::is_a<GiNaC::add>(e.op(0))) {
                    ExpansionSize powered = power_size(estimate(e.op(0)), n);
                    const ExpansionCost inside = inside_cost(exponent);
                    record_inside(inside);
                    generators_.insert(e);
                    powered.generator_degree = capped(powered.generator_degree + 1);
                    powered.factors = capped(powered.factors + std::max(1.0, inside.term_factors));
                    return powered;
                }
                // A number, or a product's coefficient, is raised to n: 4**(n + b) holds 4**n,
                // (3*x**8)**(n + b) holds 3**n.
                if (GiNaC::is_a<GiNaC::mul>(e.op(0)) || GiNaC::is_a<GiNaC::numeric>(e.op(0))) {
                    const GiNaC::ex coefficient = GiNaC::is_a<GiNaC::numeric>(e.op(0))
                                                      ? e.op(0)
                                                      : e.op(0).op(e.op(0).nops() - 1);
                    ExpansionSize rest = atom_size(e);
                    if (GiNaC::is_a<GiNaC::numeric>(coefficient)) {
                        rest.coefficient_digits =
                            capped(n * number_digits(GiNaC::ex_to<GiNaC::numeric>(coefficient)));
                    }
                    return rest;
                }
            }
        }
        return atom_size(e);
    }

    // A term of the sum with a number that is not real as its coefficient.
    static bool has_complex_coefficient(const GiNaC::ex& sum) {
        for (const auto& term : sum) {
            const GiNaC::ex coefficient =
                GiNaC::is_a<GiNaC::mul>(term) ? term.op(term.nops() - 1) : term;
            if (GiNaC::is_a<GiNaC::numeric>(coefficient) &&
                !GiNaC::ex_to<GiNaC::numeric>(coefficient).is_real())
                return true;
        }
        return false;
    }

    // Fewer terms than the dense polynomial in all generators of the given degree can have.
    double bounded_terms(const ExpansionSize& size) const {
        return std::min(size.terms, dense_terms(size.generator_degree));
    }

    double work() const { return work_; }
    // The variables normal() works with: symbols, the atoms it takes for symbols, and floats,
    // each of which it replaces by a symbol of its own.
    double variables() const { return double(generators_.size() + floats_.size()); }
    double generator_count() const {
        return capped(static_cast<double>(generators_.size()) + split_generators_);
    }
    // Whether a power of a sum stands in a denominator: normal() then takes the greatest common
    // divisor of the numerator and the denominator, both expanded.
    bool sum_denominator() const { return sum_denominator_; }
    double inner_gcd_terms() const { return inner_gcd_terms_; }
    double inner_gcd_variables() const { return inner_gcd_variables_; }
    double inner_terms() const { return inner_terms_; }
    double nested() const { return nested_; }
    double nested_digits() const { return nested_digits_; }

  private:
    static ExpansionSize power_size(const ExpansionSize& base, double k) {
        ExpansionSize result;
        result.terms = multiset_count(base.terms, k);
        result.symbol_degree = capped(base.symbol_degree * k);
        result.generator_degree = capped(base.generator_degree * k);
        // The multinomial coefficients are at most terms**k.
        result.coefficient_digits =
            capped(k * (base.coefficient_digits + std::log10(std::max(1.0, base.terms))));
        // A term multiplies at most k terms of the base, and no more than there are.
        result.factors = capped(base.factors * std::min(k, base.terms));
        return result;
    }

    // The constant term of e expanded, in doubles: what GiNaC keeps as the overall coefficient
    // of the sum. NaN when it is not real.
    static double expanded_constant(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::numeric>(e)) {
            const auto& n = GiNaC::ex_to<GiNaC::numeric>(e);
            return n.is_real() ? capped_signed(n.to_double()) : std::nan("");
        }
        if (GiNaC::is_a<GiNaC::add>(e)) {
            double sum = 0;
            for (const auto& op : e)
                sum = capped_signed(sum + expanded_constant(op));
            return sum;
        }
        if (GiNaC::is_a<GiNaC::mul>(e)) {
            // A factor without a constant part makes the product have none, whatever its
            // coefficient: (2 + I)*x has the constant part 0.
            double product = 1;
            for (const auto& op : e) {
                const double c = expanded_constant(op);
                if (c == 0)
                    return 0;
                product = capped_signed(product * c);
            }
            return product;
        }
        if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::numeric>(e.op(1)) &&
            e.op(1).info(GiNaC::info_flags::nonnegint)) {
            return capped_signed(std::pow(expanded_constant(e.op(0)),
                                          GiNaC::ex_to<GiNaC::numeric>(e.op(1)).to_double()));
        }
        // Symbols, functions and other powers have no constant part.
        return 0;
    }

    static double capped_signed(double v) {
        if (std::isnan(v))
            return v;
        return std::clamp(v, -HUGE_SIZE, HUGE_SIZE);
    }

    // Functions and powers with other exponents: their insides expand too.
    ExpansionSize atom_size(const GiNaC::ex& e) {
        double factors = 1;
        double exponent_terms = 1;
        for (const auto& op : e) {
            const ExpansionCost inside = inside_cost(op);
            record_inside(inside);
            // a**(b + c) expands to a**b*a**c: one factor for every term of the exponent.
            if (GiNaC::is_a<GiNaC::power>(e) && op.is_equal(e.op(1))) {
                factors = std::max(1.0, inside.term_factors);
                exponent_terms = std::max(1.0, inside.terms);
            }
        }
        // ... and each of those powers is a generator of its own: X**((3*y + A)**493) expanded
        // is a product of 494 powers of X.
        if (generators_.insert(e).second)
            split_generators_ = capped(split_generators_ + exponent_terms - 1);
        return {1, 0, 1, 0, factors};
    }

    double dense_terms(double generator_degree) const {
        return capped(std::pow(generator_degree + 1, static_cast<double>(generators_.size())));
    }

    static double number_digits(const GiNaC::numeric& n) {
        if (!n.is_crational())
            return 0;
        auto digits = [](const GiNaC::numeric& q) {
            return std::max(q.numer().int_length(), q.denom().int_length()) * std::log10(2.0);
        };
        return std::max(digits(n.real()), digits(n.imag()));
    }

    // The cost of a function argument or an exponent, checked against the limits.
    ExpansionCost inside_cost(const GiNaC::ex& e) {
        const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
        if (const auto it = insides_.find(key); it != insides_.end())
            return it->second.second;
        const ExpansionCost cost = expansion_cost(e, insides_);
        check_cost(cost);
        insides_.emplace(key, std::make_pair(e, cost));
        return cost;
    }

    void record_inside(const ExpansionCost& inside) {
        const auto gcd_work = [](double terms, double variables) {
            return terms * variables * variables * variables;
        };
        const double worst = gcd_work(inner_gcd_terms_, inner_gcd_variables_);
        if (gcd_work(inside.gcd_terms, inside.gcd_variables) > worst) {
            inner_gcd_terms_ = inside.gcd_terms;
            inner_gcd_variables_ = inside.gcd_variables;
        }
        if (gcd_work(inside.inner_gcd_terms, inside.inner_gcd_variables) >
            gcd_work(inner_gcd_terms_, inner_gcd_variables_)) {
            inner_gcd_terms_ = inside.inner_gcd_terms;
            inner_gcd_variables_ = inside.inner_gcd_variables;
        }
        work_ = capped(work_ + inside.work);
        inner_terms_ = std::max({inner_terms_, inside.terms, inside.inner_terms});
        nested_ = std::max(nested_, capped(inside.terms * std::max(1.0, inside.nested)));
        nested_digits_ = std::max(
            nested_digits_,
            capped(inside.terms * (inside.size.coefficient_digits + inside.nested_digits)));
    }

    InsideCosts& insides_;
    std::set<GiNaC::ex, GiNaC::ex_is_less> generators_;
    double split_generators_ = 0;
    std::set<GiNaC::ex, GiNaC::ex_is_less> floats_;
    bool sum_denominator_ = false;
    int raised_ = 0;  // integer powers of 2 or more around the part estimated
    double inner_gcd_terms_ = 0;
    double inner_gcd_variables_ = 0;
    double work_ = 0;
    double inner_terms_ = 0;
    double nested_ = 0;
    double nested_digits_ = 0;
};

// The terms of the numerator and of the denominator normal() brings e to, estimated from
// above. A nested quotient multiplies them: a/(b + c/d) is a*d/(b*d + c), and a sum of
// quotients has the product of their distinct denominators. Functions and powers with other
// exponents are one term each, as normal() takes them for symbols.
class OverOneDenominator {
  public:
    struct Terms {
        double numerator = 1;
        double denominator = 1;
    };

    Terms operator()(const GiNaC::ex& e) {
        const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
        if (const auto it = done_.find(key); it != done_.end())
            return it->second.second;
        const Terms terms = estimate(e);
        done_.emplace(key, std::make_pair(e, terms));
        return terms;
    }

  private:
    Terms estimate(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::mul>(e)) {
            Terms total;
            for (const auto& op : e) {
                const Terms part = (*this)(op);
                total.numerator = capped(total.numerator * part.numerator);
                total.denominator = capped(total.denominator * part.denominator);
            }
            return total;
        }
        if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer)) {
            const double k = std::fabs(GiNaC::ex_to<GiNaC::numeric>(e.op(1)).to_double());
            const Terms base = (*this)(e.op(0));
            const Terms powered{multiset_count(base.numerator, k),
                                multiset_count(base.denominator, k)};
            if (e.op(1).info(GiNaC::info_flags::negative))
                return {powered.denominator, powered.numerator};
            return powered;
        }
        if (GiNaC::is_a<GiNaC::add>(e))
            return sum(e);
        return {};
    }

    // Terms with the same denominator are added first; the others are brought over the
    // product of the distinct denominators.
    Terms sum(const GiNaC::ex& e) {
        double whole_terms = 0;  // the terms without a denominator
        std::vector<std::pair<GiNaC::ex, Terms>> quotients;
        for (const auto& term : e) {
            const Terms part = (*this)(term);
            if (part.denominator <= 1) {
                whole_terms = capped(whole_terms + part.numerator);
                continue;
            }
            const GiNaC::ex divisor = denominator_of(term);
            const auto same = std::find_if(quotients.begin(), quotients.end(), [&](const auto& q) {
                return q.first.is_equal(divisor);
            });
            if (same == quotients.end())
                quotients.emplace_back(divisor, part);
            else
                same->second.numerator = capped(same->second.numerator + part.numerator);
        }
        Terms total{whole_terms, 1};
        for (const auto& [divisor, part] : quotients) {
            total.numerator =
                capped(total.numerator * part.denominator + part.numerator * total.denominator);
            total.denominator = capped(total.denominator * part.denominator);
        }
        return total;
    }

    // What a term with a denominator is divided by, as a key: the bases of its negative powers,
    // and its factors that hold quotients inside.
    GiNaC::ex denominator_of(const GiNaC::ex& term) {
        if (GiNaC::is_a<GiNaC::mul>(term)) {
            GiNaC::exvector divisors;
            for (const auto& f : term) {
                if ((*this)(f).denominator > 1)
                    divisors.push_back(denominator_of(f));
            }
            return GiNaC::mul(divisors);
        }
        if (GiNaC::is_a<GiNaC::power>(term) && term.op(1).info(GiNaC::info_flags::negative))
            return GiNaC::pow(term.op(0), -term.op(1));
        return term;
    }

    // Each entry holds its part, so no address is reused while the estimate runs: the factors
    // of a product are built anew each time they are read.
    std::unordered_map<const GiNaC::basic*, std::pair<GiNaC::ex, Terms>> done_;
};

ExpansionCost expansion_cost(const GiNaC::ex& e, InsideCosts& insides) {
    ExpansionEstimator estimator(insides);
    ExpansionCost cost;
    cost.size = estimator.estimate(e);
    cost.terms = estimator.bounded_terms(cost.size);
    cost.term_factors = capped(cost.terms * std::max(1.0, cost.size.factors));
    cost.work = estimator.work();
    if (estimator.sum_denominator()) {
        cost.gcd_variables = estimator.variables();
        const OverOneDenominator::Terms over = OverOneDenominator()(e);
        cost.gcd_terms = std::max({cost.terms, over.numerator, over.denominator});
    }
    cost.inner_gcd_terms = estimator.inner_gcd_terms();
    cost.inner_gcd_variables = estimator.inner_gcd_variables();
    cost.inner_terms = estimator.inner_terms();
    cost.nested = estimator.nested();
    cost.nested_digits = estimator.nested_digits();
    cost.generators = estimator.generator_count();
    return cost;
}

ExpansionCost expansion_cost(const GiNaC::ex& e) {
    InsideCosts insides;
    return expansion_cost(e, insides);
}

void check_cost(const ExpansionCost& cost) {
    check_polynomial_degree(cost.size.symbol_degree);
    check_expanded_terms(cost.terms);
    // GiNaC forms every multinomial term of a power of a sum before it collects them: the
    // work grows with their count, not only with the terms that remain.
    check_expanded_digits(
        std::max(cost.terms * cost.size.coefficient_digits,
                 cost.size.terms * std::max(1.0, cost.size.coefficient_digits) / 5));
    check_expanded_factors(cost.term_factors);
    check_expansion_work(cost.work);
    // Each term carries the insides: x*x**133**(...)*(x + A + 3)**50 + 7 has 1,327 terms, each
    // holding another such sum in an exponent.
    check_normal_nested_terms(cost.terms * std::max(1.0, cost.nested));
    // ... and the numbers inside them: in X**((X**((3*x + A)**493)*x + A*x)**49) each of the
    // 50 terms of the exponent holds the 494 coefficients of (3*x + A)**493 in exponents.
    check_expanded_digits(cost.terms * cost.nested_digits);
}

}  // namespace

void check_expansion_limits(const GiNaC::ex& e) {
    check_cost(expansion_cost(e));
}

namespace {

// u as check_real_part_limits estimates it; each part shared by others is rebuilt once.
class SplitParts {
  public:
    GiNaC::ex operator()(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::numeric>(e) || GiNaC::is_a<GiNaC::constant>(e))
            return e;
        const auto found = done_.find(e);
        if (found != done_.end())
            return found->second;
        GiNaC::ex split;
        if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer)) {
            const GiNaC::ex base = (*this)(e.op(0));
            split = GiNaC::pow(base, GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(e.op(1))));
            // 1/w is conjugate(w)/(real_part(w)**2 + imag_part(w)**2), its divisor multiplied
            // out and held in every term.
            if (e.op(1).info(GiNaC::info_flags::negative) && GiNaC::is_a<GiNaC::add>(base)) {
                split *= GiNaC::symbol();
                divisors_.push_back(GiNaC::pow(base, 2));
            }
        } else if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::numeric>(e.op(0))) {
            // GiNaC writes the real part of 2**u as 2**real_part(u)*cos(...), and expanding it
            // takes the number out of the exponent: 2**((k - 5)**95) holds 2**(-5**95). Its
            // imaginary part is a term of its own, with sin(...).
            split = GiNaC::pow(e.op(0), (*this)(e.op(1))) *
                    (GiNaC::symbol() + GiNaC::I * GiNaC::symbol());
        } else if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
            GiNaC::exvector parts;
            parts.reserve(e.nops());
            for (const auto& part : e)
                parts.push_back((*this)(part));
            split = GiNaC::is_a<GiNaC::add>(e) ? GiNaC::ex(GiNaC::add(parts))
                                               : GiNaC::ex(GiNaC::mul(parts));
        } else if (GiNaC::is_a<GiNaC::power>(e)) {
            // abs(b)**real_part(c)*exp(-imag_part(c)*atan2(...)) for b**c, expanded: the parts
            // of c are multiplied out, and in x**133**((y*x + 14)**20) they hold 133**(14**20).
            // Its real and imaginary parts are a term each, with cos(...) and sin(...).
            split = GiNaC::pow((*this)(e.op(0)), (*this)(e.op(1))) *
                    (GiNaC::symbol() + GiNaC::I * GiNaC::symbol());
        } else {
            // A symbol or a function: GiNaC writes its real and imaginary parts as one term
            // each, exp(real_part(u))*cos(imag_part(u)) for exp(u), and multiplies out the
            // parts of the argument.
            split = GiNaC::symbol() + GiNaC::I * GiNaC::symbol();
            for (const auto& argument : e)
                arguments_.push_back((*this)(argument));
        }
        done_.emplace(e, split);
        return split;
    }

    // The arguments of the functions met, as estimated.
    const GiNaC::exvector& arguments() const { return arguments_; }
    // The divisors of the quotients met, squared as estimated.
    const GiNaC::exvector& divisors() const { return divisors_; }

  private:
    std::map<GiNaC::ex, GiNaC::ex, GiNaC::ex_is_less> done_;
    GiNaC::exvector arguments_;
    GiNaC::exvector divisors_;
};

// The parts counted, by address, each kept beside its count: the operands GiNaC hands out of a
// sum or product are built anew, and once freed, another took the address and its count. The
// real part of a power that a fuzz input simplified, 14,178 parts, was counted as 108, in a
// number of parts that changed from run to run.
using Counted = std::unordered_map<const GiNaC::basic*, std::pair<GiNaC::ex, double>>;

// The sum over the parts of e, each counted every time it is met and worked out once, of what
// `own` makes of a part from the sum below it. A part GiNaC shares is walked again each time
// it is met by evalf(), subs() and the printers.
template <class Own>
double counted_each_time(const GiNaC::ex& e, Counted& done, Own&& own) {
    if (e.nops() == 0)
        return 1;
    const auto found = done.find(&GiNaC::ex_to<GiNaC::basic>(e));
    if (found != done.end())
        return found->second.second;
    double below = 0;
    for (const auto& part : e)
        below = capped(below + counted_each_time(part, done, own));
    const double value = own(e, below);
    done.emplace(&GiNaC::ex_to<GiNaC::basic>(e), std::pair(e, value));
    return value;
}

// The parts GiNaC works out to take the real part of u: a product or a power needs the real
// and the imaginary part of each operand, and so does a function for its argument (exp), so
// each level of them doubles the work below it, without reuse, and the printed text grows
// alike.
double real_part_work(const GiNaC::ex& u) {
    Counted done;
    return counted_each_time(u, done, [](const GiNaC::ex& e, double below) {
        const double work = GiNaC::is_a<GiNaC::add>(e) ? below : capped(2 * below);
        // An integer power n is multiplied out as (a + I*b)**n: n + 1 terms for its parts.
        if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer))
            return capped(
                work * std::max(1.0, std::abs(GiNaC::ex_to<GiNaC::numeric>(e.op(1)).to_double())));
        return work;
    });
}

}  // namespace

double unrolled_parts(const GiNaC::ex& e) {
    Counted done;
    return counted_each_time(e, done,
                             [](const GiNaC::ex&, double below) { return capped(1 + below); });
}

void check_unrolled_size(const GiNaC::ex& e) {
    check_unrolled_parts(unrolled_parts(e));
}

void check_real_part_doubling(const GiNaC::ex& u) {
    check_real_part_work(real_part_work(u));
}

void check_real_part_limits(const GiNaC::ex& u) {
    check_real_part_doubling(u);
    SplitParts split;
    // Each term holds its factors and the parts inside them, which are written out each time
    // they are met.
    const ExpansionCost cost = expansion_cost(split(u));
    check_cost(cost);
    double held = cost.nested;
    // Alone, 1/w keeps its divisor as two squares; multiplied by anything, GiNaC expands the
    // product, and the divisor with it.
    for (const GiNaC::ex& divisor :
         GiNaC::is_a<GiNaC::power>(u) ? GiNaC::exvector{} : split.divisors()) {
        const ExpansionCost divided = expansion_cost(divisor);
        check_cost(divided);
        held = std::max(held, divided.term_factors);
    }
    check_unrolled_parts(capped(cost.term_factors + cost.terms * held));
    for (const GiNaC::ex& argument : split.arguments())
        check_expansion_limits(argument);
}

void check_factor_expansion(const GiNaC::ex& e) {
    const ExpansionCost cost = expansion_cost(e);
    check_factor_work(cost.term_factors, static_cast<std::size_t>(std::min(cost.generators, 1e9)));
}

double checked_nested_terms(const GiNaC::ex& e) {
    const ExpansionCost cost = expansion_cost(e);
    check_cost(cost);
    return capped(cost.terms * std::max(1.0, cost.nested));
}

namespace {

// e with each operand replaced by what `replace` makes of it; e itself where none changed.
// GiNaC's subs() cannot do this for whole parts: it returns a power that it rebuilt on the way
// down without looking it up, and a child is rebuilt wherever GiNaC hands out a number that it
// keeps once, such as 2.
template <class Replace>
GiNaC::ex with_operands(const GiNaC::ex& e, Replace&& replace) {
    GiNaC::exvector parts;
    parts.reserve(e.nops());
    bool changed = false;
    for (const GiNaC::ex& op : e) {
        parts.push_back(replace(op));
        changed = changed || !GiNaC::are_ex_trivially_equal(parts.back(), op);
    }
    if (!changed)
        return e;
    if (GiNaC::is_a<GiNaC::add>(e))
        return GiNaC::add(parts);
    if (GiNaC::is_a<GiNaC::mul>(e))
        return GiNaC::mul(parts);
    if (GiNaC::is_a<GiNaC::power>(e))
        return GiNaC::pow(parts[0], parts[1]);
    // Every other container hands its operands to map() in the order of op().
    struct InOrder : GiNaC::map_function {
        explicit InOrder(const GiNaC::exvector& p) : parts(p) {}
        GiNaC::ex operator()(const GiNaC::ex&) override { return parts[next++]; }
        const GiNaC::exvector& parts;
        std::size_t next = 0;
    } in_order(parts);
    return e.map(in_order);
}

// Powers of sums in one symbol with rational coefficients, multiplied out by FLINT before GiNaC
// expands the rest: GiNaC forms every multinomial term, 8,001 of them with numbers of 100
// digits for (x**2 + 3*x + 7)**125 (40 ms), where FLINT's powering takes a fraction of a
// millisecond. The expanded form is the same either way.
class PolynomialPowers {
  public:
    // e with such powers multiplied out. Rebuilt only where there is one: a rebuilt sum or
    // product loses the marks GiNaC keeps on it, and expand() and normal() would work it out
    // again.
    GiNaC::ex operator()(const GiNaC::ex& e) {
        if ((!GiNaC::is_a<GiNaC::add>(e) && !GiNaC::is_a<GiNaC::mul>(e) &&
             !GiNaC::is_a<GiNaC::power>(e)) ||
            e.info(GiNaC::info_flags::expanded))
            return e;
        const GiNaC::ex rebuilt =
            with_operands(e, [this](const GiNaC::ex& op) { return (*this)(op); });
        if (!GiNaC::is_a<GiNaC::power>(rebuilt) || !GiNaC::is_a<GiNaC::add>(rebuilt.op(0)) ||
            !rebuilt.op(1).info(GiNaC::info_flags::posint))
            return rebuilt;
        const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(rebuilt.op(1));
        // Few multinomial terms are no work for GiNaC, unless the base was rebuilt.
        if (GiNaC::are_ex_trivially_equal(rebuilt, e) &&
            n.to_double() * double(e.op(0).nops()) < MIN_WORK)
            return e;
        if (auto result = multiplied_out(rebuilt.op(0), n))
            return *result;
        return rebuilt;
    }

  private:
    static constexpr double MIN_WORK = 32;

    // base**n by FLINT, where base is a sum in one symbol with enough multinomial terms.
    static std::optional<GiNaC::ex> multiplied_out(const GiNaC::ex& given_base,
                                                   const GiNaC::numeric& n) {
        const GiNaC::ex base = given_base.expand();
        // Few multinomial terms are no work for GiNaC.
        if (!GiNaC::is_a<GiNaC::add>(base) || n.to_double() * double(base.nops()) < MIN_WORK ||
            n > GiNaC::numeric(MAX_POLYNOMIAL_DEGREE))
            return std::nullopt;
        const GiNaC::symbol* s = nullptr;
        for (auto it = base.preorder_begin(); it != base.preorder_end(); ++it) {
            if (!GiNaC::is_a<GiNaC::symbol>(*it))
                continue;
            if (s && !it->is_equal(*s))
                return std::nullopt;
            s = &GiNaC::ex_to<GiNaC::symbol>(*it);
        }
        if (!s)
            return std::nullopt;
        const GiNaC::symbol variable = *s;
        if (auto power = detail::polynomial_power(base, variable, n.to_long()))
            return *power;
        return std::nullopt;
    }
};

}  // namespace

GiNaC::ex expand_unchecked(const GiNaC::ex& e) {
    PolynomialPowers powers;
    return powers(e).expand();
}

GiNaC::ex expand(const GiNaC::ex& e) {
    check_expansion_limits(e);
    return expand_unchecked(e);
}

bool check_power_apart(const GiNaC::ex& e, void (*check)(const GiNaC::ex&)) {
    if (!GiNaC::is_a<GiNaC::power>(e) || GiNaC::is_a<GiNaC::numeric>(e.op(1)))
        return false;
    check(e.op(0));
    check(e.op(1));
    return true;
}

namespace {

void check_normal_cost(const ExpansionCost& cost) {
    check_cost(cost);
    check_normal_terms(cost.terms);
    check_normal_gcd_work(cost.gcd_terms, cost.gcd_variables);
    check_normal_gcd_work(cost.inner_gcd_terms, cost.inner_gcd_variables);
    // normal() brings the insides of functions and exponents over one denominator too.
    check_normal_terms(cost.inner_terms);
}

}  // namespace

void check_normal_limits(const GiNaC::ex& e) {
    // normal() keeps products and powers as they are and expands sums: a huge power of a
    // small base is no work.
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& f : e)
            check_normal_limits(f);
        return;
    }
    if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::numeric>(e.op(1))) {
        check_normal_limits(e.op(0));
        return;
    }
    // normal() brings the base and the exponent of 4**((y + 14)**91) over one denominator,
    // and raises nothing: it is no 4**(14**91).
    if (check_power_apart(e, check_normal_limits))
        return;
    check_normal_cost(expansion_cost(e));
}

void check_factor_limits(const GiNaC::ex& sum, bool over_one_denominator) {
    const ExpansionCost cost = expansion_cost(sum);
    check_cost(cost);
    const auto generators = static_cast<std::size_t>(std::min(cost.generators, 1e9));
    check_factor_variables(generators);
    check_factor_work(cost.term_factors, generators);
    if (over_one_denominator)
        check_normal_cost(cost);
}

namespace {

// Whether e holds a power with something other than a number as its exponent.
bool has_symbolic_power(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::power>(e) && !GiNaC::is_a<GiNaC::numeric>(e.op(1)))
        return true;
    for (const auto& op : e) {
        if (has_symbolic_power(op))
            return true;
    }
    return false;
}

// Every power whose exponent holds another such power (a**(x**(2**b))) kept whole as a symbol:
// normal() treats a power with symbols in its exponent as a symbol all the same, but first
// brings its base and exponent over one denominator, in time that grows exponentially with the
// height of such a tower (0.3 s for 14 levels, 7 s for 18).
class TowersAsSymbols {
  public:
    // e with each tower replaced by its symbol, in one walk. An exponent without a symbolic
    // power holds no tower, and is not walked again.
    GiNaC::ex operator()(const GiNaC::ex& e) {
        // A number's power kept unevaluated, 0.5**(10**30), is one symbol too: normal() takes
        // the float for a symbol, and its gcd puts an integer in for it and raises that.
        if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::numeric>(e.op(0)) &&
            GiNaC::is_a<GiNaC::numeric>(e.op(1)))
            return as_symbol(e);
        if (GiNaC::is_a<GiNaC::power>(e) && !GiNaC::is_a<GiNaC::numeric>(e.op(1))) {
            if (!has_symbolic_power(e.op(1))) {
                const GiNaC::ex base = (*this)(e.op(0));
                return GiNaC::are_ex_trivially_equal(base, e.op(0)) ? e : GiNaC::pow(base, e.op(1));
            }
            return as_symbol(e);
        }
        // An integer power of a sum takes one of the sum's two signs, the same for S and -S:
        // GiNaC keeps (-S)**2*S**(-2) apart where the coefficients are floats, and normal()
        // then took 21 s to find S**2 the common divisor in 25 variables.
        if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::add>(e.op(0)) &&
            e.op(1).info(GiNaC::info_flags::integer)) {
            const GiNaC::ex base = (*this)(e.op(0));
            const GiNaC::ex negated = -base;
            if (GiNaC::is_a<GiNaC::add>(negated) && negated.compare(base) < 0) {
                const GiNaC::ex turned = GiNaC::pow(negated, e.op(1));
                return e.op(1).info(GiNaC::info_flags::even) ? turned : -turned;
            }
            return GiNaC::are_ex_trivially_equal(base, e.op(0)) ? e : GiNaC::pow(base, e.op(1));
        }
        if (e.nops() == 0)
            return e;
        return with_operands(e, [this](const GiNaC::ex& op) { return (*this)(op); });
    }

    // The towers put back into a result.
    GiNaC::ex restore(const GiNaC::ex& e) const {
        if (back_.empty())
            return e;
        return e.subs(back_, GiNaC::subs_options::no_pattern);
    }

  private:
    GiNaC::ex as_symbol(const GiNaC::ex& e) {
        const auto known = forward_.find(e);
        if (known != forward_.end())
            return known->second;
        const GiNaC::symbol s;
        forward_.emplace(e, s);
        back_.emplace(s, e);
        return s;
    }

    GiNaC::exmap forward_;
    GiNaC::exmap back_;
};

}  // namespace

namespace {

// Every function and every power whose exponent is no integer kept whole as a symbol, as
// normal() takes them, but without bringing their insides over one denominator first.
class PartsAsSymbols {
  public:
    GiNaC::ex operator()(const GiNaC::ex& e) {
        if (e.nops() == 0)
            return e;
        if (GiNaC::is_a<GiNaC::function>(e) ||
            (GiNaC::is_a<GiNaC::power>(e) && !e.op(1).info(GiNaC::info_flags::integer)))
            return as_symbol(e);
        if (const auto found = done_.find(e); found != done_.end())
            return found->second;
        const GiNaC::ex result =
            with_operands(e, [this](const GiNaC::ex& op) { return (*this)(op); });
        done_.emplace(e, result);
        return result;
    }

    GiNaC::ex restore(const GiNaC::ex& e) const {
        return back_.empty() ? e : e.subs(back_, GiNaC::subs_options::no_pattern);
    }

  private:
    GiNaC::ex as_symbol(const GiNaC::ex& e) {
        if (const auto known = forward_.find(e); known != forward_.end())
            return known->second;
        const GiNaC::symbol s;
        forward_.emplace(e, s);
        back_.emplace(s, e);
        return s;
    }

    std::unordered_map<GiNaC::ex, GiNaC::ex> done_;
    std::unordered_map<GiNaC::ex, GiNaC::ex> forward_;
    GiNaC::exmap back_;
};

}  // namespace

// normal() brings the inside of each function over one denominator, once for each time a part
// is met: the real parts GiNaC takes share theirs, and an abs of a power of a fuzz input,
// written with exp, took 6.7 s to solve, and the real part of a power 1.2 s to simplify.
// Where parts are met that often, the functions and radicals are kept as they are.
bool met_too_often(const GiNaC::ex& e) {
    return unrolled_parts(e) > MAX_NORMALIZED_PARTS;
}

// apply(e) with the parts normal() is not to work inside kept as symbols, and put back.
template <class Apply>
GiNaC::ex with_parts_kept(const GiNaC::ex& e, Apply&& apply) {
    if (met_too_often(e)) {
        PartsAsSymbols parts;
        return parts.restore(apply(parts(e)));
    }
    TowersAsSymbols towers;
    return towers.restore(apply(towers(e)));
}

GiNaC::ex normal_keeping_towers(const GiNaC::ex& e) {
    return with_parts_kept(e, [](const GiNaC::ex& kept) { return kept.normal(); });
}

GiNaC::ex quotient_keeping_towers(const GiNaC::ex& b, const GiNaC::ex& a) {
    TowersAsSymbols towers;
    const GiNaC::ex top = towers(b);
    return towers.restore(detail::cancelled_quotient(top, towers(a)));
}

GiNaC::ex numer_denom_keeping_towers(const GiNaC::ex& e) {
    return with_parts_kept(e, [](const GiNaC::ex& kept) { return kept.numer_denom(); });
}

GiNaC::ex checked_numer_denom_keeping_towers(const GiNaC::ex& e) {
    return with_parts_kept(e, [](const GiNaC::ex& kept) {
        check_normal_limits(kept);
        return kept.numer_denom();
    });
}

GiNaC::ex normal(const GiNaC::ex& e) {
    check_normal_limits(e);
    return e.normal();
}

std::optional<bool> normal_is_zero(const GiNaC::ex& e) {
    try {
        check_normal_limits(e);
    } catch (const CasError&) {
        return std::nullopt;
    }
    return e.normal().is_zero();
}

GiNaC::ex numer_denom(const GiNaC::ex& e) {
    check_normal_limits(e);
    return e.numer_denom();
}

namespace {

// The power of s in a term that holds s only as one factor s**k, with k a positive integer,
// and the rest of the term; nothing for any other term.
std::optional<std::pair<long, GiNaC::ex>> monomial_in(const GiNaC::ex& term,
                                                      const GiNaC::symbol& s) {
    const auto power_of_s = [&](const GiNaC::ex& f) -> long {
        if (f.is_equal(s))
            return 1;
        if (GiNaC::is_a<GiNaC::power>(f) && f.op(0).is_equal(s) &&
            f.op(1).info(GiNaC::info_flags::posint) &&
            GiNaC::ex_to<GiNaC::numeric>(f.op(1)) <= GiNaC::numeric(MAX_POLYNOMIAL_DEGREE))
            return GiNaC::ex_to<GiNaC::numeric>(f.op(1)).to_long();
        return f.has(s) ? -1 : 0;
    };
    if (!GiNaC::is_a<GiNaC::mul>(term)) {
        const long k = power_of_s(term);
        if (k < 0)
            return std::nullopt;
        return std::make_pair(k, k == 0 ? term : GiNaC::ex(1));
    }
    long k = 0;
    GiNaC::exvector rest;
    for (const GiNaC::ex& f : term) {
        const long p = power_of_s(f);
        if (p < 0 || (p > 0 && k > 0))
            return std::nullopt;
        if (p > 0) {
            k = p;
        } else {
            rest.push_back(f);
        }
    }
    return std::make_pair(k, GiNaC::ex(GiNaC::mul(rest)));
}

}  // namespace

GiNaC::ex collect(const GiNaC::ex& e, const GiNaC::symbol& s) {
    check_expansion_limits(e);
    // A sum of monomials in s is collected in one pass over its terms: GiNaC asks the whole
    // sum for the coefficient of each power in turn, 2.5G instructions for degree 910.
    if (GiNaC::is_a<GiNaC::add>(e)) {
        std::map<long, GiNaC::exvector> by_power;
        bool monomials = true;
        for (const GiNaC::ex& term : e) {
            const auto m = monomial_in(term, s);
            if (!m) {
                monomials = false;
                break;
            }
            by_power[m->first].push_back(m->second);
        }
        if (monomials) {
            GiNaC::exvector terms;
            terms.reserve(by_power.size());
            for (const auto& [k, coefficients] : by_power)
                terms.push_back(GiNaC::add(coefficients) * GiNaC::pow(s, k));
            return GiNaC::add(terms);
        }
    }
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
    // One pass over the terms, each coefficient's terms gathered and summed once, keeps this
    // linear in the number of terms: adding them one by one rebuilt the sum each time, and a
    // coefficient of 4,357 terms took 0.3 s.
    std::vector<GiNaC::exvector> terms(view.degree + 1);
    auto add_term = [&](const GiNaC::ex& term) {
        int k = term.degree(s);
        terms[view.degree - k].push_back(term.coeff(s, k));
    };
    if (GiNaC::is_a<GiNaC::add>(expanded)) {
        for (const auto& term : expanded)
            add_term(term);
    } else {
        add_term(expanded);
    }
    view.coefficients.reserve(terms.size());
    for (auto& c : terms)
        view.coefficients.push_back(GiNaC::ex(GiNaC::add(c)).expand());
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
