// simplify: a few rewritings are tried and the smallest result is kept; the input itself wins
// every tie, so an expression that nothing improves comes back unchanged.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/abs_forms.h"
#include "cas/detail/guard.h"
#include "cas/detail/numbers.h"
#include "cas/detail/radicals.h"
#include "cas/error.h"
#include "cas/functions.h"
#include "cas/printer.h"

namespace cas {

namespace {

using GiNaC::ex;

// exp(a)*exp(b) is exp(a + b) and exp(a)**n is exp(n*a).
ex combine_exponentials(const ex& e) {
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        ex operator()(const ex& op) override { return combine_exponentials(op); }
    } mapper;
    ex inner = e.map(mapper);
    if (GiNaC::is_a<GiNaC::power>(inner) && is_call_of(inner.op(0), "exp") &&
        inner.op(1).info(GiNaC::info_flags::integer)) {
        return GiNaC::exp(inner.op(1) * inner.op(0).op(0));
    }
    if (!GiNaC::is_a<GiNaC::mul>(inner))
        return inner;
    GiNaC::exvector rest;
    ex exponent = 0;
    int count = 0;
    for (const auto& f : inner) {
        if (is_call_of(f, "exp")) {
            exponent += f.op(0);
            ++count;
        } else if (GiNaC::is_a<GiNaC::power>(f) && is_call_of(f.op(0), "exp") &&
                   f.op(1).info(GiNaC::info_flags::integer)) {
            exponent += f.op(1) * f.op(0).op(0);
            ++count;
        } else {
            rest.push_back(f);
        }
    }
    if (count < 2)
        return inner;
    rest.push_back(GiNaC::exp(exponent.expand()));
    return GiNaC::mul(rest);
}

bool is_exponential_factor(const ex& f) {
    return is_call_of(f, "exp") || (GiNaC::is_a<GiNaC::power>(f) && is_call_of(f.op(0), "exp") &&
                                    f.op(1).info(GiNaC::info_flags::integer));
}

// Whether an expanded expression is a sum of terms that are each a number times powers of atoms
// with integer exponents (an atom being a symbol, a constant, a function or a power with another
// exponent, and holding only such sums itself), and whether any of those exponents is negative.
// Such a form is unique: two of them with the same value are the same expression, so bringing one
// over one denominator cancels nothing it does not show, and the numerator has a term for each
// of its terms. Radicals of numbers and powers or products of exponentials are not plain: they
// compute or join on the way, which can merge terms. Floats are, as far as counting terms goes:
// rounded sums may differ in their last digits, not in the terms they have.
struct LaurentForm {
    bool plain = true;
    bool divided = false;
    // Whether its atoms are all symbols and constants, and its numbers all exact.
    bool polynomial = true;
    bool exact = true;
};

// Whether e itself, its parts aside, is as a plain form has it (see LaurentForm); notes in form
// what it holds.
bool plain_node(const ex& e, LaurentForm& form) {
    if (GiNaC::is_a<GiNaC::numeric>(e)) {
        form.exact = form.exact && e.info(GiNaC::info_flags::crational);
        return true;
    }
    if (GiNaC::is_a<GiNaC::symbol>(e) || GiNaC::is_a<GiNaC::constant>(e))
        return true;
    // A product's factors are looked at as the product is walked (Measurer::of).
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e))
        return true;
    if (GiNaC::is_a<GiNaC::power>(e)) {
        const ex& base = e.op(0);
        const ex& exponent = e.op(1);
        if (exponent.info(GiNaC::info_flags::integer)) {
            if (GiNaC::is_a<GiNaC::add>(base) || GiNaC::is_a<GiNaC::mul>(base) ||
                GiNaC::is_a<GiNaC::numeric>(base) || is_call_of(base, "exp"))
                return false;
            form.divided = form.divided || exponent.info(GiNaC::info_flags::negative);
            return true;
        }
        form.polynomial = false;
        return !(GiNaC::is_a<GiNaC::numeric>(base) && GiNaC::is_a<GiNaC::numeric>(exponent));
    }
    if (GiNaC::is_a<GiNaC::function>(e)) {
        form.polynomial = false;
        return true;
    }
    return false;
}

// The size of an expression, and whether tidy() would change it, found in one walk. A factor -1
// counts nothing: GiNaC puts the sign of a fraction into its numerator or its denominator by
// its own order, which changes between runs, and both choices must weigh the same.
struct Size {
    std::size_t nodes = 0;
    // A power of a number to a number, a power of an exponential, or a product of two
    // exponentials is inside.
    bool untidy = false;
    LaurentForm form;
};

