// factor: over the rationals with FLINT. Atoms that are not symbols (sin(x), sqrt(2), pi) are
// factored as if they were further symbols, exponentials exp(k*u) as powers of exp(u); rational
// functions have numerator and denominator factored apart. Products and powers are factored
// base by base, so that (x**2 + 2*x + 1)**1234567 is never expanded.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "cas/algebra.h"
#include "cas/detail/degree.h"
#include "cas/detail/flint_bridge.h"
#include "cas/detail/guard.h"
#include "cas/detail/numbers.h"
#include "cas/detail/stored_parts.h"
#include "cas/error.h"
#include "cas/factored.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace cas {

namespace {

// Replaces every atom of an expanded polynomial that is not a symbol or a rational number by a
// fresh symbol, so that the rest is a polynomial with rational coefficients.
class GeneratorReplacer {
  public:
    // Nothing when the expression holds floating-point numbers, which are not factored.
    std::optional<GiNaC::ex> replace(const GiNaC::ex& e) {
        ok_ = true;
        group_exponentials(e);
        GiNaC::ex result = walk(e);
        if (!ok_)
            return std::nullopt;
        return result;
    }
    const std::vector<GiNaC::symbol>& variables() const { return variables_; }

    // The variables in an order that depends on names only, never on GiNaC's operand order
    // (which follows hash values that change from run to run): x first, the other symbols by
    // name, then the replaced atoms by their printed forms. FLINT makes each factor's leading
    // coefficient positive in this order, so the signs of the factors are the same in every run.
    std::vector<GiNaC::symbol> ordered_variables() const {
        auto key = [this](const GiNaC::symbol& v) {
            const auto atom = back_.find(v);
            if (atom != back_.end())
                return std::make_pair(2, print(atom->second));
            return std::make_pair(v.is_equal(x_symbol()) ? 0 : 1, v.get_name());
        };
        std::vector<std::pair<std::pair<int, std::string>, GiNaC::symbol>> keyed;
        for (const auto& v : variables_)
            keyed.emplace_back(key(v), v);
        std::sort(keyed.begin(), keyed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<GiNaC::symbol> ordered;
        for (const auto& [k, v] : keyed)
            ordered.push_back(v);
        return ordered;
    }
    const GiNaC::exmap& back() const { return back_; }
    // Whether exponentials were turned into powers of a common one.
    bool grouped_exponentials() const { return !exponential_power_.empty(); }

  private:
    GiNaC::ex walk(const GiNaC::ex& e) {
        if (GiNaC::is_a<GiNaC::symbol>(e)) {
            note_variable(GiNaC::ex_to<GiNaC::symbol>(e));
            return e;
        }
        if (GiNaC::is_a<GiNaC::numeric>(e)) {
            const auto& n = GiNaC::ex_to<GiNaC::numeric>(e);
            if (n.is_rational())
                return e;
            if (!n.is_crational()) {
                ok_ = false;
                return generator(e);
            }
            // a + b*I with I one generator for all: each complex number was one of its own,
            // and a power of a sum with complex terms held hundreds of them.
            return n.real() + n.imag() * generator(GiNaC::I);
        }
        if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
            GiNaC::exvector ops;
            for (const auto& op : e)
                ops.push_back(walk(op));
            if (GiNaC::is_a<GiNaC::add>(e))
                return GiNaC::add(ops);
            return GiNaC::mul(ops);
        }
        if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::posint)) {
            return GiNaC::pow(walk(e.op(0)), e.op(1));
        }
        if (GiNaC::is_the_function<GiNaC::exp_SERIAL>(e) && !detail::has_float(e)) {
            const auto grouped = exponential_power_.find(e.op(0));
            if (grouped != exponential_power_.end())
                return GiNaC::pow(generator(GiNaC::exp(grouped->second.first)),
                                  grouped->second.second);
        }
        if (detail::has_float(e))
            ok_ = false;
        return generator(e);
    }

    // Each shared part is walked once, through the parts as they are stored: a sum of 2,004
    // terms whose products share their factors was walked through every path, for 0.3 s.
    static void collect_exponents(const GiNaC::ex& e, GiNaC::exvector& found,
                                  std::unordered_set<const GiNaC::basic*>& seen) {
        if (e.nops() == 0 || !seen.insert(&GiNaC::ex_to<GiNaC::basic>(e)).second)
            return;
        if (GiNaC::is_the_function<GiNaC::exp_SERIAL>(e)) {
            if (detail::has_float(e))
                return;
            for (const auto& a : found) {
                if (a.is_equal(e.op(0)))
                    return;
            }
            found.push_back(e.op(0));
            return;
        }
        detail::StoredParts::any_part(e, [&](const GiNaC::ex& part) {
            collect_exponents(part, found, seen);
            return false;
        });
    }

    // exp(a) and exp(b) whose exponents are positive rational multiples of one another become
    // powers of one generator exp(u), u = a*g with g the rational gcd of the ratios b/a, so that
    // exp(2*x) - 3*exp(x) + 2 is the polynomial t**2 - 3*t + 2 in t = exp(x).
    void group_exponentials(const GiNaC::ex& e) {
        exponential_power_.clear();
        GiNaC::exvector exponents;
        std::unordered_set<const GiNaC::basic*> seen;
        collect_exponents(e, exponents, seen);
        std::vector<bool> done(exponents.size(), false);
        for (std::size_t i = 0; i < exponents.size(); ++i) {
            if (done[i])
                continue;
            std::vector<std::pair<std::size_t, GiNaC::numeric>> group{{i, 1}};
            for (std::size_t j = i + 1; j < exponents.size(); ++j) {
                if (done[j])
                    continue;
                const GiNaC::ex ratio = (exponents[j] / exponents[i]).normal();
                if (GiNaC::is_a<GiNaC::numeric>(ratio) && ratio.info(GiNaC::info_flags::positive) &&
                    ratio.info(GiNaC::info_flags::rational)) {
                    group.emplace_back(j, GiNaC::ex_to<GiNaC::numeric>(ratio));
                }
            }
            GiNaC::numeric top = 0, bottom = 1;
            for (const auto& [j, r] : group) {
                top = GiNaC::gcd(top, r.numer());
                bottom = GiNaC::lcm(bottom, r.denom());
            }
            // An integer in the common exponent counts too: exp(2*x) - 1 is t**2 - 1 in
            // t = exp(x). The common exponent is the same whichever member came first.
            const GiNaC::numeric common = top / bottom;
            const GiNaC::numeric whole = std::max(
                (exponents[i] * common).expand().integer_content().numer(), GiNaC::numeric(1));
            if (group.size() < 2 && whole.is_equal(1))
                continue;
            const GiNaC::numeric g = common / whole;
            // exp(10**9) stays one generator: as exp(1)**(10**9) it would be of a degree far
            // beyond the limit.
            if (std::any_of(group.begin(), group.end(), [&](const auto& member) {
                    return member.second / g > GiNaC::numeric(MAX_POLYNOMIAL_DEGREE);
                }))
                continue;
            const GiNaC::ex u = (exponents[i] * g).expand();
            for (const auto& [j, r] : group) {
                done[j] = true;
                exponential_power_.emplace(exponents[j], std::make_pair(u, r / g));
            }
        }
    }

    void note_variable(const GiNaC::symbol& s) {
        for (const auto& v : variables_) {
            if (v.is_equal(s))
                return;
        }
        variables_.push_back(s);
    }

    GiNaC::ex generator(const GiNaC::ex& atom) {
        auto it = forward_.find(atom);
        if (it != forward_.end())
            return it->second;
        GiNaC::symbol g;
        forward_.emplace(atom, g);
        back_.emplace(g, atom);
        variables_.push_back(g);
        return g;
    }

    bool ok_ = true;
    // The exponent a of exp(a) to the common exponent u and the power n: exp(a) = exp(u)**n.
    std::map<GiNaC::ex, std::pair<GiNaC::ex, GiNaC::numeric>, GiNaC::ex_is_less> exponential_power_;
    std::vector<GiNaC::symbol> variables_;
    GiNaC::exmap forward_;
    GiNaC::exmap back_;
};

