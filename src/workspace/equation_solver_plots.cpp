#include <QLineEdit>
#include <QString>
#include <exception>

#include "figure/figure_window.h"
#include "plots/circle_solver_window.h"
#include "plots/three_d_plot_window.h"
#include "workspace/equation_solver.h"
#include "workspace/result_log.h"
#include "workspace/solve_and_graph.h"

// Lists the solutions of f(x) = 0, then opens the graph of y = f(x); each failure becomes an
// Error entry after whatever was already listed.
void EquationSolver::solve_and_plot() {
    input_history.record(equation_input->text());
    workspace::GraphOutcome outcome = workspace::solve_and_graph(equation_input->text());
    if (outcome.solutions)
        workspace::append_entry(*result_display, workspace::EntryKind::Solutions,
                                *outcome.solutions);
    if (outcome.figure) {
        try {
            figure::show(std::move(outcome.figure));
        } catch (const std::exception& failure) {
            outcome.error = QString::fromUtf8(failure.what());
        }
    }
    if (outcome.error)
        workspace::append_entry(*result_display, workspace::EntryKind::Error, *outcome.error);
}

// The circle tool window is made on first use and shown again, with its entries, afterwards.
void EquationSolver::open_circle_solver() {
    if (circle_solver_window == nullptr)
        circle_solver_window = new CircleSolverWindow();
    circle_solver_window->show();
    circle_solver_window->raise();
    circle_solver_window->activateWindow();
}

// The surface and contour tool window is made on first use and shown again, with its field
// texts, afterwards.
void EquationSolver::open_3d_plot() {
    if (three_d_plot_window == nullptr)
        three_d_plot_window = new ThreeDPlotWindow();
    three_d_plot_window->show();
    three_d_plot_window->raise();
    three_d_plot_window->activateWindow();
}