// Sums and products built from one expression share its functions and exponents: every term
// of x*(x + 1)**50*2**((y + 1)**40) expanded holds the same exponent. Each shared part is
// measured once; the entries hold the parts, so no address is reused while they are kept.
class Measurer {
  public:
    // read_form: the LaurentForm is read as well (only where it is asked for: it costs a look
    // at every node).
    explicit Measurer(bool read_form = false) : read_form_(read_form) {}

    Size of(const ex& e) {
        const bool shareable =
            GiNaC::is_a<GiNaC::function>(e) ||
            (GiNaC::is_a<GiNaC::power>(e) && !GiNaC::is_a<GiNaC::numeric>(e.op(1)));
        const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(e);
        if (shareable) {
            if (const auto it = measured_.find(key); it != measured_.end())
                return it->second.second;
        }
        Size size;
        size.nodes = 1;
        if (GiNaC::is_a<GiNaC::power>(e) &&
            ((GiNaC::is_a<GiNaC::numeric>(e.op(0)) && GiNaC::is_a<GiNaC::numeric>(e.op(1))) ||
             is_exponential_factor(e)))
            size.untidy = true;
        if (read_form_)
            size.form.plain = plain_node(e, size.form);
        const bool product = GiNaC::is_a<GiNaC::mul>(e);
        int exponentials = 0;
        int exponential_calls = 0;
        for (const auto& op : e) {
            if (product) {
                if (op.is_equal(-1))
                    continue;
                exponentials += is_exponential_factor(op) ? 1 : 0;
                if (read_form_) {
                    exponential_calls += is_call_of(op, "exp") ? 1 : 0;
                    if (GiNaC::is_a<GiNaC::add>(op) || GiNaC::is_a<GiNaC::mul>(op))
                        size.form.plain = false;
                }
            }
            const Size part = of(op);
            size.nodes += part.nodes;
            size.untidy = size.untidy || part.untidy;
            size.form.plain = size.form.plain && part.form.plain;
            size.form.divided = size.form.divided || part.form.divided;
            size.form.polynomial = size.form.polynomial && part.form.polynomial;
            size.form.exact = size.form.exact && part.form.exact;
        }
        if (exponentials >= 2)
            size.untidy = true;
        if (exponential_calls >= 2)
            size.form.plain = false;
        if (shareable)
            measured_.emplace(key, std::make_pair(e, size));
        return size;
    }

  private:
    bool read_form_;
    std::unordered_map<const GiNaC::basic*, std::pair<ex, Size>> measured_;
};

Size measure(const ex& e) {
    return Measurer().of(e);
}

std::size_t node_count(const ex& e) {
    return measure(e).nodes;
}

// Radicals of numbers and products of exponentials in their simple form, with the size of the
// result. Both rewritings build every sum and product anew, so an expression with nothing to
// rewrite is passed by. The form, where it is read, is that of e as it was given.
struct Measured {
    ex tidied;
    std::size_t nodes;
    LaurentForm form;
};

Measured tidy_and_measure_form(const ex& e, bool read_form = false) {
    const Size size = Measurer(read_form).of(e);
    if (!size.untidy)
        return {e, size.nodes, size.form};
    ex tidied = combine_exponentials(detail::simplify_radicals(e));
    return {tidied, node_count(tidied), size.form};
}

std::pair<ex, std::size_t> tidy_and_measure(const ex& e) {
    Measured m = tidy_and_measure_form(e);
    return {m.tidied, m.nodes};
}

enum class Pythagorean { sine_to_cosine, cosine_to_sine };

// sin(u)**2 written as 1 - cos(u)**2, or the other way round; expanding then cancels.
ex pythagorean(const ex& e, Pythagorean direction) {
    const bool sine_to_cosine = direction == Pythagorean::sine_to_cosine;
    ex u = GiNaC::wild();
    ex from = sine_to_cosine ? GiNaC::sin(u) : GiNaC::cos(u);
    ex to = sine_to_cosine ? GiNaC::cos(u) : GiNaC::sin(u);
    return e.subs(GiNaC::pow(from, 2) == 1 - GiNaC::pow(to, 2), GiNaC::subs_options::algebraic);
}

bool is_sine_or_cosine(const ex& e) {
    return is_call_of(e, "sin") || is_call_of(e, "cos");
}