// exp(u)**n as exp(n*u), inside sums, products and powers: the factors of a polynomial in
// exp(x) read exp(2*x) + 1 rather than exp(x)**2 + 1.
class JoinExponentials : public GiNaC::map_function {
  public:
    GiNaC::ex operator()(const GiNaC::ex& e) override {
        if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_the_function<GiNaC::exp_SERIAL>(e.op(0)) &&
            e.op(1).info(GiNaC::info_flags::integer)) {
            return GiNaC::exp((e.op(0).op(0) * e.op(1)).expand());
        }
        if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e) ||
            GiNaC::is_a<GiNaC::power>(e))
            return e.map(*this);
        return e;
    }
};

// E**a as exp(a), so that E**(2*x) - 1 factors as a polynomial in exp(x).
class ExponentialsOfE : public GiNaC::map_function {
  public:
    GiNaC::ex operator()(const GiNaC::ex& e) override {
        if (GiNaC::is_a<GiNaC::power>(e) && e.op(0).is_equal(e_))
            return GiNaC::exp(e.op(1).map(*this));
        // Only the parts that hold E are rebuilt: rebuilding costs far more than looking.
        if (e.nops() == 0 || !e.has(e_))
            return e;
        return e.map(*this);
    }

  private:
    const GiNaC::ex e_ = GiNaC::exp(GiNaC::ex(1));
};

