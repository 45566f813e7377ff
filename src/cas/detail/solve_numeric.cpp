// The last resort: real roots found numerically in the search window, and for a function that
// does not repeat, in rings ever further out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cas/algebra.h"
#include "cas/detail/float_range.h"
#include "cas/detail/numeric_roots.h"
#include "cas/detail/precision.h"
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
            if (normal_is_zero(substitute(f, s, exact)).value_or(false))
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

// Per sample of xs: f, a sum, cancels to within `tolerance` of its largest term.
std::vector<bool> cancelled_at(const ex& f, const GiNaC::symbol& s, const std::vector<double>& xs,
                               double tolerance) {
    const std::vector<double> ys = NumericFunction(f, {s}).evaluate(xs);
    std::vector<double> scale(xs.size(), 0.0);
    for (const auto& term : f) {
        const std::vector<double> t = NumericFunction(term, {s}).evaluate(xs);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (std::isfinite(t[i]))
                scale[i] = std::max(scale[i], std::abs(t[i]));
        }
    }
    std::vector<bool> cancelled(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        cancelled[i] =
            std::isfinite(ys[i]) && scale[i] > 0 && std::abs(ys[i]) <= tolerance * scale[i];
    return cancelled;
}

std::optional<Interval> zero_interval(const ex& f, const GiNaC::symbol& s, double lo, double hi) {
    if (!GiNaC::is_a<GiNaC::add>(f))
        return std::nullopt;
    std::vector<double> xs(ZERO_GRID_SAMPLES + 1);
    for (int i = 0; i <= ZERO_GRID_SAMPLES; ++i)
        xs[i] = (lo * (ZERO_GRID_SAMPLES - i) + hi * i) / ZERO_GRID_SAMPLES;
    // A run of ZERO_RUN_SAMPLES holds one sample of every ZERO_RUN_SAMPLES-th: where none of
    // those cancels (a looser test, for the last bit of rounding), there is no run, and the
    // whole grid need not be evaluated.
    std::vector<double> coarse;
    for (std::size_t i = 0; i < xs.size(); i += ZERO_RUN_SAMPLES)
        coarse.push_back(xs[i]);
    const std::vector<bool> coarse_cancelled = cancelled_at(f, s, coarse, 10 * CANCELLED);
    if (std::find(coarse_cancelled.begin(), coarse_cancelled.end(), true) == coarse_cancelled.end())
        return std::nullopt;
    const std::vector<bool> cancelled = cancelled_at(f, s, xs, CANCELLED);
    std::optional<Interval> longest;
    std::size_t run = 0, best = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        run = cancelled[i] ? run + 1 : 0;
        if (run >= ZERO_RUN_SAMPLES && run > best) {
            best = run;
            longest = Interval{xs[i + 1 - run], xs[i]};
        }
    }
    return longest;
}

// |e| as an expression GiNaC leaves alone (its abs turns into conjugates).
ex magnitude(const ex& e) {
    return GiNaC::pow(GiNaC::pow(e, 2), GiNaC::numeric(1, 2));
}

// A first-order bound, in units of the rounding of one operation, on the error of e evaluated
// in double arithmetic: each operation rounds its result, and the errors of the operands
// carry through with the partial derivatives. Where f is below that bound, the double
// arithmetic cannot tell it from 0.
ex rounding_scale(const ex& e) {
    if (GiNaC::is_a<GiNaC::symbol>(e) || e.info(GiNaC::info_flags::rational))
        return 0;
    if (GiNaC::is_a<GiNaC::add>(e)) {
        ex sum = 0;
        for (const auto& op : e)
            sum += rounding_scale(op) + magnitude(op);
        return sum;
    }
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        ex sum = magnitude(e);
        for (std::size_t i = 0; i < e.nops(); ++i)
            sum += rounding_scale(e.op(i)) * magnitude(e / e.op(i));
        return sum;
    }
    if (GiNaC::is_a<GiNaC::power>(e)) {
        const ex &base = e.op(0), &exponent = e.op(1);
        return magnitude(e) +
               magnitude(exponent * GiNaC::pow(base, exponent - 1)) * rounding_scale(base) +
               magnitude(e * GiNaC::log(base)) * rounding_scale(exponent);
    }
    if (GiNaC::is_a<GiNaC::function>(e) && e.nops() == 1) {
        const GiNaC::symbol u("u");
        const ex slope = e.subs(e.op(0) == u).diff(u).subs(u == e.op(0));
        return magnitude(e) + magnitude(slope) * rounding_scale(e.op(0));
    }
    return magnitude(e);
}

