#pragma once
// The benchmark loop of a solve: the equation is parsed once, and solved for x in each run.
#include <benchmark/benchmark.h>

#include "cas/parser.h"
#include "cas/solve.h"
#include "cas/symbols.h"

inline void solve_each_run(benchmark::State& state, const char* text) {
    const GiNaC::ex e = cas::parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
}