// Whether e may stand inside an atom of a sum brought over one denominator by
// laurent_numer_denom: a number, a symbol, or a product of their integer powers, which normal()
// leaves as it is.
bool is_simple_inside(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::numeric>(e))
        return e.info(GiNaC::info_flags::rational);
    if (GiNaC::is_a<GiNaC::symbol>(e) || GiNaC::is_a<GiNaC::constant>(e))
        return true;
    if (GiNaC::is_a<GiNaC::power>(e))
        return e.op(1).info(GiNaC::info_flags::integer) && is_simple_inside(e.op(0)) &&
               !GiNaC::is_a<GiNaC::numeric>(e.op(0));
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& f : e) {
            if (GiNaC::is_a<GiNaC::mul>(f) || !is_simple_inside(f))
                return false;
        }
        return true;
    }
    return false;
}

// An atom of a Laurent polynomial: a symbol, a constant, a function of simple arguments, or a
// power of a simple base to a simple exponent that is neither a number nor a number times
// something: normal() writes x**(2*z) as (x**z)**2, and x**(-z) as 1/x**z.
bool is_atom(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::symbol>(e) || GiNaC::is_a<GiNaC::constant>(e))
        return true;
    if (GiNaC::is_a<GiNaC::function>(e)) {
        for (const auto& argument : e) {
            if (!is_simple_inside(argument))
                return false;
        }
        return true;
    }
    if (GiNaC::is_a<GiNaC::power>(e)) {
        const GiNaC::ex& exponent = e.op(1);
        if (GiNaC::is_a<GiNaC::numeric>(exponent) ||
            (GiNaC::is_a<GiNaC::mul>(exponent) &&
             GiNaC::is_a<GiNaC::numeric>(exponent.op(exponent.nops() - 1))))
            return false;
        return is_simple_inside(e.op(0)) && is_simple_inside(exponent);
    }
    return false;
}

// Whether e expanded is a sum of exact numbers times integer powers of atoms (is_atom), read off
// e as it stands, so that other sums are not expanded for nothing.
bool expands_to_laurent(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::numeric>(e))
        return e.info(GiNaC::info_flags::crational);
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& op : e) {
            if (!expands_to_laurent(op))
                return false;
        }
        return true;
    }
    if (GiNaC::is_a<GiNaC::power>(e) && e.op(1).info(GiNaC::info_flags::integer)) {
        if (e.op(1).info(GiNaC::info_flags::negative) && GiNaC::is_a<GiNaC::add>(e.op(0)))
            return false;
        return expands_to_laurent(e.op(0));
    }
    return is_atom(e);
}

