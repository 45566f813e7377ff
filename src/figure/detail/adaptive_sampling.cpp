#include "figure/detail/adaptive_sampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace figure::detail {

namespace {

// Spacing of the even first grid.
constexpr double INITIAL_SPACING_PX = 4;
constexpr std::size_t MIN_INITIAL_POINTS = 17;
constexpr std::size_t MAX_INITIAL_POINTS = 1025;
// A midpoint this close to the chord of its interval needs no more samples.
constexpr double FLAT_PX = 0.25;
// Intervals narrower than this are not split for bending any more.
constexpr double MIN_REFINE_PX = 0.5;
// Bisection towards a pole or an edge of the domain stops at this width.
constexpr double MIN_NARROW_PX = 1e-3;
// A narrow interval whose ends lie this far apart on screen, one of them off the view, holds
// a pole (or the curve leaving the view, which bisection tells apart).
constexpr double JUMP_PX = 2;

enum class State : std::uint8_t { done, refine, narrow, broken };

// Data to pixels; y is clamped to one view height beyond either edge, so that values far off the
// view (and infinities) compare as equal.
struct Pixels {
    double x0, sx, y0, sy, lo, hi;

    explicit Pixels(const SamplingView& v)
        : x0(v.x_lo),
          sx(std::max(v.width_px, 1.0) / (v.x_hi - v.x_lo)),
          y0(v.y_lo),
          sy(std::max(v.height_px, 1.0) / (v.y_hi - v.y_lo)),
          lo(-std::max(v.height_px, 1.0)),
          hi(2 * std::max(v.height_px, 1.0)) {
        if (!std::isfinite(sy) || sy == 0)
            sy = 1;
    }
    double px(double x) const { return (x - x0) * sx; }
    double py(double y) const { return std::isnan(y) ? y : std::clamp((y - y0) * sy, lo, hi); }
    bool off_view(double p) const { return p <= lo || p >= hi; }
};

struct Point {
    double x, y;
};

// Distance of m from the chord a-b, in pixels.
double bend(const Pixels& t, Point a, Point m, Point b) {
    const double ax = t.px(a.x), ay = t.py(a.y);
    const double dx = t.px(b.x) - ax, dy = t.py(b.y) - ay;
    const double mx = t.px(m.x) - ax, my = t.py(m.y) - ay;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return std::hypot(mx, my);
    return std::abs(mx * dy - my * dx) / length;
}

// Ends of a narrow interval that jump across the view or out of it.
bool jumps(const Pixels& t, Point a, Point b) {
    const double pa = t.py(a.y), pb = t.py(b.y);
    return (t.off_view(pa) || t.off_view(pb)) && std::abs(pa - pb) > JUMP_PX;
}

// What a narrow interval needs next: bisection towards an edge of the domain or a pole, or
// nothing. `at_limit` when it cannot be split any further.
State narrow_state(const Pixels& t, Point a, Point b, bool at_limit) {
    const bool fa = !std::isnan(a.y), fb = !std::isnan(b.y);
    if (!fa && !fb)
        return State::done;
    if (fa != fb)
        return at_limit ? State::done : State::narrow;
    if (!jumps(t, a, b))
        return State::done;
    return at_limit ? State::broken : State::narrow;
}

// The state of the child a-b of an interval whose midpoint has just been evaluated.
State child_state(const Pixels& t, State parent, bool parent_bent, Point a, Point b) {
    const double width = t.px(b.x) - t.px(a.x);
    const bool splittable = b.x - a.x > 4 * std::numeric_limits<double>::epsilon() *
                                            std::max({std::abs(a.x), std::abs(b.x), 1e-300});
    if (parent == State::refine && parent_bent && width > MIN_REFINE_PX && splittable)
        return State::refine;
    if (parent == State::refine && !parent_bent)
        return State::done;
    return narrow_state(t, a, b, width <= MIN_NARROW_PX || !splittable);
}

bool same_side_off_view(const Pixels& t, Point a, Point m, Point b) {
    const double pa = t.py(a.y), pm = t.py(m.y), pb = t.py(b.y);
    return (pa <= t.lo && pm <= t.lo && pb <= t.lo) || (pa >= t.hi && pm >= t.hi && pb >= t.hi);
}

std::vector<double> evaluate(const BatchFunction& f, std::span<const double> xs) {
    std::vector<double> ys = f(xs);
    ys.resize(xs.size(), std::numeric_limits<double>::quiet_NaN());
    return ys;
}

}  // namespace

