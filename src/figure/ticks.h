#pragma once
#include <QString>
#include <vector>

#include "figure/transform.h"

namespace figure {

// Tick positions for the view `view`: multiples of a step of 1, 2, 2.5 or 5 × 10^n, at most
// `max_ticks` of them inside the view (at least two when the view allows). Positions are
// rounded to the step's decimal grid so that 0.30000000000000004 does not appear.
std::vector<double> nice_ticks(Interval view, int max_ticks);

// Labels for a list of equally spaced ticks: the same number of decimals on every label, "−"
// (U+2212) for negatives, no "−0". Very large or very small magnitudes are written as a
// multiple of a power of ten, and ticks that share their leading digits as an offset from a
// common value; `corner_text` then holds what the labels are relative to (such as "×10⁶" or
// "+1×10¹⁰"), else it is empty.
struct TickLabels {
    std::vector<QString> labels;
    QString corner_text;
};
TickLabels format_ticks(const std::vector<double>& ticks);

// The view that shows data from `lo` to `hi` with `margin` (a fraction of the span) on both
// sides. A zero span widens to a sensible range; non-finite input gives [-0.055, 0.055]-like
// defaults instead of failing.
Interval padded_limits(double lo, double hi, double margin = 0.05);

// A coordinate to the precision one pixel resolves (`per_pixel` data units a pixel), with "−"
// for negatives: the cursor readout.
QString coordinate_text(double value, double per_pixel);

}  // namespace figure