// Whether e holds what a double-angle form rewrites: a power of sin or cos, or a product with
// sines or cosines in two of its factors. A lone sin(x) has none, and is spared the rewriting.
// A power of sin or cos whose exponent is beyond the degree limit: substituting into it,
// GiNaC raises the substitute to that power, (1/2)**(37**30/2) for cos(1)**(-37**30).
bool has_huge_trigonometric_power(const ex& e) {
    return std::any_of(e.preorder_begin(), e.preorder_end(), [](const ex& f) {
        if (!GiNaC::is_a<GiNaC::power>(f) || !is_sine_or_cosine(f.op(0)))
            return false;
        if (!GiNaC::is_a<GiNaC::numeric>(f.op(1)))
            return true;
        const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(f.op(1));
        return !n.is_rational() || GiNaC::abs(n.numer()) > MAX_POLYNOMIAL_DEGREE ||
               n.denom() > MAX_POLYNOMIAL_DEGREE;
    });
}

bool has_double_angle_parts_within(const ex& e) {
    if (GiNaC::is_a<GiNaC::power>(e) && is_sine_or_cosine(e.op(0)))
        return true;
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        int trigonometric = 0;
        for (const auto& f : e) {
            if (is_sine_or_cosine(f) ||
                (GiNaC::is_a<GiNaC::power>(f) && is_sine_or_cosine(f.op(0))))
                ++trigonometric;
        }
        if (trigonometric >= 2)
            return true;
    }
    for (const auto& op : e) {
        if (has_double_angle_parts_within(op))
            return true;
    }
    return false;
}

// Whether e has squares or products of sin and cos for the double-angle and Pythagorean
// rewritings, and no power too large to rewrite.
bool has_double_angle_parts(const ex& e) {
    // The walks here and GiNaC's subs() of the rewriting meet each shared part once for every
    // path to it: past MAX_NORMALIZED_PARTS so counted, a fuzz input took them seconds.
    if (unrolled_parts(e) > MAX_NORMALIZED_PARTS)
        return false;
    return has_double_angle_parts_within(e) && !has_huge_trigonometric_power(e);
}

// The double-angle forms: sin(u)*cos(u) is sin(2*u)/2, and with the squares written as
// (1 -+ cos(2*u))/2 the sum cos(u)**2 - sin(u)**2 collapses to cos(2*u) on expanding.
enum class Squares { kept, halved };

ex double_angles(const ex& e, Squares squares) {
    const ex u = GiNaC::wild();
    GiNaC::exmap rules;
    rules[GiNaC::sin(u) * GiNaC::cos(u)] = GiNaC::sin(2 * u) / 2;
    if (squares == Squares::halved) {
        rules[GiNaC::pow(GiNaC::sin(u), 2)] = (1 - GiNaC::cos(2 * u)) / 2;
        rules[GiNaC::pow(GiNaC::cos(u), 2)] = (1 + GiNaC::cos(2 * u)) / 2;
    }
    return e.subs(rules, GiNaC::subs_options::algebraic);
}

// Whether e may be expanded and brought over one denominator.
bool expandable(const ex& e) {
    try {
        // For a sum or an atom the second check estimates the same expansion again.
        if (GiNaC::is_a<GiNaC::mul>(e) || GiNaC::is_a<GiNaC::power>(e))
            check_expansion_limits(e);
        check_normal_limits(e);
        return true;
    } catch (const CasError&) {
        return false;
    }
}

// A form of normal() read off its factors: a quotient is a product with negative powers, or
// such a power alone. numer_denom() would normalize it all again, cancelling the numerator
// against the denominator a second time. The denominator is 1 when there is no quotient.
struct Fraction {
    ex numerator;
    ex denominator;
};

Fraction fraction_of(const ex& normal) {
    GiNaC::exvector top;
    GiNaC::exvector bottom;
    bool divided = false;
    auto split = [&](const ex& f) {
        if (GiNaC::is_a<GiNaC::power>(f) && f.op(1).info(GiNaC::info_flags::negative)) {
            bottom.push_back(GiNaC::pow(f.op(0), -f.op(1)));
            divided = true;
        } else if (GiNaC::is_a<GiNaC::numeric>(f)) {
            const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(f);
            top.push_back(n.numer());
            bottom.push_back(n.denom());
        } else {
            top.push_back(f);
        }
    };
    if (GiNaC::is_a<GiNaC::mul>(normal)) {
        for (const auto& f : normal)
            split(f);
    } else {
        split(normal);
    }
    if (!divided)
        return {normal, 1};
    return {GiNaC::mul(top), GiNaC::mul(bottom)};
}

