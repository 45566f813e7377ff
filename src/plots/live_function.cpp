/*
 * Joins a compiled function with its exact solution list in one immutable state, built once in the
 * constructor. Range queries take the exact roots first and add numerically found ones only when
 * the list may be incomplete. The sampler and root finder hold the same state by shared pointer,
 * so copying them does not compile the function again.
 */
#include "plots/live_function.h"

#include <algorithm>
#include <cmath>

#include "cas/numeric_function.h"
#include "cas/solve.h"
#include "plots/range_roots.h"
#include "plots/root_text.h"

namespace plots {

namespace {

// Built from sums, products and integer powers of x: its solution list holds every root.
bool rational_in(const GiNaC::ex& e, const GiNaC::symbol& x) {
    // A part free of x counts whatever its form, so sin(2)*x passes while sin(x) falls through to
    // false.
    if (!e.has(x) || GiNaC::is_a<GiNaC::symbol>(e))
        return true;
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
        for (const GiNaC::ex& operand : e)
            if (!rational_in(operand, x))
                return false;
        return true;
    }
    if (GiNaC::is_a<GiNaC::power>(e)) {
        // x^-1 passes with its integer exponent; x^(1/2) and 2^x do not.
        const GiNaC::ex exponent = e.op(1);
        return GiNaC::is_a<GiNaC::numeric>(exponent) &&
               GiNaC::ex_to<GiNaC::numeric>(exponent).is_integer() && rational_in(e.op(0), x);
    }
    return false;
}

}  // namespace

struct LiveFunction::State {
    cas::NumericFunction function;
    std::vector<figure::RootMark> solutions;
    // True when the equation is rational in x, which lets roots_in skip the numeric search.
    bool complete;

    std::vector<double> values(std::span<const double> xs) const { return function.evaluate(xs); }

    std::vector<figure::RootMark> roots_in(double lo, double hi) const {
        std::vector<figure::RootMark> marks;
        for (const figure::RootMark& s : solutions)
            if (s.x >= lo && s.x <= hi)
                marks.push_back(s);
        if (!complete) {
            const BatchFunction f = [this](std::span<const double> xs) { return values(xs); };
            for (const NumericRoot& r : roots_in_range(f, lo, hi)) {
                // A root located to about eight digits matches a solution less closely.
                const double tolerance = r.touching ? 1e-6 : 1e-9;
                // Compares with the full solution list, not just the marks in range, so a numeric
                // root at the edge is not added beside an exact one just outside. The tolerance
                // grows with the solution: at x = 1000 a non-touching root may differ by 1e-6.
                const bool listed = std::any_of(solutions.begin(), solutions.end(), [&](auto& s) {
                    return std::abs(s.x - r.x) <= tolerance * std::max(1.0, std::abs(s.x));
                });
                if (!listed)
                    marks.push_back({r.x, numeric_root_text(r.x, r.touching)});
            }
        }
        // Solutions come in list order and numeric roots are appended after them, so the ascending
        // order is made here.
        std::sort(marks.begin(), marks.end(),
                  [](const figure::RootMark& a, const figure::RootMark& b) { return a.x < b.x; });
        return marks;
    }
};

LiveFunction::LiveFunction(const GiNaC::ex& eq, const GiNaC::symbol& x,
                           const std::vector<GiNaC::ex>& solutions) {
    std::vector<figure::RootMark> real;
    // Complex solutions are dropped, as they have no place on the x axis.
    for (const GiNaC::ex& s : solutions)
        if (cas::is_real(s))
            real.push_back({cas::to_double(s), exact_root_text(s)});
    state_ = std::make_shared<const State>(
        State{cas::NumericFunction(eq, {x}), std::move(real), rational_in(eq, x)});
}

std::vector<double> LiveFunction::values(std::span<const double> xs) const {
    return state_->values(xs);
}

const std::vector<figure::RootMark>& LiveFunction::real_solutions() const {
    return state_->solutions;
}

std::vector<figure::RootMark> LiveFunction::roots_in(double lo, double hi) const {
    return state_->roots_in(lo, hi);
}

bool LiveFunction::solutions_complete() const {
    return state_->complete;
}

figure::SampleFunction LiveFunction::sampler() const {
    // Captures a copy of the shared pointer rather than this, which keeps the state alive for as
    // long as the callable exists.
    return [state = state_](std::span<const double> xs) { return state->values(xs); };
}

figure::RootFinder LiveFunction::root_finder() const {
    return [state = state_](double lo, double hi) { return state->roots_in(lo, hi); };
}

}  // namespace plots
