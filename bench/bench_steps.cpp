// The step-by-step explanation in process, one benchmark per kind of equation; each should take
// under 2 ms, the large powers at the end under 1 s.
#include <benchmark/benchmark.h>

#include <string>

#include "cas/step_by_step.h"

namespace {

void explain(benchmark::State& state, const char* input) {
    // A first run outside the timing, so that the symbol table and caches are set up, and a
    // check that the benchmark times an explanation rather than an early failure.
    const cas::StepOutcome first = cas::step_by_step(input);
    if (first.kind != cas::StepOutcome::Kind::Explained) {
        state.SkipWithError(("no explanation: " + first.message).c_str());
        return;
    }
    for (auto _ : state) {
        cas::StepOutcome outcome = cas::step_by_step(input);
        benchmark::DoNotOptimize(outcome);
    }
}

}  // namespace

BENCHMARK_CAPTURE(explain, quadratic_by_factoring, "x**2 - 5*x + 6")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, linear, "2*x + 4")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, constant, "5")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, identity, "x - x")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, formula_complex, "x**2 + 1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, formula_real, "x**2 - 2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, formula_double_root, "x**2 - 2*x + 1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, cubic_by_factoring, "x**3 - 6*x**2 + 11*x - 6")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, not_a_polynomial, "sin(x)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(explain, linear_symbolic, "a*x - 1")->Unit(benchmark::kMicrosecond);

// Large inputs, each within the second that any request may take.
BENCHMARK_CAPTURE(explain, power_of_two_variables, "(x+y+1)**43")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(explain, power_500, "(8*x+7)**500")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(explain, power_500_tiny_float, "(x*1e-400 + 3*x + 7)**500")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