// The estimated terms of e expanded, times the terms inside; nothing when e may not be expanded.
std::optional<double> expansion_terms(const ex& e) {
    try {
        return checked_nested_terms(e);
    } catch (const CasError&) {
        return std::nullopt;
    }
}

// The highest total degree of the terms of an expanded numerator times the decimal digits of its
// largest coefficient: what factoring it costs, as check_factor_size weighs it.
double factor_size(const ex& normal) {
    const ex numerator = fraction_of(normal).numerator;
    double degree = 0;
    double digits = 0;
    auto read_term = [&](const ex& term) {
        double term_degree = 0;
        auto read_factor = [&](const ex& f) {
            if (GiNaC::is_a<GiNaC::numeric>(f)) {
                const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(f);
                if (n.is_crational()) {
                    const long bits =
                        std::max({n.real().numer().int_length(), n.real().denom().int_length(),
                                  n.imag().numer().int_length(), n.imag().denom().int_length()});
                    digits = std::max(digits, static_cast<double>(bits) * std::log10(2.0));
                }
            } else if (GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<GiNaC::numeric>(f.op(1))) {
                term_degree += std::abs(GiNaC::ex_to<GiNaC::numeric>(f.op(1)).to_double());
            } else {
                term_degree += 1;
            }
        };
        if (GiNaC::is_a<GiNaC::mul>(term)) {
            for (const auto& f : term)
                read_factor(f);
        } else {
            read_factor(term);
        }
        degree = std::max(degree, term_degree);
    };
    if (GiNaC::is_a<GiNaC::add>(numerator)) {
        for (const auto& term : numerator)
            read_term(term);
    } else {
        read_term(numerator);
    }
    return degree * digits;
}

