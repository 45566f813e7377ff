// solve for symbolic binomials, sums of sin and cos, and a numeric double root.
#include <benchmark/benchmark.h>

#include "cas/parser.h"
#include "cas/solve.h"
#include "cas/symbols.h"
#include "solve_each_run.h"

namespace {

// The largest symbolic binomial accepted: 1000 roots, each ordered against the others.
// Target: well under a second.
void BM_SolveSymbolicBinomialDegree1000(benchmark::State& state) {
    solve_each_run(state, "x**1000 - a");
}
BENCHMARK(BM_SolveSymbolicBinomialDegree1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SolveSymbolicRational(benchmark::State& state) {
    solve_each_run(state, "y - b*x/(a + x)");
}
BENCHMARK(BM_SolveSymbolicRational)->Unit(benchmark::kMicrosecond);

void BM_SolveCosPlusSin(benchmark::State& state) {
    solve_each_run(state, "sqrt(3)*sin(x) + cos(x) - 1");
}
BENCHMARK(BM_SolveCosPlusSin)->Unit(benchmark::kMicrosecond);

void BM_SolveSinPlusTan(benchmark::State& state) {
    solve_each_run(state, "sin(x) + tan(x)");
}
BENCHMARK(BM_SolveSinPlusTan)->Unit(benchmark::kMicrosecond);

// The numeric search with the error estimate of a double root.
void BM_SolveNumericDoubleRoot(benchmark::State& state) {
    solve_each_run(state, "x**2 - 2*x*cos(x) + cos(x)**2");
}
BENCHMARK(BM_SolveNumericDoubleRoot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
