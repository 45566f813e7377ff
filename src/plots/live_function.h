#pragma once
// y = f(x) for a graph that follows its view: the compiled function for sampling at any x, the
// real solutions with their hover texts, and the roots in any range of x, exact ones from the
// solution list and, for functions whose roots the list cannot hold all of (sin(x) has one
// every pi), numeric ones. The callables it hands out share the compiled function and stay
// valid after this object is gone.
#include <ginac/ginac.h>

#include <memory>
#include <span>
#include <vector>

#include "figure/function_source.h"

namespace plots {

class LiveFunction {
  public:
    // `solutions`: the solution list of eq = 0 for x. Throws CasError when eq cannot be
    // evaluated numerically (another symbol in it).
    LiveFunction(const GiNaC::ex& eq, const GiNaC::symbol& x,
                 const std::vector<GiNaC::ex>& solutions);

    std::vector<double> values(std::span<const double> xs) const;
    // The real solutions, in the order of the list, whatever their size.
    const std::vector<figure::RootMark>& real_solutions() const;
    // Every root in [lo, hi], ascending: the real solutions there, then numeric roots that no
    // solution accounts for. A rational function's list is complete: no numeric search.
    std::vector<figure::RootMark> roots_in(double lo, double hi) const;
    bool solutions_complete() const;

    figure::SampleFunction sampler() const;
    figure::RootFinder root_finder() const;

  private:
    struct State;
    std::shared_ptr<const State> state_;
};

}  // namespace plots