// The rounding of one operation, with room for the bound's first-order neglect.
constexpr double NOISE_UNITS = 4 * 2.220446049250313e-16;
// Roots known to about this relative accuracy keep all the digits the printer shows.
constexpr double FULL_ACCURACY = 1e-13;

// How far from r the root may lie: the half-width of the stretch around r where f cannot be
// told from 0. Some units in the last place for a simple root, about the square root of the
// rounding noise for a double root, its cube root for a triple one.
double root_uncertainty(const NumericFunction& function, const NumericFunction& scale, double r) {
    const double size = std::max(1.0, std::abs(r));
    const auto clear_at = [&](double x) {
        const double value = function.evaluate_at({&x, 1});
        const double noise = NOISE_UNITS * scale.evaluate_at({&x, 1});
        // Beyond the domain or at a pole nothing is known about the root: count it as clear.
        return !std::isfinite(value) || !std::isfinite(noise) || std::abs(value) > noise;
    };
    double d = 4 * 2.220446049250313e-16 * size;
    while (d < 1e-2 * size && !(clear_at(r - d) && clear_at(r + d)))
        d *= 2;
    return d;
}

// Whether r may be a multiple root: at a simple one f grows like f'(r)*h on both sides, at a
// multiple one f'(r) is about 0 and f grows more slowly. Simple roots skip the error estimate.
bool may_be_multiple(const NumericFunction& function, const NumericFunction& derivative, double r) {
    const double h = 1e-4 * std::max(1.0, std::abs(r));
    double left = r - h, right = r + h;
    const double slope = std::abs(derivative.evaluate_at({&r, 1})) * h;
    const double growth =
        (std::abs(function.evaluate_at({&left, 1})) + std::abs(function.evaluate_at({&right, 1}))) /
        2;
    return !std::isfinite(slope) || !std::isfinite(growth) || slope < 0.1 * growth;
}

// A simple root's double r is within a few units in the last place of the root. When the 15
// digits the printer shows are the same across that margin, they are right; otherwise Newton's
// method at POLISH_DIGITS digits decides them, and the root is the double of those digits.
constexpr int DOUBT_ULPS = 8;
constexpr long POLISH_DIGITS = 40;
constexpr int POLISH_STEPS = 4;

std::string digits15(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", d);
    return buffer;
}

// A Newton step below this size, relative to the root, leaves it exact to the digits computed:
// the slope taken in double precision errs by about 1e-15 of itself, and so does the step.
constexpr double SETTLED_STEP = 1e-30;

double correctly_rounded_root(const ex& f, const ex& df, const NumericFunction& derivative,
                              const GiNaC::symbol& s, double r) {
    double below = r, above = r;
    for (int i = 0; i < DOUBT_ULPS; ++i) {
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
    }
    if (digits15(below) == digits15(above))
        return r;
    try {
        Precision precision(POLISH_DIGITS);
        numeric v(r);
        // The slope in double precision at r serves every step: Newton's method then gains
        // some 15 digits a step instead of doubling them, two steps for the digits computed,
        // where evaluating df at this precision cost three times f for x/tan(x**4 + 7).
        const double slope = derivative.evaluate_at({&r, 1});
        bool double_slope = std::isfinite(slope) && slope != 0;
        bool settled = false;
        for (int step = 0; step < POLISH_STEPS && !settled; ++step) {
            const ex fv = bounded_evalf(substitute(f, s, v));
            if (!GiNaC::is_a<numeric>(fv))
                return r;
            ex dv = numeric(slope);
            if (!double_slope) {
                dv = bounded_evalf(substitute(df, s, v));
                if (!GiNaC::is_a<numeric>(dv) || dv.is_zero())
                    return r;
            }
            const numeric change = GiNaC::ex_to<numeric>(fv) / GiNaC::ex_to<numeric>(dv);
            v = (v - change).real();
            settled =
                double_slope && GiNaC::abs(change.real()) <= numeric(SETTLED_STEP) * GiNaC::abs(v);
            // Not settled with the slope in doubles, which df may lose to cancellation: the
            // steps again with df at this precision, as Newton's method proper.
            if (double_slope && !settled && step + 1 == POLISH_STEPS) {
                double_slope = false;
                step = -1;
            }
        }
        // Newton must stay beside r: far away it found another root or none.
        if (abs(v - numeric(r)) > numeric(DOUBT_ULPS) * numeric(above - r))
            return r;
        // The 15 digits of the polished value, read back as the double the printer shows.
        std::ostringstream text;
        text << GiNaC::ex(v);
        const long double precise = std::strtold(text.str().c_str(), nullptr);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.14Le", precise);
        return std::strtod(buffer, nullptr);
    } catch (const std::exception&) {
        // Undefined beside r at the higher precision: the digits found stay.
        return r;
    }
}

