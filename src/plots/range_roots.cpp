#include "plots/range_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plots {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MAX_BISECTIONS = 200;
constexpr int MAX_GOLDEN_STEPS = 120;
// Golden section: the interior points sit at these fractions of the bracket.
const double GOLDEN = (3 - std::sqrt(5.0)) / 2;

// The time left, and the work that is done whatever the time.
struct Budget {
    Clock::time_point deadline;
    std::size_t guaranteed;
    std::size_t evaluated = 0;
    bool spent() const { return evaluated >= guaranteed && Clock::now() >= deadline; }
};

std::vector<double> evaluate(const BatchFunction& f, std::span<const double> xs, Budget& budget) {
    budget.evaluated += xs.size();
    std::vector<double> ys = f(xs);
    ys.resize(xs.size(), std::numeric_limits<double>::quiet_NaN());
    return ys;
}

bool opposite(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

bool finite(double a) {
    return std::isfinite(a);
}

struct Bracket {
    double a, b;    // f(a) and f(b) have opposite signs
    double fa, fb;  // the values at the ends when the bracket was found
    double scale;   // the larger end value, to tell roots from poles
};

// Narrows every bracket to adjacent doubles (or to an exact zero) and keeps the true roots.
void bisect(const BatchFunction& f, std::vector<Bracket> brackets, Budget& budget,
            std::vector<NumericRoot>& found) {
    std::vector<double> sign_a(brackets.size());
    for (std::size_t i = 0; i < brackets.size(); ++i)
        sign_a[i] = brackets[i].fa;
    std::vector<std::size_t> open(brackets.size());
    for (std::size_t i = 0; i < open.size(); ++i)
        open[i] = i;
    std::vector<double> mids;
    for (int step = 0; step < MAX_BISECTIONS && !open.empty() && !budget.spent(); ++step) {
        mids.clear();
        std::vector<std::size_t> still_open;
        for (std::size_t i : open) {
            const double m = brackets[i].a / 2 + brackets[i].b / 2;
            if (m <= brackets[i].a || m >= brackets[i].b)
                continue;  // adjacent doubles
            mids.push_back(m);
            still_open.push_back(i);
        }
        open.swap(still_open);
        const std::vector<double> ym = evaluate(f, mids, budget);
        still_open.clear();
        for (std::size_t k = 0; k < open.size(); ++k) {
            Bracket& br = brackets[open[k]];
            if (ym[k] == 0 || std::isnan(ym[k])) {
                // An exact zero ends the search; NaN inside a bracket means a gap in the domain
                // (a jump across it is no root), which the check below rejects.
                br.a = br.b = mids[k];
                continue;
            }
            if (opposite(ym[k], sign_a[open[k]]))
                br.b = mids[k];
            else
                br.a = mids[k];
            still_open.push_back(open[k]);
        }
        open.swap(still_open);
    }
    // Brackets still open when time ran out are dropped: a wrong marker is worse than none.
    std::vector<bool> unfinished(brackets.size(), false);
    for (std::size_t i : open)
        unfinished[i] = true;
    // Each bracket's best point is the end with the smaller value; a pole keeps growing there.
    std::vector<double> ends;
    for (const Bracket& br : brackets) {
        ends.push_back(br.a);
        ends.push_back(br.b);
    }
    const std::vector<double> ye = evaluate(f, ends, budget);
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        const double fa = ye[2 * i], fb = ye[2 * i + 1];
        const bool take_a = finite(fa) && (!finite(fb) || std::abs(fa) <= std::abs(fb));
        const double x = take_a ? ends[2 * i] : ends[2 * i + 1];
        const double v = take_a ? fa : fb;
        if (!unfinished[i] && finite(v) && std::abs(v) <= 1e-6 * brackets[i].scale)
            found.push_back({x, false});
    }
}

struct Valley {
    double a, b;       // the bracket around a local minimum of |f|
    double neighbour;  // the smaller |f| at the grid points around it
};