// Numerator and denominator of a sum, as numer_denom() gives them, where the sum expands to
// terms that are exact numbers times integer powers of atoms (is_atom): the denominator is then
// a number times a power of each atom, the lowest power it has in any term turned around, and
// the numerator is the expanded sum times it. numer_denom() finds the same by adding the terms'
// fractions one at a time and cancelling a greatest common divisor of the whole numerator, which
// took 0.1 s for 2,003 terms. Nothing for other sums.
std::optional<GiNaC::ex> laurent_numer_denom(const GiNaC::ex& sum) {
    if (!expands_to_laurent(sum))
        return std::nullopt;
    const GiNaC::ex expanded = sum.expand();
    if (!GiNaC::is_a<GiNaC::add>(expanded))
        return std::nullopt;
    std::map<GiNaC::ex, GiNaC::numeric, GiNaC::ex_is_less> lowest;
    GiNaC::numeric denominators = 1;
    auto read_factor = [&](const GiNaC::ex& f) {
        if (GiNaC::is_a<GiNaC::numeric>(f)) {
            const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(f);
            if (!n.is_crational())
                return false;
            denominators = GiNaC::lcm(denominators, n.denom());
            return true;
        }
        GiNaC::ex atom = f;
        GiNaC::numeric exponent = 1;
        if (GiNaC::is_a<GiNaC::power>(f) && f.op(1).info(GiNaC::info_flags::integer)) {
            atom = f.op(0);
            exponent = GiNaC::ex_to<GiNaC::numeric>(f.op(1));
        }
        if (!is_atom(atom))
            return false;
        const auto [it, added] = lowest.emplace(atom, exponent);
        if (!added && exponent < it->second)
            it->second = exponent;
        return true;
    };
    for (const auto& term : expanded) {
        if (GiNaC::is_a<GiNaC::mul>(term)) {
            for (const auto& f : term) {
                if (!read_factor(f))
                    return std::nullopt;
            }
        } else if (!read_factor(term)) {
            return std::nullopt;
        }
    }
    GiNaC::exvector monomial;
    for (const auto& [atom, exponent] : lowest) {
        if (exponent.is_negative())
            monomial.push_back(GiNaC::pow(atom, -exponent));
    }
    // The numerator with integer coefficients, and their common divisor with the number below.
    const GiNaC::ex scale = GiNaC::mul(monomial) * denominators;
    GiNaC::exvector terms;
    terms.reserve(expanded.nops());
    GiNaC::numeric common = denominators;
    for (const auto& term : expanded) {
        GiNaC::ex scaled = term * scale;
        const GiNaC::ex c = GiNaC::is_a<GiNaC::mul>(scaled) ? scaled.op(scaled.nops() - 1) : scaled;
        if (GiNaC::is_a<GiNaC::numeric>(c)) {
            const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(c);
            common = GiNaC::gcd(common, GiNaC::gcd(n.real().numer(), n.imag().numer()));
        } else {
            common = 1;
        }
        terms.push_back(std::move(scaled));
    }
    const GiNaC::ex numerator = GiNaC::add(terms) / common;
    const GiNaC::ex denominator = GiNaC::mul(monomial) * (denominators / common);
    return GiNaC::lst{numerator, denominator};
}

// The one sum that e divides by: the base of every power of a sum to a negative integer exponent
// in e. Nothing when there is none, or more than one.
std::optional<GiNaC::ex> single_sum_divisor(const GiNaC::ex& e) {
    std::optional<GiNaC::ex> found;
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (!GiNaC::is_a<GiNaC::power>(*it) || !GiNaC::is_a<GiNaC::add>(it->op(0)) ||
            !it->op(1).info(GiNaC::info_flags::negint))
            continue;
        if (found && !found->is_equal(it->op(0)))
            return std::nullopt;
        found = it->op(0);
    }
    return found;
}

// The first symbol of e in the order of its operands, where GiNaC's numer_denom() reads the
// sign of a denominator.
std::optional<GiNaC::ex> first_symbol(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::symbol>(e))
        return e;
    for (const auto& op : e) {
        if (auto s = first_symbol(op))
            return s;
    }
    return std::nullopt;
}

