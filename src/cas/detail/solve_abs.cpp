// Equations with absolute values: for real x each abs(u) is u or -u, so every pattern of signs
// gives an equation without abs. Its real roots where that pattern holds are the roots of the
// equation; the others belong to another pattern and are dropped.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/float_range.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"
#include "cas/functions.h"
#include "cas/numeric_function.h"
#include "cas/printer.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

namespace {

// At most 2**6 patterns of signs are tried.
constexpr std::size_t MAX_ABSOLUTE_VALUES = 6;
// Samples of the search window that look for an interval where a whole case vanishes.
constexpr int CASE_SAMPLES = 2000;

bool is_absolute_value(const ex& e) {
    return is_call_of(e, "abs");
}

// GiNaC writes abs(u)**2 as u*conjugate(u).
bool is_conjugate(const ex& e) {
    return is_call_of(e, "conjugate");
}

// e with abs(u_i) as u_i or -u_i, bit i of the pattern set meaning -u_i, and conjugate(u) as u.
ex with_signs(const ex& e, const std::vector<ex>& absolutes, unsigned pattern) {
    if (is_conjugate(e))
        return with_signs(e.op(0), absolutes, pattern);
    if (is_absolute_value(e)) {
        for (std::size_t i = 0; i < absolutes.size(); ++i) {
            if (absolutes[i].is_equal(e)) {
                const ex inner = with_signs(e.op(0), absolutes, pattern);
                return (pattern >> i & 1U) ? ex(-inner) : inner;
            }
        }
    }
    if (e.nops() == 0)
        return e;
    struct Mapper : GiNaC::map_function {
        const std::vector<ex>& absolutes;
        unsigned pattern;
        Mapper(const std::vector<ex>& a, unsigned p) : absolutes(a), pattern(p) {}
        ex operator()(const ex& op) override { return with_signs(op, absolutes, pattern); }
    } mapper(absolutes, pattern);
    return e.map(mapper);
}

enum class Sign { nonnegative, negative };

// The argument of abs is real at value and has the sign the pattern gives it; 0 fits both signs.
bool sign_holds(const ex& argument, Sign sign, const GiNaC::symbol& s, const ex& value) {
    const bool negative = sign == Sign::negative;
    std::optional<numeric> v;
    try {
        v = numeric_value(substitute(argument, s, value), EXACT_DIGITS);
    } catch (const std::exception&) {
        return false;
    }
    if (!v)
        return false;
    const double size = std::max(1.0, std::abs(v->real().to_double()));
    const bool exact = !has_float(value);
    const double tolerance = exact ? 0.0 : FLOAT_ROOT_TOLERANCE * size;
    const numeric zero_below = exact ? tiny(EXACT_ROOT_DIGITS) : numeric(tolerance);
    if (GiNaC::abs(v->imag()) > zero_below)
        return false;
    if (GiNaC::abs(v->real()) <= zero_below)
        return true;
    return negative ? v->real().is_negative() : v->real().is_positive();
}

std::string short_number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// A pattern whose equation is 0 identically: f vanishes wherever the pattern holds. When it
// holds on a stretch of the window that is no set of single roots; otherwise it can hold only
// where an argument is 0, and those points are the candidates.
Solutions identically_zero_case(const ex& f, const GiNaC::symbol& s,
                                const std::vector<ex>& absolutes, unsigned pattern,
                                const SolveOptions& options) {
    const std::vector<double> xs = linspace(options.window.lo, options.window.hi, CASE_SAMPLES + 1);
    std::vector<bool> holds(xs.size(), true);
    for (std::size_t i = 0; i < absolutes.size(); ++i) {
        const std::vector<double> u = NumericFunction(absolutes[i].op(0), {s}).evaluate(xs);
        const bool negative = pattern >> i & 1U;
        for (std::size_t k = 0; k < xs.size(); ++k) {
            if (!(negative ? u[k] < 0 : u[k] > 0))
                holds[k] = false;
        }
    }
    std::size_t run = 0, best = 0, best_end = 0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        run = holds[k] ? run + 1 : 0;
        if (run > best) {
            best = run;
            best_end = k;
        }
    }
    if (best >= 2) {
        throw Unsolvable(
            f, s,
            "the expression is 0 for every " + s.get_name() + " sampled from " +
                short_number(xs[best_end + 1 - best]) + " to " + short_number(xs[best_end]) +
                ", so it vanishes on a whole interval and its roots are not single points");
    }
    Solutions candidates;
    for (const auto& a : absolutes) {
        try {
            append(candidates, solve_equation(a.op(0), s, options));
        } catch (const CasError&) {
            // The zeros of this argument are out of reach; the other arguments may still give
            // the point.
        }
    }
    return candidates;
}

}  // namespace

std::optional<Solutions> solve_absolute_values(const ex& f, const GiNaC::symbol& s,
                                               const SolveOptions& options) {
    std::vector<ex> absolutes;
    bool conjugates = false;
    for (auto it = f.preorder_begin(); it != f.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && !it->is_equal(s))
            return std::nullopt;
        if (is_conjugate(*it) && it->has(s)) {
            if (it->op(0).has(GiNaC::I))
                return std::nullopt;
            conjugates = true;
        }
        if (is_absolute_value(*it) && it->has(s)) {
            // abs(x - I) is no real expression's abs: no sign cases.
            if (it->op(0).has(GiNaC::I))
                return std::nullopt;
            bool known = false;
            for (const auto& a : absolutes)
                known = known || a.is_equal(*it);
            if (!known)
                absolutes.push_back(*it);
        }
    }
    if (absolutes.empty() && !conjugates)
        return std::nullopt;
    if (absolutes.size() > MAX_ABSOLUTE_VALUES) {
        throw Unsolvable(f, s,
                         "it holds " + std::to_string(absolutes.size()) +
                             " different absolute values, and at most " +
                             std::to_string(MAX_ABSOLUTE_VALUES) +
                             " are split into their sign cases");
    }
    Solutions roots;
    for (unsigned pattern = 0; pattern < (1U << absolutes.size()); ++pattern) {
        const ex equation = with_signs(f, absolutes, pattern);
        const Solutions candidates = cas::normal(equation).is_zero()
                                         ? identically_zero_case(f, s, absolutes, pattern, options)
                                         : solve_equation(equation, s, options);
        for (const auto& c : candidates) {
            if (!is_real(c))
                continue;
            bool holds = true;
            for (std::size_t i = 0; i < absolutes.size() && holds; ++i)
                holds = sign_holds(absolutes[i].op(0),
                                   (pattern >> i & 1U) ? Sign::negative : Sign::nonnegative, s, c);
            if (holds && vanishes_at(f, s, c))
                roots.push_back(c);
        }
    }
    return roots;
}

}  // namespace cas::detail
