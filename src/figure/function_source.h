#pragma once
// What a curve of y = f(x) needs from its owner to draw itself over any view: the function's
// values at a batch of x, and its roots in a range of x together with the text shown when the
// pointer rests on one. The engine only calls these; where the values come from is the owner's.
#include <QString>
#include <functional>
#include <span>
#include <vector>

namespace figure {

// One y per x, NaN where the function is undefined.
using SampleFunction = std::function<std::vector<double>(std::span<const double>)>;

struct RootMark {
    double x;
    QString text;  // shown on hover: "x = sqrt(2) ≈ 1.4142135623731"
};

// The roots in [lo, hi], ascending.
using RootFinder = std::function<std::vector<RootMark>(double lo, double hi)>;

}  // namespace figure