// Whether a and b, polynomials with integer coefficients, are known to share no factor: b is
// primitive and a holds none of its symbols, or GiNaC's gcd of the two is 1.
bool coprime(const GiNaC::ex& a, const GiNaC::ex& b) {
    if (a.is_zero())
        return false;
    bool shares_symbol = false;
    for (auto it = b.preorder_begin(); it != b.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && a.has(*it))
            shares_symbol = true;
    }
    if (!shares_symbol)
        return b.integer_content().is_equal(1);
    if (!a.info(GiNaC::info_flags::rational_polynomial))
        return false;
    return GiNaC::gcd(a, b).is_equal(1);
}

using FactorList = std::vector<std::pair<GiNaC::ex, long>>;

// a*b for exponents; a CasError instead of an overflow.
long exponent_product(long a, long b) {
    long product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        throw CasError("cannot factor: the exponents are too large");
    return product;
}

// The highest degree in any one variable of an expanded polynomial, in one walk over its terms:
// GiNaC's degree() walks every term once per variable and builds each factor it looks at anew,
// 0.5 s for a ninth power of a sum in 30 symbols multiplied out.
double highest_degree(const GiNaC::ex& expanded, const std::vector<GiNaC::symbol>& variables) {
    double highest = 0;
    for (const auto& term : GiNaC::is_a<GiNaC::add>(expanded) ? expanded : GiNaC::lst{expanded}) {
        for (const auto& f : GiNaC::is_a<GiNaC::mul>(term) ? term : GiNaC::lst{term}) {
            if (GiNaC::is_a<GiNaC::numeric>(f))
                continue;
            if (GiNaC::is_a<GiNaC::symbol>(f)) {
                highest = std::max(highest, 1.0);
            } else if (GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<GiNaC::symbol>(f.op(0)) &&
                       f.op(1).info(GiNaC::info_flags::posint)) {
                highest = std::max(highest, GiNaC::ex_to<GiNaC::numeric>(f.op(1)).to_double());
            } else {
                // Not a monomial: its degrees as GiNaC counts them.
                for (const auto& v : variables)
                    highest = std::max(highest, static_cast<double>(f.degree(v)));
            }
        }
    }
    return highest;
}

// The content and the irreducible factors of a polynomial; p whole when it holds floats or
// FLINT cannot take it.
struct PolynomialFactors {
    GiNaC::numeric content = 1;
    FactorList factors;
};

// expanded_already: p is a sum of monomials, as laurent_numer_denom gives it.
PolynomialFactors factor_polynomial(const GiNaC::ex& p, bool expanded_already = false) {
    GiNaC::ex expanded = expanded_already ? p : cas::expand(p);
    if (GiNaC::is_a<GiNaC::numeric>(expanded))
        return {GiNaC::ex_to<GiNaC::numeric>(expanded), {}};
    // Floats are not factored (GeneratorReplacer refuses them): found before the walks that
    // rebuild every term.
    if (detail::has_float(expanded))
        return {1, {{p, 1}}};
    ExponentialsOfE as_exp;
    GeneratorReplacer replacer;
    auto replaced = replacer.replace(as_exp(expanded));
    if (!replaced)
        return {1, {{p, 1}}};
    check_factor_variables(replacer.variables().size());
    double factors = 0;
    for (const auto& term : GiNaC::is_a<GiNaC::add>(*replaced) ? *replaced : GiNaC::lst{*replaced})
        factors += GiNaC::is_a<GiNaC::mul>(term) ? double(term.nops()) : 1.0;
    check_factor_work(factors, replacer.variables().size());
    check_polynomial_degree(highest_degree(*replaced, replacer.variables()));
    auto factorization = detail::factor_over_rationals(*replaced, replacer.ordered_variables());
    if (!factorization)
        return {1, {{p, 1}}};
    PolynomialFactors result{factorization->content, {}};
    JoinExponentials join;
    for (const auto& f : factorization->factors) {
        // Most polynomials have no atoms to put back; rebuilding every factor costs as much
        // as the factoring.
        GiNaC::ex factor =
            replacer.back().empty() ? f.polynomial : f.polynomial.subs(replacer.back());
        if (replacer.grouped_exponentials())
            factor = join(factor);
        result.factors.emplace_back(factor, f.multiplicity);
    }
    return result;
}

