/*
 * Each figure takes its face colour from the preset in force when it is made, and later switches
 * leave it alone.
 */
#include <gtest/gtest.h>

#include "figure/axes2d.h"
#include "plots/figure_preset.h"

namespace {

TEST(FigurePreset, DarkPresetAppliesToFiguresMadeAfterwards) {
    plots::use_style(figure::classic_style());
    const auto light = plots::make_figure(2, 2);
    plots::use_dark_background();
    const auto dark = plots::make_figure(2, 2);
    plots::use_style(figure::classic_style());
    const auto light_again = plots::make_figure(2, 2);

    EXPECT_EQ(light->facecolor(), QColor(Qt::white));
    EXPECT_EQ(dark->facecolor(), QColor(Qt::black));
    EXPECT_EQ(light_again->facecolor(), QColor(Qt::white));
    // These axes are added after the switch back, yet match their own dark figure.
    EXPECT_EQ(dark->add_axes().facecolor(), QColor(Qt::black));
    EXPECT_EQ(dark->width_inches(), 2);
}

}  // namespace
