#include "workspace/solve_and_graph.h"

#include <exception>
#include <vector>

#include "cas/error.h"
#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"
#include "figure/function_curve.h"
#include "plots/dark_figure_style.h"
#include "plots/figure_preset.h"
#include "plots/live_function.h"

namespace workspace {

namespace {

// Everything after the Solutions entry: samples, curve, markers, style, legend and title. The
// first view shows the 400 samples and a marker at every real solution; after a pan or zoom
// the curve samples itself again for the visible range and marks the roots there.
std::unique_ptr<figure::Figure> make_graph(const GiNaC::ex& eq, const GiNaC::symbol& x,
                                           const std::vector<GiNaC::ex>& solutions,
                                           const QString& equation) {
    const plots::LiveFunction function(eq, x, solutions);
    std::vector<double> xs = cas::linspace(GRAPH_X_MIN, GRAPH_X_MAX, GRAPH_SAMPLES);
    std::vector<double> ys = function.values(xs);

    plots::use_dark_background();
    auto fig = plots::make_figure(8, 6);
    figure::Axes2D& axes = fig->add_axes();
    plots::DarkFigureStyle::apply_frame(*fig, axes);

    auto& curve = axes.add<figure::FunctionCurve>(
        std::move(xs), std::move(ys), QColor(plots::CURVE_COLOR), QStringLiteral("y = ") + equation,
        function.sampler(), function.root_finder());
    // Break the curve where it jumps across a pole (1/x, tan(x)) instead of joining the
    // branches with a near-vertical line.
    curve.set_break_at_poles(true);

    figure::Markers* markers = nullptr;
    if (!function.real_solutions().empty()) {
        std::vector<double> root_x;
        std::vector<QString> texts;
        for (const figure::RootMark& root : function.real_solutions()) {
            root_x.push_back(root.x);
            texts.push_back(root.text);
        }
        std::vector<double> root_y(root_x.size(), 0.0);
        markers = &axes.scatter(std::move(root_x), std::move(root_y),
                                QColor(plots::HIGHLIGHT_COLOR), plots::POINT_ZORDER);
        markers->set_hover_texts(std::move(texts));
    }
    curve.set_root_markers(markers, QColor(plots::HIGHLIGHT_COLOR), plots::POINT_ZORDER);

    plots::DarkFigureStyle::apply_finish(axes);
    axes.legend();
    axes.set_title(QStringLiteral("Orvane : Graph of ") + equation, QColor(plots::HIGHLIGHT_COLOR));
    return fig;
}

}  // namespace

GraphOutcome solve_and_graph(const QString& typed) {
    GraphOutcome outcome;
    const QString equation = typed.trimmed();
    if (equation.isEmpty())
        return outcome;
    try {
        const GiNaC::symbol& x = cas::x_symbol();
        const GiNaC::ex eq = cas::parse(equation.toStdString());
        const std::vector<GiNaC::ex> solutions = cas::solve(eq, x);
        outcome.solutions = QString::fromStdString(cas::print_list(solutions));
        outcome.figure = make_graph(eq, x, solutions, equation);
    } catch (const std::exception& failure) {
        outcome.error = QString::fromUtf8(failure.what());
    }
    return outcome;
}

}  // namespace workspace
