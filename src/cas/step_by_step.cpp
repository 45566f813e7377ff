#include "cas/step_by_step.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "cas/algebra.h"
#include "cas/detail/exact_order.h"
#include "cas/detail/solve_support.h"
#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace cas {

namespace {

using GiNaC::ex;
using Lines = std::vector<std::string>;

constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";

// The lines show the expanded equation: with more terms it is refused (collecting and showing
// the 5,456 terms of (x + y + z + 1)**30 takes seconds and explains nothing).
constexpr std::size_t MAX_STEP_TERMS = 1000;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(WHITE_SPACE);
    return text.substr(first, last - first + 1);
}

std::string indented(std::string_view text) {
    return "    " + std::string(text);
}

// The lines of an explanation: headings numbered one after the other, detail lines indented.
class StepWriter {
  public:
    // "Step {n}: {text}", or "Step {n}:" without a text; the next heading gets n + 1.
    void heading(std::string_view text) {
        std::string line = "Step " + std::to_string(next_++) + ":";
        if (!text.empty()) {
            line += ' ';
            line += text;
        }
        lines_.push_back(std::move(line));
    }
    void detail(std::string_view text) { lines_.push_back(indented(text)); }
    void blank() { lines_.emplace_back(); }
    // The number the next heading gets.
    int next_number() const { return next_; }

    Lines take() { return std::move(lines_); }

  private:
    Lines lines_;
    int next_ = 1;
};

std::string equals_zero(const ex& e) {
    return cas::print(e) + " = 0";
}

// The printed forms of the roots, each printed once: the factor lines and the solutions line
// show the same roots, hundreds of them for x**649 = y, and each has its own subexpressions.
class RootTexts {
  public:
    const std::string& operator()(const ex& root) {
        auto found = texts_.find(root);
        if (found == texts_.end())
            found = texts_.emplace(root, cas::print(root)).first;
        return found->second;
    }
    // As print_list writes them: "[a, b]".
    std::string list(const std::vector<ex>& roots) {
        std::string out = "[";
        for (std::size_t i = 0; i < roots.size(); ++i) {
            if (i > 0)
                out += ", ";
            out += (*this)(roots[i]);
        }
        return out + "]";
    }

  private:
    std::map<ex, std::string, detail::ExactLess> texts_;
};

std::string solutions_line(std::string_view prefix, const std::vector<ex>& solutions) {
    return std::string(prefix) + "Solutions: x = " + cas::print_list(solutions);
}

// "{fac} = 0  ⇒  x = {s}"; the root as a decimal when the equation holds one.
std::string factor_root_line(const ex& eq, const ex& fac, const ex& root) {
    const ex shown = cas::has_decimal(eq) ? cas::as_decimal(root) : root;
    return cas::print(fac) + " = 0  \u21D2  x = " + cas::print(shown);
}

// A coefficient written as an operand of a power or a product: negative numbers, sums,
// quotients and products are parenthesised, so that b = -2 reads (-2)² and not -2², which
// would mean -4.
std::string operand_text(const std::string& printed) {
    const bool plain = std::all_of(printed.begin(), printed.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.';
    });
    return plain ? printed : "(" + printed + ")";
}