// The exponent n of a power base**n as a long; nothing when it is no integer or too large.
std::optional<long> integer_exponent(const GiNaC::ex& power) {
    const GiNaC::ex& n = power.op(1);
    if (!GiNaC::is_a<GiNaC::numeric>(n) || !n.info(GiNaC::info_flags::integer))
        return std::nullopt;
    const GiNaC::numeric& k = GiNaC::ex_to<GiNaC::numeric>(n);
    if (GiNaC::abs(k) > GiNaC::numeric(LONG_MAX))
        return std::nullopt;
    return k.to_long();
}

// e as the product of a number and pieces raised to exponents: products are split into their
// operands and integer powers into base and exponent, never expanded. Numbers go to `content`.
struct Pieces {
    GiNaC::numeric content = 1;
    FactorList pieces;
};

void split(const GiNaC::ex& e, long k, Pieces& out) {
    if (GiNaC::is_a<GiNaC::numeric>(e)) {
        out.content *= GiNaC::ex_to<GiNaC::numeric>(checked_power(e, k));
        return;
    }
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        for (const auto& op : e)
            split(op, k, out);
        return;
    }
    if (GiNaC::is_a<GiNaC::power>(e) && !GiNaC::is_a<GiNaC::numeric>(e.op(0))) {
        if (auto n = integer_exponent(e)) {
            split(e.op(0), exponent_product(k, *n), out);
            return;
        }
    }
    out.pieces.emplace_back(e, k);
}

Pieces pieces_of(const GiNaC::ex& e) {
    Pieces out;
    split(e, 1, out);
    return out;
}

// The highest degree of a polynomial piece in any of its symbols, read off its structure (an
// upper bound, found without expanding).
double structural_degree(const GiNaC::ex& piece) {
    double highest = 0;
    for (const auto& [symbol, bound] : detail::degree_bounds(piece)) {
        if (std::isfinite(bound))
            highest = std::max(highest, bound);
    }
    return highest;
}

// Accumulates the factors of the pieces: equal factors are merged by adding their exponents,
// and those whose exponents cancel are dropped.
class FormBuilder {
  public:
    explicit FormBuilder(const GiNaC::numeric& content) { form_.content = content; }

    void multiply(const GiNaC::ex& f, long k) {
        if (k == 0)
            return;
        if (GiNaC::is_a<GiNaC::numeric>(f)) {
            // A number that stood for a generator, such as I in I*x + I.
            form_.content *= GiNaC::ex_to<GiNaC::numeric>(checked_power(f, k));
            return;
        }
        if (k < 0)
            divided_ = true;
        for (auto& [g, n] : form_.factors) {
            if (g.is_equal(f)) {
                long sum = 0;
                if (__builtin_add_overflow(n, k, &sum))
                    throw CasError("cannot factor: the exponents are too large");
                n = sum;
                return;
            }
        }
        form_.factors.emplace_back(f, k);
    }

