// "Solve it!" in process: sampling and evaluating the 400 points of the graph, building the
// graph's model, and the whole handler on the main window until the figure window has been
// shown and painted (offscreen). The handler should take under 50 ms. Then one view change of
// the graph: sampling again for the new view, finding the roots there and drawing the figure,
// which should stay within one frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <vector>

#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/symbols.h"
#include "figure/figure_window.h"
#include "offscreen_main.h"
#include "workspace/equation_solver.h"
#include "workspace/solve_and_graph.h"

namespace {

constexpr char QUADRATIC[] = "x**2 - 5*x + 6";

std::vector<figure::FigureWindow*> figure_windows() {
    std::vector<figure::FigureWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<figure::FigureWindow*>(widget))
            found.push_back(window);
    }
    return found;
}

// The graph's samples: 400 values of x from -10 to 10 and the function at each.
void sample_and_evaluate(benchmark::State& state) {
    const cas::NumericFunction function(cas::parse(QUADRATIC), {cas::x_symbol()});
    for (auto _ : state) {
        std::vector<double> xs = cas::linspace(-10, 10, 400);
        std::vector<double> ys = function.evaluate(xs);
        benchmark::DoNotOptimize(ys.data());
    }
}

// The same with the compilation of the expression into its numeric function.
void compile_sample_and_evaluate(benchmark::State& state) {
    const GiNaC::ex e = cas::parse(QUADRATIC);
    for (auto _ : state) {
        const cas::NumericFunction function(e, {cas::x_symbol()});
        std::vector<double> ys = function.evaluate(cas::linspace(-10, 10, 400));
        benchmark::DoNotOptimize(ys.data());
    }
}

// Parse, solve, sample and build the figure model, without windows.
void solve_and_graph_model(benchmark::State& state) {
    for (auto _ : state) {
        workspace::GraphOutcome outcome = workspace::solve_and_graph(QUADRATIC);
        if (!outcome.figure) {
            state.SkipWithError("no graph");
            return;
        }
        benchmark::DoNotOptimize(outcome.figure.get());
    }
}

// The "Solve it!" handler: the Solutions entry, the figure and its window, shown and painted.
void solve_it_handler(benchmark::State& state) {
    EquationSolver solver(1920, 1080);
    solver.equation_input->setText(QUADRATIC);
    for (auto _ : state) {
        solver.solve_and_plot();
        QApplication::processEvents();
        state.PauseTiming();
        const auto windows = figure_windows();
        if (windows.size() != 1 || !windows.front()->isVisible()) {
            state.SkipWithError("the handler showed no figure window");
            break;
        }
        for (figure::FigureWindow* window : windows)
            delete window;
        solver.result_display->clear();
        state.ResumeTiming();
    }
}

// One view change and redraw at 800 × 600: two views in turn, so that each pass samples anew.
void resample_and_redraw(benchmark::State& state, const char* typed, figure::Interval x1,
                         figure::Interval x2, figure::Interval y) {
    workspace::GraphOutcome outcome = workspace::solve_and_graph(typed);
    if (!outcome.figure) {
        state.SkipWithError("no graph");
        return;
    }
    figure::Figure& fig = *outcome.figure;
    figure::Axes2D& axes = *fig.axes_2d().front();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const QRectF target(0, 0, 800, 600);
    bool second = false;
    for (auto _ : state) {
        const figure::Interval& x = second ? x2 : x1;
        second = !second;
        axes.set_xlim(x.lo, x.hi);
        axes.set_ylim(y.lo, y.hi);
        fig.follow_views(target);
        QPainter painter(&image);
        fig.render(painter, target);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

void resample_quadratic(benchmark::State& state) {
    resample_and_redraw(state, QUADRATIC, {1.8, 3.2}, {1.9, 3.3}, {-0.4, 0.3});
}

// Endless wiggles near 0: the sampler's point budget decides the cost.
void resample_sin_of_reciprocal(benchmark::State& state) {
    resample_and_redraw(state, "sin(1/x)", {-0.2, 0.2}, {-0.21, 0.19}, {-1.5, 1.5});
}

}  // namespace

BENCHMARK(resample_quadratic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(resample_sin_of_reciprocal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(sample_and_evaluate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(compile_sample_and_evaluate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(solve_and_graph_model)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(solve_it_handler)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

ORVANE_BENCHMARK_OFFSCREEN_MAIN()