// The quadratic-formula lines for a·x² + b·x + c = 0, numbered on from the writer's next step;
// uses two step numbers. A discriminant whose sign cannot be decided throws, which ends the
// whole request.
void _algebraic_steps_quadratic_formula(StepWriter& steps, const ex& a, const ex& b, const ex& c,
                                        const GiNaC::symbol& /*x*/) {
    const std::string pa = cas::print(a);
    const std::string pb = cas::print(b);
    const std::string pc = cas::print(c);
    const bool decimals = cas::has_decimal(a) || cas::has_decimal(b) || cas::has_decimal(c);
    // Decimals are worked as the fractions they show, as solve works them: in floats,
    // 1e-120 - 4e-200 is 1e-120, and the root -1e-140 of x**2 + 1e-60*x + 1e-200 came out 0.
    const ex a_exact = decimals ? ::cas::detail::rationalize_floats(a) : a;
    const ex b_exact = decimals ? ::cas::detail::rationalize_floats(b) : b;
    const ex c_exact = decimals ? ::cas::detail::rationalize_floats(c) : c;
    const ex disc = GiNaC::pow(b_exact, 2) - 4 * a_exact * c_exact;
    const std::string pdisc = cas::print(decimals ? cas::as_decimal(disc) : disc);

    steps.heading("Use the quadratic formula: x = (-b \u00B1 \u221A(b\u00B2 - 4ac)) / (2a)");
    steps.detail("Discriminant: \u0394 = b\u00B2 - 4ac = " + operand_text(pb) + "\u00B2 - 4\u00B7" +
                 operand_text(pa) + "\u00B7" + operand_text(pc) + " = " + pdisc);

    // With symbols the sign stays open, and the message names the discriminant as typed.
    if (cas::is_nonnegative(decimals && ::cas::detail::has_symbol(disc) ? cas::as_decimal(disc)
                                                                        : disc)) {
        const ex root = cas::square_root(disc);
        // A decimal input reads decimals throughout; a number needs no simpler exact form
        // before it becomes one.
        auto shown = [&](const ex& v) {
            if (decimals && !::cas::detail::has_symbol(v))
                return cas::as_decimal(v);
            const ex simpler = cas::simplify(v);
            return decimals ? cas::as_decimal(simpler) : simpler;
        };
        const ex x1 = shown((-b_exact + root) / (2 * a_exact));
        const ex x2 = shown((-b_exact - root) / (2 * a_exact));
        const std::string tail = ") / (2\u00B7" + pa + ") = ";
        steps.heading("");
        steps.detail("x = (-(" + pb + ") + \u221A" + pdisc + tail + cas::print(x1));
        steps.detail("x = (-(" + pb + ") - \u221A" + pdisc + tail + cas::print(x2));
    } else {
        // is_nonnegative answered, so the discriminant is a real number below 0.
        ex p = -b_exact / (2 * a_exact);
        ex q = cas::square_root(-disc) / (2 * a_exact);
        if (decimals) {
            p = cas::as_decimal(p);
            q = cas::as_decimal(q);
        }
        const std::string pp = cas::print(p);
        const std::string pq = cas::print(q);
        steps.heading("\u0394 < 0 \u2192 two complex solutions:");
        steps.detail("x = " + pp + " + " + pq + "\u00B7i");
        steps.detail("x = " + pp + " - " + pq + "\u00B7i");
    }
}

void constant_steps(StepWriter& steps, const cas::PolynomialView& poly) {
    steps.heading("Constant equation.");
    if (poly.coefficient(0).is_zero()) {
        steps.detail("Every x satisfies the equation (identity).");
    } else {
        steps.detail("No solution.");
    }
}

void linear_steps(StepWriter& steps, const cas::PolynomialView& poly) {
    const ex a = poly.coefficient(1);
    const ex b = poly.coefficient(0);
    const std::string pa = cas::print(a);
    const std::string pb = cas::print(b);
    const std::string minus_b = cas::print(-b);

    steps.heading("Linear equation. Isolate x:");
    steps.detail(pa + "\u00B7x + " + pb + " = 0");
    steps.heading("Subtract " + pb + " from both sides:");
    steps.detail(pa + "\u00B7x = " + minus_b);
    steps.heading("Divide both sides by " + pa + ":");
    const std::string result = cas::print(cas::simplify(-b / a));
    steps.detail("x = " + minus_b + "/" + pa + " = " + result);
    steps.blank();
    steps.detail("\u21D2 Solution: x = " + result);
}

// eq is the expanded equation whose coefficients the lines show; compact is the same equation
// before expanding, which factor and solve take in a fraction of the time: (x + y + z + 1)**30
// is one factor, its expanded form 5,456 terms. expansion is compact expanded, before its terms
// were collected: factor takes a polynomial with decimals as it is, and is spared expanding it
// again.
void quadratic_steps(StepWriter& steps, const ex& eq, const ex& compact, const ex& expansion,
                     const cas::PolynomialView& poly, const GiNaC::symbol& x) {
    const ex& a = poly.coefficients[0];
    const ex& b = poly.coefficients[1];
    const ex& c = poly.coefficients[2];
    steps.heading("Quadratic: a\u00B7x\u00B2 + b\u00B7x + c = 0  with  a = " + cas::print(a) +
                  ",  b = " + cas::print(b) + ",  c = " + cas::print(c));

    const ex factored = cas::factor(compact, expansion);
    std::vector<ex> linear_factors;
    if (cas::print(factored) != cas::print(eq) && cas::contains_product(factored)) {
        const std::vector<ex> factors =
            cas::is_product(factored) ? cas::product_operands(factored) : std::vector<ex>{factored};
        for (const ex& fac : factors) {
            if (cas::contains(fac, x) && cas::degree(fac, x) == 1)
                linear_factors.push_back(fac);
        }
    }

    if (linear_factors.size() >= 2) {
        steps.heading("Factor:");
        steps.detail(equals_zero(factored));
        steps.heading("Zero product property (each factor = 0):");
        for (const ex& fac : linear_factors) {
            const std::vector<ex> roots = cas::solve(fac, x);
            if (!roots.empty())
                steps.detail(factor_root_line(eq, fac, roots.front()));
        }
    } else {
        _algebraic_steps_quadratic_formula(steps, a, b, c, x);
    }
    steps.blank();
    steps.detail(solutions_line("\u21D2 ", cas::solve(compact, x)));
}