    // piece**k where piece is a sum: numerator and denominator of its normal form factored.
    // expansion: the piece expanded, where the caller has it, or nothing.
    void multiply_sum(const GiNaC::ex& piece, long k, const GiNaC::ex* expansion = nullptr) {
        // A polynomial with integer coefficients is its own numerator; normal() would only
        // spend time finding that. numer_denom() brings the piece over one denominator itself:
        // normal() before it would do that work twice. A polynomial with floats is its
        // expanded form over 1, and is not factored: it is expanded once, or not at all where
        // the caller has done it.
        GiNaC::ex fraction;
        bool expanded_numerator = false;
        // The limits of the piece are checked in factored_form, before any is factored.
        const bool integer_polynomial = piece.info(GiNaC::info_flags::integer_polynomial);
        if (integer_polynomial) {
            fraction = GiNaC::lst{piece, 1};
        } else if (detail::is_float_polynomial(piece)) {
            fraction = GiNaC::lst{expansion ? *expansion : piece.expand(), 1};
            expanded_numerator = true;
        } else {
            std::optional<GiNaC::ex> direct = laurent_numer_denom(piece);
            if (!direct)
                direct = numer_denom_over_power(piece);
            expanded_numerator = direct.has_value();
            fraction = direct ? *direct : numer_denom_keeping_towers(piece);
        }
        if (!fraction.op(1).is_equal(1))
            divided_ = true;
        PolynomialFactors top = factor_polynomial(fraction.op(0), expanded_numerator);
        PolynomialFactors bottom =
            fraction.op(1).is_equal(1) ? PolynomialFactors{} : factor_polynomial(fraction.op(1));
        if (top.content.is_zero()) {
            if (k < 0)
                throw CasError("the expression is undefined: it divides by zero");
            form_.content = 0;
            return;
        }
        const GiNaC::numeric content = top.content / bottom.content;
        if (!content.is_equal(1) && estimated_power_digits(content, k) > MAX_POWER_DIGITS) {
            // The number taken out would be enormous: the piece stays whole.
            multiply(piece, k);
            return;
        }
        form_.content *= GiNaC::ex_to<GiNaC::numeric>(checked_power(content, k));
        for (const auto& [f, m] : top.factors)
            multiply(f, exponent_product(m, k));
        for (const auto& [f, m] : bottom.factors)
            multiply(f, -exponent_product(m, k));
    }

    Factored result() {
        if (form_.content.is_zero())
            return Factored{0, {}};
        std::erase_if(form_.factors, [](const auto& f) { return f.second == 0; });
        return form_;
    }

    // Whether a factor was below the line at some point (it may have cancelled since).
    bool divided() const { return divided_; }

  private:
    Factored form_;
    bool divided_ = false;
};

// What the limits of a piece are checked for: expanding it, or factoring it too.
enum class Checks { expanding, factoring };

// The limits of each piece on its own, and of the degrees of the bases together. A sum to be
// factored has all its limits checked from one estimate of its expansion.
void check_piece_limits(const Pieces& pieces, Checks checks) {
    double degree = 0;
    for (const auto& [piece, k] : pieces.pieces) {
        // A power with symbols in its exponent is a factor as it stands.
        if (check_power_apart(piece, check_expansion_limits))
            continue;
        if (!GiNaC::is_a<GiNaC::add>(piece)) {
            check_expansion_limits(piece);
            continue;
        }
        if (checks == Checks::factoring)
            check_factor_limits(piece, !piece.info(GiNaC::info_flags::integer_polynomial));
        else
            check_expansion_limits(piece);
        degree += structural_degree(piece);
    }
    check_polynomial_degree(degree);
}

// expansion: e expanded, where the caller has it, or nothing.
Factored factored_form(const GiNaC::ex& e, const GiNaC::ex* expansion = nullptr) {
    if (GiNaC::is_a<GiNaC::numeric>(e))
        return Factored{GiNaC::ex_to<GiNaC::numeric>(e), {}};
    const Pieces pieces = pieces_of(e);
    check_piece_limits(pieces, Checks::factoring);
    FormBuilder builder(pieces.content);
    for (const auto& [piece, k] : pieces.pieces) {
        if (GiNaC::is_a<GiNaC::add>(piece)) {
            // A sum is its own only piece.
            builder.multiply_sum(piece, k, piece.is_equal(e) ? expansion : nullptr);
        } else {
            builder.multiply(piece, k);
        }
    }
    Factored form = builder.result();
    // A polynomial that does not split stays as it was typed.
    if (!builder.divided() && form.content.is_equal(1) && form.factors.size() == 1 &&
        form.factors[0].second == 1)
        form.factors[0].first = e;
    return form;
}

}  // namespace

