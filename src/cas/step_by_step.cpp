#include "cas/step_by_step.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <utility>

#include "cas/algebra.h"
#include "cas/error.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"

namespace workspace {

namespace {

using GiNaC::ex;
using Lines = std::vector<std::string>;

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

std::string heading(int step_num, std::string_view text) {
    return "Step " + std::to_string(step_num) + ": " + std::string(text);
}

std::string detail(std::string_view text) {
    return "    " + std::string(text);
}

std::string equals_zero(const ex& e) {
    return detail(cas::print(e) + " = 0");
}

std::string solutions_line(std::string_view prefix, const std::vector<ex>& solutions) {
    return detail(std::string(prefix) + "Solutions: x = " + cas::print_list(solutions));
}

// "{fac} = 0  ⇒  x = {s}"
std::string factor_root_line(const ex& fac, const ex& root) {
    return detail(cas::print(fac) + " = 0  \u21D2  x = " + cas::print(root));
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

// The quadratic-formula lines for a·x² + b·x + c = 0, numbered from step_num on; uses two step
// numbers. A discriminant whose sign cannot be decided throws, which ends the whole request.
void _algebraic_steps_quadratic_formula(Lines& steps, int step_num, const ex& a, const ex& b,
                                        const ex& c, const GiNaC::symbol& /*x*/) {
    int n = step_num;
    const std::string pa = cas::print(a);
    const std::string pb = cas::print(b);
    const std::string pc = cas::print(c);
    const ex disc = GiNaC::pow(b, 2) - 4 * a * c;
    const std::string pdisc = cas::print(disc);

    steps.push_back(
        heading(n, "Use the quadratic formula: x = (-b \u00B1 \u221A(b\u00B2 - 4ac)) / (2a)"));
    steps.push_back(detail("Discriminant: \u0394 = b\u00B2 - 4ac = " + operand_text(pb) +
                           "\u00B2 - 4\u00B7" + operand_text(pa) + "\u00B7" + operand_text(pc) +
                           " = " + pdisc));
    ++n;

    if (cas::is_nonnegative(disc)) {
        const ex root = cas::square_root(disc);
        const ex x1 = cas::simplify((-b + root) / (2 * a));
        const ex x2 = cas::simplify((-b - root) / (2 * a));
        const std::string tail = ") / (2\u00B7" + pa + ") = ";
        steps.push_back("Step " + std::to_string(n) + ":");
        steps.push_back(detail("x = (-(" + pb + ") + \u221A" + pdisc + tail + cas::print(x1)));
        steps.push_back(detail("x = (-(" + pb + ") - \u221A" + pdisc + tail + cas::print(x2)));
    } else {
        // is_nonnegative answered, so the discriminant is a real number below 0.
        const ex p = -b / (2 * a);
        const ex q = cas::square_root(-disc) / (2 * a);
        const std::string pp = cas::print(p);
        const std::string pq = cas::print(q);
        steps.push_back(heading(n, "\u0394 < 0 \u2192 two complex solutions:"));
        steps.push_back(detail("x = " + pp + " + " + pq + "\u00B7i"));
        steps.push_back(detail("x = " + pp + " - " + pq + "\u00B7i"));
    }
}

void constant_steps(Lines& steps, int n, const cas::PolynomialView& poly) {
    steps.push_back(heading(n, "Constant equation."));
    if (poly.coefficient(0).is_zero()) {
        steps.push_back(detail("Every x satisfies the equation (identity)."));
    } else {
        steps.push_back(detail("No solution."));
    }
}

void linear_steps(Lines& steps, int n, const cas::PolynomialView& poly) {
    const ex a = poly.coefficient(1);
    const ex b = poly.coefficient(0);
    const std::string pa = cas::print(a);
    const std::string pb = cas::print(b);
    const std::string minus_b = cas::print(-b);

    steps.push_back(heading(n, "Linear equation. Isolate x:"));
    steps.push_back(detail(pa + "\u00B7x + " + pb + " = 0"));
    ++n;
    steps.push_back(heading(n, "Subtract " + pb + " from both sides:"));
    steps.push_back(detail(pa + "\u00B7x = " + minus_b));
    ++n;
    steps.push_back(heading(n, "Divide both sides by " + pa + ":"));
    const std::string result = cas::print(cas::simplify(-b / a));
    steps.push_back(detail("x = " + minus_b + "/" + pa + " = " + result));
    steps.push_back("");
    steps.push_back(detail("\u21D2 Solution: x = " + result));
}

void quadratic_steps(Lines& steps, int n, const ex& eq, const cas::PolynomialView& poly,
                     const GiNaC::symbol& x) {
    const ex& a = poly.coefficients[0];
    const ex& b = poly.coefficients[1];
    const ex& c = poly.coefficients[2];
    steps.push_back(
        heading(n, "Quadratic: a\u00B7x\u00B2 + b\u00B7x + c = 0  with  a = " + cas::print(a) +
                       ",  b = " + cas::print(b) + ",  c = " + cas::print(c)));
    ++n;

    const ex factored = cas::factor(eq);
    std::vector<ex> linear_factors;
    if (!factored.is_equal(eq) && cas::contains_product(factored)) {
        const std::vector<ex> factors =
            cas::is_product(factored) ? cas::product_operands(factored) : std::vector<ex>{factored};
        for (const ex& fac : factors) {
            if (cas::contains(fac, x) && cas::degree(fac, x) == 1)
                linear_factors.push_back(fac);
        }
    }

    if (linear_factors.size() >= 2) {
        steps.push_back(heading(n, "Factor:"));
        steps.push_back(equals_zero(factored));
        ++n;
        steps.push_back(heading(n, "Zero product property (each factor = 0):"));
        for (const ex& fac : linear_factors) {
            const std::vector<ex> roots = cas::solve(fac, x);
            if (!roots.empty())
                steps.push_back(factor_root_line(fac, roots.front()));
        }
    } else {
        _algebraic_steps_quadratic_formula(steps, n, a, b, c, x);
    }
    steps.push_back("");
    steps.push_back(solutions_line("\u21D2 ", cas::solve(eq, x)));
}

void higher_degree_steps(Lines& steps, int n, const ex& eq, const GiNaC::symbol& x) {
    const ex factored = cas::factor(eq);
    const std::vector<ex> solutions = cas::solve(eq, x);
    if (!factored.is_equal(eq) && cas::is_product(factored)) {
        steps.push_back(heading(n, "Factor:"));
        steps.push_back(equals_zero(factored));
        ++n;
        steps.push_back(heading(n, "Set each factor to zero and solve:"));
        for (const ex& fac : cas::product_operands(factored)) {
            if (!cas::contains(fac, x))
                continue;
            for (const ex& root : cas::solve(fac, x)) {
                steps.push_back(factor_root_line(fac, root));
            }
        }
    }
    steps.push_back("");
    steps.push_back(solutions_line("\u21D2 ", solutions));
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
    Lines steps;
    int n = 1;

    ex eq = cas::parse(text);
    steps.push_back(heading(n, "Write the equation as f(x) = 0:"));
    steps.push_back(equals_zero(eq));
    ++n;

    const ex simplified = cas::simplify(eq);
    if (!simplified.is_equal(eq)) {
        steps.push_back(heading(n, "Simplify:"));
        steps.push_back(equals_zero(simplified));
        ++n;
        eq = simplified;
    }

    eq = cas::collect(cas::expand(eq), x);

    const std::optional<cas::PolynomialView> poly = polynomial_view(eq, x);
    if (!poly) {
        const std::vector<ex> solutions = cas::solve(eq, x);
        steps.push_back(heading(n, "Solve:"));
        steps.push_back(solutions_line("", solutions));
        return steps;
    }

    steps.push_back(heading(n, "Expand and collect terms:"));
    steps.push_back(equals_zero(eq));
    ++n;

    switch (poly->degree) {
        case 0:
            constant_steps(steps, n, *poly);
            break;
        case 1:
            linear_steps(steps, n, *poly);
            break;
        case 2:
            quadratic_steps(steps, n, eq, *poly, x);
            break;
        default:
            higher_degree_steps(steps, n, eq, x);
            break;
    }
    return steps;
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
        outcome.kind = StepOutcome::Kind::explained;
    } catch (const std::exception& e) {
        outcome.kind = StepOutcome::Kind::failed;
        outcome.message = e.what();
    } catch (...) {
        outcome.kind = StepOutcome::Kind::failed;
        outcome.message = "The computation failed for an unknown reason.";
    }
    return outcome;
}

}  // namespace workspace