// expansion: set to e expanded when e is the result and was expanded on the way.
GiNaC::ex simplest_form(const GiNaC::ex& e, std::optional<GiNaC::ex>& expansion) {
    // Radicals of numbers and products of exponentials are always taken in their simple form.
    const auto [tidied, tidied_size] = tidy_and_measure(e);
    if (!expandable(tidied))
        return tidied.is_equal(e) ? e : tidied;

    // The rewritings see abs(u) as a non-negative symbol, so that GiNaC's u*conjugate(u) for
    // abs(u)**2 cancels against abs(u); the candidates get abs back before they compete.
    detail::AbsPlaceholders placeholders;
    const ex current = placeholders.hide(tidied);

    std::vector<ex> candidates;
    const ex expanded = expand_unchecked(current);
    // A sum's expanded form is always a candidate: it is measured once, for the decisions
    // below and as a candidate. Products and powers need neither.
    std::optional<Measured> expanded_measured;
    if (GiNaC::is_a<GiNaC::add>(current))
        expanded_measured = tidy_and_measure_form(placeholders.restore(expanded), true);
    const LaurentForm laurent =
        expanded_measured ? expanded_measured->form : LaurentForm{.plain = false};
    // A sum of many such terms is as many terms over one denominator, and loses to the input:
    // normal(), multiplying out its parts and factoring them (beyond MAX_SIMPLIFY_FACTOR_TERMS
    // in any case) are all spared.
    const std::size_t expanded_terms = GiNaC::is_a<GiNaC::add>(expanded) ? expanded.nops() : 1;
    const bool normal_loses = GiNaC::is_a<GiNaC::add>(current) && laurent.plain &&
                              static_cast<double>(expanded_terms) > MAX_SIMPLIFY_FACTOR_TERMS &&
                              expanded_terms >= tidied_size;
    // A sum whose expanded form is a polynomial in symbols is that polynomial over one
    // denominator: normal() would multiply it out a second time. (Atoms are not: normal() keeps
    // X**(a + b) whole where expand() writes X**a*X**b.)
    // So is a sum of a polynomial with floats (detail::is_float_polynomial).
    const bool normal_is_expanded =
        GiNaC::is_a<GiNaC::add>(current) &&
        ((laurent.plain && laurent.polynomial && laurent.exact && !laurent.divided) ||
         detail::is_float_polynomial(current));
    ex normal = current;
    std::optional<double> numerator_terms;
    std::optional<double> denominator_terms;
    if (!normal_loses) {
        if (normal_is_expanded) {
            normal = expanded;
        } else if (const auto fraction = numer_denom_over_power(current)) {
            normal = fraction->op(0) / fraction->op(1);
        } else {
            normal = normal_keeping_towers(current);
        }
        candidates.push_back(normal);
        // The parts of the normal form are estimated once, for multiplying them out and for
        // factoring them.
        const Fraction fraction = fraction_of(normal);
        numerator_terms = expansion_terms(fraction.numerator);
        denominator_terms = expansion_terms(fraction.denominator);
        // Fractions over one denominator, multiplied out where that is shorter: 2*x/(x**2 - 1)
        // rather than 2*x/((x - 1)*(x + 1)).
        if (!fraction.denominator.is_equal(1) && numerator_terms && denominator_terms) {
            const ex quotient =
                expand_unchecked(fraction.numerator) / expand_unchecked(fraction.denominator);
            if (!quotient.is_equal(normal))
                candidates.push_back(quotient);
        }
    }
    // A product or power of sums is kept in its factored form unless multiplying out makes it
    // clearly smaller: (x - 1)*(x + 2) and 2*(x + 3) stay, x*(x + 1) - x**2 becomes x.
    const bool factored_form =
        GiNaC::is_a<GiNaC::mul>(current) || GiNaC::is_a<GiNaC::power>(current);
    if ((!factored_form || node_count(expanded) + 2 < node_count(current)) &&
        !GiNaC::are_ex_trivially_equal(normal, expanded))
        candidates.push_back(expanded);
    for (Pythagorean direction : {Pythagorean::sine_to_cosine, Pythagorean::cosine_to_sine}) {
        if (!has_double_angle_parts(current))
            break;
        ex rewritten = pythagorean(current, direction);
        if (!rewritten.is_equal(current) && expandable(rewritten)) {
            candidates.push_back(rewritten.expand());
            candidates.push_back(normal_keeping_towers(rewritten));
        }
    }
    {
        ex w = GiNaC::wild();
        ex rewritten = current.subs(GiNaC::sin(w) * GiNaC::pow(GiNaC::cos(w), -1) == GiNaC::tan(w),
                                    GiNaC::subs_options::algebraic);
        if (!rewritten.is_equal(current))
            candidates.push_back(rewritten);
    }
    // Cancelling a common factor can leave a product that is smaller still when factored.
    if (!normal.is_equal(current) && numerator_terms && denominator_terms &&
        *numerator_terms + *denominator_terms <= MAX_SIMPLIFY_FACTOR_TERMS &&
        factor_size(normal) <= MAX_SIMPLIFY_FACTOR_SIZE) {
        try {
            candidates.push_back(cas::factor(normal));
        } catch (const CasError&) {
            // Too large to factor: that candidate is left out, the others still compete.
        }
    }

    // The smallest candidate wins, and among equally small ones the shortest printed; lengths
    // are printed only for such ties.
    ex best = tidied;
    std::size_t best_size = tidied_size;
    std::optional<std::size_t> best_length;
    auto consider_measured = [&](const Measured& m) {
        const ex& tidied_candidate = m.tidied;
        const std::size_t size = m.nodes;
        if (size > best_size)
            return;
        if (size == best_size) {
            if (!best_length)
                best_length = print(best).size();
            const std::size_t length = print(tidied_candidate).size();
            if (length >= *best_length)
                return;
            best_length = length;
        } else {
            best_length.reset();
        }
        best = tidied_candidate;
        best_size = size;
    };
    auto consider = [&](const ex& c) {
        consider_measured(tidy_and_measure_form(placeholders.restore(c)));
    };
    for (const auto& c : candidates) {
        if (expanded_measured && GiNaC::are_ex_trivially_equal(c, expanded))
            consider_measured(*expanded_measured);
        else
            consider(c);
    }
    // Double angles only where products or powers of sines and cosines are left:
    // sin(x)**2 + cos(x)**2 is 1 already.
    if (has_double_angle_parts(best) && has_double_angle_parts(expanded)) {
        for (Squares squares : {Squares::kept, Squares::halved}) {
            ex rewritten = double_angles(expanded, squares);
            if (!rewritten.is_equal(expanded) && expandable(rewritten))
                consider(rewritten.expand());
        }
    }
    if (!best.is_equal(e))
        return best;
    // Without abs hidden, current is e itself.
    if (tidied.is_equal(e) && placeholders.empty())
        expansion = expanded;
    return e;
}

}  // namespace

GiNaC::ex simplify(const GiNaC::ex& e) {
    std::optional<GiNaC::ex> expansion;
    return simplify(e, expansion);
}

GiNaC::ex simplify(const GiNaC::ex& e, std::optional<GiNaC::ex>& expansion) {
    expansion.reset();
    return detail::guarded([&] { return "cannot simplify " + print(e); },
                           [&] { return simplest_form(e, expansion); });
}

}  // namespace cas