std::optional<GiNaC::ex> numer_denom_over_power(const GiNaC::ex& sum) {
    if (!GiNaC::is_a<GiNaC::add>(sum))
        return std::nullopt;
    const std::optional<GiNaC::ex> divisor = single_sum_divisor(sum);
    if (!divisor || !divisor->info(GiNaC::info_flags::integer_polynomial))
        return std::nullopt;
    const GiNaC::symbol s;
    const GiNaC::ex with_symbol = sum.subs(*divisor == s, GiNaC::subs_options::no_pattern);
    // The sum stands only as a base of integer powers: inside a function or an exponent,
    // normal() would bring it over one denominator with the rest.
    for (auto it = with_symbol.preorder_begin(); it != with_symbol.preorder_end(); ++it) {
        const bool opaque =
            GiNaC::is_a<GiNaC::function>(*it) ||
            (GiNaC::is_a<GiNaC::power>(*it) && !GiNaC::is_a<GiNaC::numeric>(it->op(1)));
        if (opaque && it->has(s))
            return std::nullopt;
    }
    const std::optional<GiNaC::ex> laurent = laurent_numer_denom(with_symbol);
    if (!laurent)
        return std::nullopt;
    // The denominator must be c*s**K: other atoms below the line could share factors with the sum.
    const GiNaC::ex& bottom = laurent->op(1);
    GiNaC::numeric c = 1;
    long power = 0;
    auto read = [&](const GiNaC::ex& f) {
        if (GiNaC::is_a<GiNaC::numeric>(f)) {
            c *= GiNaC::ex_to<GiNaC::numeric>(f);
            return true;
        }
        if (f.is_equal(s)) {
            power = 1;
            return true;
        }
        if (GiNaC::is_a<GiNaC::power>(f) && f.op(0).is_equal(s) &&
            f.op(1).info(GiNaC::info_flags::posint)) {
            power = GiNaC::ex_to<GiNaC::numeric>(f.op(1)).to_long();
            return true;
        }
        return false;
    };
    if (GiNaC::is_a<GiNaC::mul>(bottom)) {
        for (const auto& f : bottom) {
            if (!read(f))
                return std::nullopt;
        }
    } else if (!read(bottom)) {
        return std::nullopt;
    }
    if (power == 0 || !c.is_pos_integer())
        return std::nullopt;
    // numer_denom() gives the denominator a positive leading coefficient in its first symbol:
    // an odd power of the sum keeps the sign of the sum's.
    if (power % 2 != 0) {
        const std::optional<GiNaC::ex> x = first_symbol(*divisor);
        if (!x)
            return std::nullopt;
        const GiNaC::ex lead = divisor->expand().lcoeff(*x);
        if (!GiNaC::is_a<GiNaC::numeric>(lead) || !lead.info(GiNaC::info_flags::positive))
            return std::nullopt;
    }
    // Nothing cancels: the numerator is its terms free of s modulo the sum, so the two share a
    // factor exactly when those terms and the sum do.
    const GiNaC::ex& top = laurent->op(0);
    if (!coprime(top.subs(s == 0).expand(), *divisor))
        return std::nullopt;
    const GiNaC::ex numerator = expand_unchecked(top.subs(s == *divisor));
    if (!c.is_equal(1)) {
        if (!numerator.info(GiNaC::info_flags::integer_polynomial) ||
            !GiNaC::gcd(GiNaC::ex_to<GiNaC::numeric>(numerator.integer_content()), c).is_equal(1))
            return std::nullopt;
    }
    return GiNaC::lst{numerator, c * GiNaC::pow(*divisor, power)};
}

void check_limits_base_by_base(const GiNaC::ex& e) {
    check_piece_limits(pieces_of(e), Checks::expanding);
}

Factored factor_form(const GiNaC::ex& e) {
    return detail::guarded([&] { return "cannot factor " + print(e); },
                           [&] { return factored_form(e); });
}

GiNaC::ex to_expression(const Factored& f) {
    GiNaC::exvector parts{f.content};
    for (const auto& [factor, k] : f.factors)
        parts.push_back(GiNaC::pow(factor, k));
    return GiNaC::mul(parts);
}

GiNaC::ex factor(const GiNaC::ex& e) {
    return detail::guarded([&] { return "cannot factor " + print(e); },
                           [&] { return to_expression(factored_form(e)); });
}

GiNaC::ex factor(const GiNaC::ex& e, const GiNaC::ex& expansion) {
    return detail::guarded([&] { return "cannot factor " + print(e); },
                           [&] { return to_expression(factored_form(e, &expansion)); });
}

}  // namespace cas
