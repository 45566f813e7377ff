/*
 * Keeps one process-wide style that selecting replaces and figure making reads.
 */
#include "plots/figure_preset.h"

namespace plots {

namespace {
// Built on first use, so it is ready even during static initialisation; callers assign through the
// reference.
figure::Style& selected() {
    static figure::Style style = figure::classic_style();
    return style;
}
}  // namespace

void use_style(const figure::Style& style) {
    selected() = style;
}

void use_dark_background() {
    use_style(figure::dark_background());
}

const figure::Style& current_style() {
    return selected();
}

std::unique_ptr<figure::Figure> make_figure(double width_in, double height_in) {
    return std::make_unique<figure::Figure>(width_in, height_in, current_style());
}

}  // namespace plots
