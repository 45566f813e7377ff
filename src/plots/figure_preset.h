#pragma once
// The preset that figures of the program are made with. Selecting one changes the defaults of
// every figure made afterwards in this run; the figure engine itself keeps no such global and
// takes its style when a figure is made.
#include <memory>

#include "figure/figure.h"
#include "figure/style.h"

namespace plots {

// Figures made from now on take their defaults from `style`.
void use_style(const figure::Style& style);
// The engine's dark-background preset: dark faces, light text, lines and ticks.
void use_dark_background();
// The preset selected last (the classic light one until something is selected).
const figure::Style& current_style();

// A figure of `width_in` × `height_in` inches in the current preset.
std::unique_ptr<figure::Figure> make_figure(double width_in, double height_in);

}  // namespace plots
