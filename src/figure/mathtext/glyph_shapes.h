#pragma once
#include <QString>

#include "figure/mathtext/box.h"
#include "figure/mathtext/font_face.h"

namespace figure::mathtext {

// Signs drawn as outlines because they grow with what they enclose. `top` and `bottom` are
// heights above the baseline (bottom below it when negative), in pixels.

// A delimiter spanning from `bottom` to `top`: parentheses, brackets, bars and floor and
// ceiling signs are drawn with the stroke weight of `face`; any other is its glyph stretched.
Box grown_delimiter(const QString& d, double top, double bottom, const FontFace& face);

struct RadicalSign {
    Box box;
    double rule_start = 0;  // where the bar over the radicand begins
};

// A radical sign whose long stroke reaches `top` (the upper edge of a bar `rule` thick) and whose
// vertex sits at `bottom`.
RadicalSign radical_sign(double top, double bottom, const FontFace& face, double rule);

}  // namespace figure::mathtext
