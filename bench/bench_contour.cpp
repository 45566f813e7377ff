// Contouring sin(x)·cos(y) over [-5, 5]² sampled at 100 × 100: 20 filled bands as the contour
// map draws them, and 7 automatic contour lines as the surface's projection draws them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "figure/detail/contour.h"

namespace {

using figure::detail::GridView;
using figure::detail::LevelUse;

// Holds the axes and the samples of an n × n grid. z is stored row by row: z[i * n + j] belongs to
// x[j] and y[i]. n must be at least 2, because the spacing divides by n - 1.
struct Grid {
    std::vector<double> x, y, z;
    explicit Grid(int n) : x(n), y(n), z(static_cast<std::size_t>(n) * n) {
        // Both ends are included: for n = 100, k = 0 gives -5 and k = 99 gives 5.
        for (int k = 0; k < n; ++k)
            x[k] = y[k] = -5 + 10.0 * k / (n - 1);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                z[static_cast<std::size_t>(i) * n + j] = std::sin(x[j]) * std::cos(y[i]);
    }
    GridView view() const { return {x, y, z}; }
    std::vector<double> levels(int count, LevelUse use) const {
        // The range comes from the samples themselves, not from the function's bounds of -1 and 1.
        const auto [lo, hi] = std::minmax_element(z.begin(), z.end());
        return figure::detail::auto_levels(*lo, *hi, count, use);
    }
};

void BM_FilledContours(benchmark::State& state) {
    // range(0) is the Arg value of the run: 100 gives 10,000 samples, 1000 gives a million. Grid
    // and levels are made before the timing starts.
    const Grid grid(static_cast<int>(state.range(0)));
    const auto levels = grid.levels(20, LevelUse::filled);
    for (auto _ : state) {
        auto bands = figure::detail::filled_contours(grid.view(), levels);
        benchmark::DoNotOptimize(bands.data());
    }
}
BENCHMARK(BM_FilledContours)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ContourLines(benchmark::State& state) {
    const Grid grid(static_cast<int>(state.range(0)));
    const auto levels = grid.levels(7, LevelUse::lines);
    for (auto _ : state) {
        auto lines = figure::detail::contour_lines(grid.view(), levels);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ContourLines)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