// Narrows each valley by golden sections and keeps those where f vanishes.
void descend(const BatchFunction& f, std::vector<Valley> valleys, Budget& budget,
             std::vector<NumericRoot>& found) {
    const std::size_t n = valleys.size();
    if (n == 0)
        return;
    std::vector<double> c(n), d(n), fc(n), fd(n), probe(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        c[i] = valleys[i].a + GOLDEN * (valleys[i].b - valleys[i].a);
        d[i] = valleys[i].b - GOLDEN * (valleys[i].b - valleys[i].a);
        probe[2 * i] = c[i];
        probe[2 * i + 1] = d[i];
    }
    std::vector<double> yp = evaluate(f, probe, budget);
    for (std::size_t i = 0; i < n; ++i) {
        fc[i] = std::abs(yp[2 * i]);
        fd[i] = std::abs(yp[2 * i + 1]);
    }
    // Each step replaces one interior point per valley; the probes go out as one batch.
    std::vector<double> next(n);
    std::vector<bool> left(n);
    bool narrow = false;
    for (int step = 0; step < MAX_GOLDEN_STEPS && !narrow; ++step) {
        if (budget.spent())
            return;  // unfinished valleys say nothing

        for (std::size_t i = 0; i < n; ++i) {
            Valley& v = valleys[i];
            left[i] = !(fd[i] < fc[i]);  // NaN on the right side counts as larger
            if (left[i]) {
                v.b = d[i];
                d[i] = c[i];
                fd[i] = fc[i];
                c[i] = v.a + GOLDEN * (v.b - v.a);
                next[i] = c[i];
            } else {
                v.a = c[i];
                c[i] = d[i];
                fc[i] = fd[i];
                d[i] = v.b - GOLDEN * (v.b - v.a);
                next[i] = d[i];
            }
        }
        const std::vector<double> yn = evaluate(f, next, budget);
        for (std::size_t i = 0; i < n; ++i)
            (left[i] ? fc[i] : fd[i]) = std::abs(yn[i]);
        narrow = true;
        for (std::size_t i = 0; i < n && narrow; ++i)
            narrow = valleys[i].b - valleys[i].a <=
                     4 * std::numeric_limits<double>::epsilon() *
                         std::max(std::abs(valleys[i].a), std::abs(valleys[i].b));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const bool take_c = !(fd[i] < fc[i]);
        const double x = take_c ? c[i] : d[i];
        const double v = take_c ? fc[i] : fd[i];
        // Vanishing: tiny next to the grid's values around it, and tiny in itself.
        if (finite(v) && v <= 1e-10 * valleys[i].neighbour && v <= 1e-12)
            found.push_back({x, true});
    }
}

}  // namespace

std::vector<NumericRoot> roots_in_range(const BatchFunction& f, double lo, double hi,
                                        const RootSearchLimits& limits) {
    std::vector<NumericRoot> found;
    if (!(lo < hi) || !finite(lo) || !finite(hi) || limits.grid_points < 3)
        return found;
    Budget budget{Clock::now() + limits.max_time, limits.guaranteed_evaluations};
    const std::size_t n = limits.grid_points;
    std::vector<double> xs(n);
    for (std::size_t i = 0; i < n; ++i)
        xs[i] = lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(n - 1);
    xs.back() = hi;
    const std::vector<double> ys = evaluate(f, xs, budget);

    std::vector<Bracket> brackets;
    std::vector<Valley> valleys;
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < n && candidates < limits.max_roots; ++i) {
        if (ys[i] == 0) {
            // f vanishing on a whole stretch of the grid has no isolated roots there.
            const bool zero_stretch = (i > 0 && ys[i - 1] == 0) || (i + 1 < n && ys[i + 1] == 0);
            if (!zero_stretch) {
                found.push_back({xs[i], false});
                ++candidates;
            }
            continue;
        }
        if (i + 1 < n && finite(ys[i]) && finite(ys[i + 1]) && opposite(ys[i], ys[i + 1])) {
            brackets.push_back({xs[i], xs[i + 1], ys[i], ys[i + 1],
                                std::max(std::abs(ys[i]), std::abs(ys[i + 1]))});
            ++candidates;
        }
        if (i > 0 && i + 1 < n && finite(ys[i - 1]) && finite(ys[i]) && finite(ys[i + 1]) &&
            ys[i - 1] != 0 && ys[i + 1] != 0 && !opposite(ys[i - 1], ys[i]) &&
            !opposite(ys[i], ys[i + 1]) && std::abs(ys[i]) <= std::abs(ys[i - 1]) &&
            std::abs(ys[i]) <= std::abs(ys[i + 1]) &&
            (std::abs(ys[i]) < std::abs(ys[i - 1]) || std::abs(ys[i]) < std::abs(ys[i + 1]))) {
            valleys.push_back(
                {xs[i - 1], xs[i + 1], std::min(std::abs(ys[i - 1]), std::abs(ys[i + 1]))});
            ++candidates;
        }
    }
    bisect(f, std::move(brackets), budget, found);
    descend(f, std::move(valleys), budget, found);

    std::sort(found.begin(), found.end(),
              [](const NumericRoot& p, const NumericRoot& q) { return p.x < q.x; });
    // Two minima of |f| side by side (a flat bottom) descend to the same root; a touching
    // root found next to a located one is that one.
    const double step = (hi - lo) / static_cast<double>(n - 1);
    std::vector<NumericRoot> distinct;
    for (const NumericRoot& r : found) {
        if (!distinct.empty() && r.x - distinct.back().x <= step &&
            (r.touching || distinct.back().touching || r.x == distinct.back().x)) {
            if (distinct.back().touching && !r.touching)
                distinct.back() = r;
            continue;
        }
        distinct.push_back(r);
    }
    return distinct;
}

}  // namespace plots