void higher_degree_steps(StepWriter& steps, const ex& eq, const ex& compact, const ex& expansion,
                         const GiNaC::symbol& x) {
    const ex factored = cas::factor(compact, expansion);
    const std::vector<ex> solutions = cas::solve(compact, x);
    RootTexts texts;
    if (cas::print(factored) != cas::print(eq) && cas::is_product(factored)) {
        // A factor may be out of reach on its own while the whole is not: x**5 + y**5 is
        // solved as a binomial, and its factor x**4 - x**3*y + ... has no formula. The factors
        // are then not shown.
        std::vector<std::string> lines;
        bool each_solved = true;
        const bool decimals = cas::has_decimal(eq);
        for (const ex& fac : cas::product_operands(factored)) {
            if (!cas::contains(fac, x))
                continue;
            // As factor_root_line writes it, with the factor printed once for all its roots.
            const std::string head = cas::print(fac) + " = 0  \u21D2  x = ";
            std::vector<ex> roots;
            try {
                roots = cas::solve(fac, x);
            } catch (const cas::CasError&) {
                each_solved = false;
                break;
            }
            for (const ex& root : roots)
                lines.push_back(head + texts(decimals ? cas::as_decimal(root) : root));
        }
        if (each_solved) {
            steps.heading("Factor:");
            steps.detail(equals_zero(factored));
            steps.heading("Set each factor to zero and solve:");
            for (const auto& line : lines)
                steps.detail(line);
        }
    }
    steps.blank();
    steps.detail("\u21D2 Solutions: x = " + texts.list(solutions));
}

// Not being a polynomial in x is an answer here, not a failure: the explanation goes on by
// solving directly.
std::optional<cas::PolynomialView> polynomial_view(const ex& eq, const GiNaC::symbol& x) {
    try {
        return cas::as_polynomial(eq, x);
    } catch (const cas::CasError&) {
        return std::nullopt;
    }
}

Lines explain(std::string_view text) {
    const GiNaC::symbol& x = cas::x_symbol();
    StepWriter steps;

    ex eq = cas::parse(text);
    steps.heading("Write the equation as f(x) = 0:");
    steps.detail(equals_zero(eq));

    // An equation that stays as it is was expanded by simplify already.
    std::optional<ex> expanded;
    const ex simplified = cas::simplify(cas::zero_powers_as_zero(eq, x), expanded);
    if (!simplified.is_equal(eq)) {
        // GiNaC may hold the same text in two forms, by the order of its terms in this run: a
        // step that shows the equation again is left out.
        const std::string shown = equals_zero(simplified);
        if (shown != equals_zero(eq)) {
            steps.heading("Simplify:");
            steps.detail(shown);
        }
        eq = simplified;
    }

    const ex compact = eq;
    eq = expanded ? *expanded : cas::expand(eq);
    if (GiNaC::is_a<GiNaC::add>(eq) && eq.nops() > MAX_STEP_TERMS) {
        throw cas::CasError("the equation has " + std::to_string(eq.nops()) +
                            " terms once expanded: too many to explain step by step (at most " +
                            std::to_string(MAX_STEP_TERMS) + ")");
    }
    const ex expansion = eq;
    eq = cas::collect(eq, x);

    const std::optional<cas::PolynomialView> poly = polynomial_view(eq, x);
    if (!poly) {
        const std::vector<ex> solutions = cas::solve(compact, x);
        steps.heading("Solve:");
        steps.detail(solutions_line("", solutions));
        return steps.take();
    }

    steps.heading("Expand and collect terms:");
    steps.detail(equals_zero(eq));

    switch (poly->degree) {
        case 0:
            constant_steps(steps, *poly);
            break;
        case 1:
            linear_steps(steps, *poly);
            break;
        case 2:
            quadratic_steps(steps, eq, compact, expansion, *poly, x);
            break;
        default:
            higher_degree_steps(steps, eq, compact, expansion, x);
            break;
    }
    return steps.take();
}

}  // namespace

std::string StepOutcome::text() const {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += lines[i];
    }
    return joined;
}

StepOutcome step_by_step(std::string_view input) {
    StepOutcome outcome;
    const std::string_view text = trimmed(input);
    if (text.empty())
        return outcome;
    try {
        outcome.lines = explain(text);
        outcome.kind = StepOutcome::Kind::Explained;
    } catch (const std::exception& e) {
        outcome.kind = StepOutcome::Kind::Failed;
        outcome.message = e.what();
    } catch (...) {
        outcome.kind = StepOutcome::Kind::Failed;
        outcome.message = "The computation failed for an unknown reason.";
    }
    return outcome;
}

}  // namespace cas
