// "Solve it!" in process: sampling and evaluating the 400 points of the graph, building the
// graph's model, and the whole handler on the main window until the figure window has been
// shown and painted (offscreen). The handler should take under 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <vector>

#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/symbols.h"
#include "figure/figure_window.h"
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

}  // namespace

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

// Windows need an application object; without a display they are drawn offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
