// The last resort: real roots found numerically in the search window, and for a function that
// does not repeat, in rings ever further out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cas/detail/numeric_roots.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"
#include "cas/functions.h"
#include "cas/numeric_function.h"
#include "cas/printer.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

// A root from the numeric search as an exact integer when it is one.
ex tidy_numeric_root(const ex& f, const GiNaC::symbol& s, double r) {
    double nearest = std::round(r);
    if (std::abs(r - nearest) < NEAR_INTEGER) {
        ex exact = numeric(static_cast<long>(nearest));
        try {
            if (f.subs(s == exact).normal().is_zero())
                return exact;
        } catch (const std::exception&) {
            // Undefined at the integer (a pole): the float root stays.
        }
    }
    return numeric(r);
}

namespace {

// The rings beyond the window grow tenfold in half-width, up to this many times the window's.
constexpr int WIDENING_STEPS = 5;
constexpr double WIDENING_FACTOR = 10;

bool periodic_in(const ex& f, const GiNaC::symbol& s) {
    for (auto it = f.preorder_begin(); it != f.preorder_end(); ++it) {
        const ElementaryFunction* function = kernel_function(*it);
        if (function && function->branches == Branches::Periodic && it->has(s))
            return true;
    }
    return false;
}

// A root far out is kept only where f changes sign across it: an exponential that underflows
// makes whole stretches vanish to rounding, and their edges are no roots.
bool sign_changes_across(const NumericFunction& function, double r) {
    const double step = 1e-3 * std::max(1.0, std::abs(r));
    double left = r - step, right = r + step;
    const double a = function.evaluate_at({&left, 1});
    const double b = function.evaluate_at({&right, 1});
    return std::isfinite(a) && std::isfinite(b) && ((a < 0 && b > 0) || (a > 0 && b < 0));
}

// A sum that cancels to rounding, relative to its largest term, at this many neighbouring
// samples of the window vanishes on a whole interval rather than at points.
constexpr int ZERO_RUN_SAMPLES = 40;
constexpr int ZERO_GRID_SAMPLES = 4000;
constexpr double CANCELLED = 1e-12;

struct Interval {
    double from, to;
};

std::optional<Interval> zero_interval(const ex& f, const GiNaC::symbol& s, double lo, double hi) {
    if (!GiNaC::is_a<GiNaC::add>(f))
        return std::nullopt;
    std::vector<double> xs(ZERO_GRID_SAMPLES + 1);
    for (int i = 0; i <= ZERO_GRID_SAMPLES; ++i)
        xs[i] = (lo * (ZERO_GRID_SAMPLES - i) + hi * i) / ZERO_GRID_SAMPLES;
    const std::vector<double> ys = NumericFunction(f, {s}).evaluate(xs);
    std::vector<double> scale(xs.size(), 0.0);
    for (const auto& term : f) {
        const std::vector<double> t = NumericFunction(term, {s}).evaluate(xs);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (std::isfinite(t[i]))
                scale[i] = std::max(scale[i], std::abs(t[i]));
        }
    }
    std::optional<Interval> longest;
    std::size_t run = 0, best = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const bool cancelled =
            std::isfinite(ys[i]) && scale[i] > 0 && std::abs(ys[i]) <= CANCELLED * scale[i];
        run = cancelled ? run + 1 : 0;
        if (run >= ZERO_RUN_SAMPLES && run > best) {
            best = run;
            longest = Interval{xs[i + 1 - run], xs[i]};
        }
    }
    return longest;
}

std::string short_number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

}  // namespace

Solutions solve_numerically(const ex& f, const GiNaC::symbol& s, const SolveOptions& options) {
    for (GiNaC::const_preorder_iterator it = f.preorder_begin(); it != f.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && !it->is_equal(s)) {
            throw CasError("cannot solve " + print(f) + " = 0 for " + s.get_name() +
                           ": no formula applies, and the numeric search needs numbers in place "
                           "of the symbol " +
                           GiNaC::ex_to<GiNaC::symbol>(*it).get_name());
        }
    }
    const double lo = options.window.lo, hi = options.window.hi;
    if (const auto zero = zero_interval(f, s, lo, hi)) {
        throw CasError("cannot solve " + print(f) + " = 0 for " + s.get_name() +
                       ": the expression is 0 for every " + s.get_name() + " sampled from " +
                       short_number(zero->from) + " to " + short_number(zero->to) +
                       ", so it vanishes on a whole interval and its roots are not single points");
    }
    const NumericFunction function(f, {s});
    const NumericFunction derivative(f.diff(s), {s});
    std::vector<double> found = detail::real_roots(function, derivative, lo, hi);
    if (!periodic_in(f, s)) {
        const double centre = (lo + hi) / 2, half = (hi - lo) / 2;
        double inner = half;
        for (int step = 0; step < WIDENING_STEPS; ++step) {
            const double outer = inner * WIDENING_FACTOR;
            for (const auto& [a, b] : {std::pair{centre - outer, centre - inner},
                                       std::pair{centre + inner, centre + outer}}) {
                for (double r : detail::real_roots(function, derivative, a, b)) {
                    if (sign_changes_across(function, r))
                        found.push_back(r);
                }
            }
            inner = outer;
        }
    }
    Solutions roots;
    for (double r : found)
        roots.push_back(tidy_numeric_root(f, s, r));
    return roots;
}

}  // namespace cas::detail
