#pragma once
// "Solve it!" without widgets: the equation text in, the Solutions entry text, the graph of
// y = f(x) over -10 ... 10 with its real roots marked, or the failure, out. The graph's curve
// follows later views: panned or zoomed, it samples itself again and marks the roots in view.
#include <QString>
#include <memory>
#include <optional>

#include "figure/figure.h"

namespace workspace {

struct GraphOutcome {
    // The printed list of solutions, once solving has succeeded ("[2, 3]").
    std::optional<QString> solutions;
    // The failure's description; a failure after solving keeps `solutions`.
    std::optional<QString> error;
    // The finished graph, only when nothing failed.
    std::unique_ptr<figure::Figure> figure;
};

// Number of samples of x and their range, both ends included.
inline constexpr int GRAPH_SAMPLES = 400;
inline constexpr double GRAPH_X_MIN = -10;
inline constexpr double GRAPH_X_MAX = 10;

// Trims `typed`; an empty text gives an empty outcome. Otherwise parses and solves for x, then
// samples the expression and builds the 8 × 6 inch graph in the dark 2-D style, with the legend
// "y = {equation}" and the title "Orvane : Graph of {equation}" showing the trimmed text.
GraphOutcome solve_and_graph(const QString& typed);

}  // namespace workspace