SampledCurve sample_adaptively(const BatchFunction& f, const SamplingView& view,
                               const SamplingBudget& budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    SampledCurve curve;
    if (!(view.x_lo < view.x_hi) || !std::isfinite(view.x_lo) || !std::isfinite(view.x_hi))
        return curve;
    const Pixels t(view);

    const std::size_t n = std::clamp(
        static_cast<std::size_t>(std::ceil(std::max(view.width_px, 1.0) / INITIAL_SPACING_PX)) + 1,
        MIN_INITIAL_POINTS, MAX_INITIAL_POINTS);
    std::vector<double> xs(n);
    for (std::size_t i = 0; i < n; ++i)
        xs[i] = view.x_lo +
                (view.x_hi - view.x_lo) * static_cast<double>(i) / static_cast<double>(n - 1);
    xs.back() = view.x_hi;
    std::vector<double> ys = evaluate(f, xs);
    std::vector<State> states(n - 1, State::refine);

    std::vector<std::size_t> active;
    std::vector<double> mids;
    while (true) {
        active.clear();
        mids.clear();
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i] == State::refine || states[i] == State::narrow)
                active.push_back(i);
        if (active.empty())
            break;
        const bool out_of_time =
            xs.size() >= budget.guaranteed_points && Clock::now() - start > budget.max_time;
        if (out_of_time || xs.size() >= budget.max_points) {
            curve.complete = false;
            break;
        }
        // Within the point budget, bisections towards poles and domain edges go first: they
        // are few and decide where the curve stops.
        const std::size_t room = budget.max_points - xs.size();
        if (active.size() > room) {
            curve.complete = false;
            std::stable_partition(active.begin(), active.end(),
                                  [&](std::size_t i) { return states[i] == State::narrow; });
            active.resize(room);
            std::sort(active.begin(), active.end());
        }
        for (std::size_t i : active)
            mids.push_back(xs[i] / 2 + xs[i + 1] / 2);
        const std::vector<double> ym = evaluate(f, mids);

        std::vector<double> next_x, next_y;
        std::vector<State> next_states;
        next_x.reserve(xs.size() + active.size());
        next_y.reserve(xs.size() + active.size());
        next_states.reserve(states.size() + active.size());
        std::size_t k = 0;
        for (std::size_t i = 0; i < states.size(); ++i) {
            next_x.push_back(xs[i]);
            next_y.push_back(ys[i]);
            if (k >= active.size() || active[k] != i) {
                next_states.push_back(states[i]);
                continue;
            }
            const Point a{xs[i], ys[i]}, m{mids[k], ym[k]}, b{xs[i + 1], ys[i + 1]};
            ++k;
            const bool all_finite = !std::isnan(a.y) && !std::isnan(m.y) && !std::isnan(b.y);
            State left, right;
            if (std::isnan(a.y) && std::isnan(m.y) && std::isnan(b.y)) {
                left = right = State::done;
            } else if (all_finite && same_side_off_view(t, a, m, b)) {
                left = right = State::done;
            } else {
                // An undefined end makes the chord meaningless: split as if bent.
                const bool bent = !all_finite || bend(t, a, m, b) > FLAT_PX;
                left = child_state(t, states[i], bent, a, m);
                right = child_state(t, states[i], bent, m, b);
            }
            next_x.push_back(m.x);
            next_y.push_back(m.y);
            next_states.push_back(left);
            next_states.push_back(right);
        }
        next_x.push_back(xs.back());
        next_y.push_back(ys.back());
        xs = std::move(next_x);
        ys = std::move(next_y);
        states = std::move(next_states);
    }

    curve.x.reserve(xs.size());
    curve.y.reserve(ys.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        curve.x.push_back(xs[i]);
        curve.y.push_back(ys[i]);
        if (i < states.size() && states[i] == State::broken) {
            curve.x.push_back(xs[i] / 2 + xs[i + 1] / 2);
            curve.y.push_back(std::numeric_limits<double>::quiet_NaN());
        }
    }
    return curve;
}

}  // namespace figure::detail