// r printed with only the digits that every number within `uncertainty` of it shares.
double certain_digits(double r, double uncertainty) {
    if (uncertainty <= FULL_ACCURACY * std::max(1.0, std::abs(r)))
        return r;
    const auto rounded = [](double v, int exponent) {
        return exponent < 0 ? std::round(v * std::pow(10.0, -exponent)) / std::pow(10.0, -exponent)
                            : std::round(v / std::pow(10.0, exponent)) * std::pow(10.0, exponent);
    };
    const int last = static_cast<int>(std::ceil(std::log10(std::max(1.0, std::abs(r))))) + 1;
    for (int exponent = static_cast<int>(std::floor(std::log10(uncertainty))); exponent <= last;
         ++exponent) {
        const double low = rounded(r - uncertainty, exponent);
        if (low == rounded(r + uncertainty, exponent))
            return low;
    }
    return r;
}

std::string short_number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

}  // namespace

// Whether f, 0 in doubles at r, has a value there too small for a double but not 0: a double
// zero that is an underflow, as (-4)**(-65536) for x**(-x**8), not a root. A root at a double
// leaves a value near the double's rounding times the slope, far inside the range.
constexpr double SMALLEST_DOUBLE = 2.2250738585072014e-308;
constexpr long UNDERFLOW_DIGITS = 30;

bool underflows_at(const ex& f, const GiNaC::symbol& s, double r) {
    try {
        Precision precision(UNDERFLOW_DIGITS);
        const ex v = bounded_evalf(substitute(f, s, with_precision(numeric(r), UNDERFLOW_DIGITS)));
        if (!GiNaC::is_a<numeric>(v) || v.is_zero())
            return false;
        const numeric size = GiNaC::abs(GiNaC::ex_to<numeric>(v));
        return size < numeric(SMALLEST_DOUBLE);
    } catch (const std::exception&) {
        // No value to decide by: the root found in doubles stands.
        return false;
    }
}

Solutions solve_numerically(const ex& f, const GiNaC::symbol& s, const SolveOptions& options) {
    // Every other symbol, by name: the walk meets them in an order that varies from run to run.
    // Each shared part is walked once.
    GiNaC::exset symbols;
    std::unordered_set<const GiNaC::basic*> seen;
    collect_symbols(f, symbols, seen);
    std::set<std::string> others;
    for (const ex& symbol : symbols) {
        if (!symbol.is_equal(s))
            others.insert(GiNaC::ex_to<GiNaC::symbol>(symbol).get_name());
    }
    if (!others.empty()) {
        std::string names;
        std::size_t i = 0;
        for (const std::string& name : others) {
            names += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + name;
            ++i;
        }
        throw Unsolvable(f, s,
                         "no formula applies, and the numeric search needs numbers in place of " +
                             std::string(others.size() == 1 ? "the symbol " : "the symbols ") +
                             names);
    }
    const double lo = options.window.lo, hi = options.window.hi;
    if (const auto zero = zero_interval(f, s, lo, hi)) {
        throw Unsolvable(
            f, s,
            "the expression is 0 for every " + s.get_name() + " sampled from " +
                short_number(zero->from) + " to " + short_number(zero->to) +
                ", so it vanishes on a whole interval and its roots are not single points");
    }
    const NumericFunction function(f, {s});
    const ex df = f.diff(s);
    const NumericFunction derivative(df, {s});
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
    std::optional<NumericFunction> scale;
    bool scale_tried = false;
    Solutions roots;
    for (double r : found) {
        if (function.evaluate_at({&r, 1}) == 0 && underflows_at(f, s, r))
            continue;
        ex root = tidy_numeric_root(f, s, r);
        if (!root.info(GiNaC::info_flags::integer) && may_be_multiple(function, derivative, r)) {
            if (!scale_tried) {
                scale_tried = true;
                try {
                    scale.emplace(rounding_scale(f), std::vector<GiNaC::symbol>{s});
                } catch (const std::exception&) {
                    // A part without a numeric derivative: the roots keep the digits found.
                }
            }
            if (scale)
                root = numeric(certain_digits(r, root_uncertainty(function, *scale, r)));
        } else if (!root.info(GiNaC::info_flags::integer)) {
            root = numeric(correctly_rounded_root(f, df, derivative, s, r));
        }
        roots.push_back(root);
    }
    return roots;
}

}  // namespace cas::detail
