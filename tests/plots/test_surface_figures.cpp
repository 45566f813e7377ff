/*
 * Checks the figures built from a sampled surface: the 3D surface with its contour projection and
 * colour bar, and the flat contour plot. Each test samples a function on a small grid, builds the
 * figure and reads its parts back through the figure classes. Styling is compared value by value,
 * while positions are checked by their relations after a layout pass.
 */
#include <gtest/gtest.h>

#include <variant>

#include "figure/axes3d.h"
#include "figure/colorbar.h"
#include "figure/contour3d.h"
#include "figure/figure.h"
#include "figure/renderer.h"
#include "figure/surface3d.h"
#include "plots/surface_figures.h"

namespace {

plots::SampledSurface sampled(const char* function) {
    // A 40 by 40 grid keeps the tests quick. If sampling fails, std::get throws and the test fails
    // at once, so the functions given here must be valid.
    return std::get<plots::SampledSurface>(plots::sample_surface(function, "-5", "5", "40"));
}

TEST(SurfaceFigure, IsStyledAsTheToolDraws) {
    const plots::SampledSurface s = sampled("sin(x)*cos(y)");
    const auto fig = plots::make_surface_figure(s);
    EXPECT_EQ(fig->pixel_size(), QSize(1000, 800));
    // The cast to a reference throws when the axes are of another type, so no null check is
    // needed.
    const auto& axes = dynamic_cast<const figure::Axes3D&>(*fig->axes().front());
    EXPECT_EQ(axes.view().elev_deg, 25);
    EXPECT_EQ(axes.view().azim_deg, 45);
    for (int axis = 0; axis < 3; ++axis) {
        // Indexing the literal picks one letter for each axis: X, Y, then Z.
        EXPECT_EQ(axes.axis_label(axis), QString("XYZ"[axis]));
        EXPECT_EQ(axes.axis_label_color(axis), QColor("#8EB5FF"));
        EXPECT_EQ(axes.axis_label_size(axis), 12);
        EXPECT_EQ(axes.axis_label_pad(axis), 15);
    }
    EXPECT_EQ(axes.tick_label_size(), 10);
    EXPECT_EQ(axes.tick_label_color(), QColor("#DCDCDC"));
    EXPECT_EQ(axes.pane_fill().alpha(), 0);
    EXPECT_EQ(axes.pane_edge(), QColor("#3F3F46"));
    EXPECT_EQ(axes.grid_color(), QColor("#3F3F46"));
    EXPECT_EQ(axes.grid_style(), Qt::DashLine);
    EXPECT_EQ(axes.grid_width(), 0.5);
    EXPECT_EQ(axes.title_size(), 14);
    EXPECT_EQ(axes.title_pad(), 20);

    const auto surfaces = axes.artists_of<figure::Surface3D>();
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces.front()->patch_rows(), 20);
    EXPECT_EQ(surfaces.front()->alpha(), 0.8);
    const auto planes = axes.artists_of<figure::ContourLines3D>();
    ASSERT_EQ(planes.size(), 1u);
    // The plane is expected exactly where projection_offset puts it; the rule behind that number
    // has its own test below.
    EXPECT_DOUBLE_EQ(planes.front()->offset(), plots::projection_offset(s));
    EXPECT_EQ(planes.front()->alpha(), 0.5);
    EXPECT_FALSE(planes.front()->levels().empty());

    const auto* bar = dynamic_cast<const figure::ColorBar*>(axes.side_bar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->options().shrink, 0.5);
    EXPECT_EQ(bar->options().aspect, 5);
    EXPECT_EQ(bar->options().tick_color, QColor(Qt::white));
    // The bar and the surface share one mapping.
    EXPECT_EQ(&bar->mappable(), surfaces.front()->mappable().get());
}

TEST(SurfaceFigure, ProjectionPlaneLiesATenthBelowTheLowestPoint) {
    struct Case {
        const char* function;
        double offset;
    };
    // The absolute value keeps the plane below the surface for negative heights: -2 gives -2 - 0.2
    // = -2.2, and 3 gives 2.7. An offset of 0.0 marks a case worked out from the samples. With 40
    // points from -5 to 5 none falls on 0, the nearest being 5/39 away, so the lowest sample is
    // about 1.033 and not 1.
    for (const Case c : {Case{"x**2 + y**2 + 1", 0.0}, Case{"x*0 - 2", -2.2}, Case{"3", 2.7}}) {
        const plots::SampledSurface s = sampled(c.function);
        const double lowest = *std::min_element(s.grid.z.begin(), s.grid.z.end());
        const double expected = c.offset == 0.0 ? lowest - 0.1 * std::abs(lowest) : c.offset;
        EXPECT_NEAR(plots::projection_offset(s), expected, 1e-12) << c.function;
    }
}

// Under the tight layout the title, the colour bar and every label lie inside the figure, the
// title above the axes and the bar at their right.
TEST(SurfaceFigure, TightLayoutKeepsTitleBarAndLabelsInside) {
    // A smooth surface, a flat one whose lowest and highest values are equal, and one with steep
    // branches give different tick labels and so different margins.
    for (const char* function : {"sin(x)*cos(y)", "3", "1/x"}) {
        SCOPED_TRACE(function);
        const auto fig = plots::make_surface_figure(sampled(function));
        const QRectF page(QPointF(0, 0), QSizeF(fig->pixel_size()));
        // The boxes read below depend on this pass, so it must come first.
        fig->layout(page);
        const auto& axes = dynamic_cast<const figure::Axes3D&>(*fig->axes().front());
        const QMarginsF need = axes.decoration_margins();
        // The box of the axes grown by the margins its labels and ticks need; this whole area must
        // fit on the page.
        const QRectF reach = axes.box().marginsAdded(need);
        EXPECT_TRUE(page.contains(reach));
        const QFont title_font = figure::Renderer::font(axes.style().font_family, 14);
        const QSizeF title = figure::Renderer::text_size(axes.title(), title_font);
        // The title sits above the box by its pad, so pad and text height together must fit
        // between the box and the top edge. The 14 and 20 points are the title size and pad
        // checked in the styling test.
        EXPECT_GE(axes.box().top() - figure::Renderer::points_to_pixels(20) - title.height(), 0);
        const auto* bar = axes.side_bar();
        EXPECT_GT(bar->bar_box().left(), axes.box().right());
        EXPECT_TRUE(page.contains(bar->outer_box()));
        // The bar is shrunk to half the height of the axes; one pixel is allowed for rounding.
        EXPECT_NEAR(bar->bar_box().height(), 0.5 * axes.box().height(), 1.0);
    }
}

TEST(ContourFigure, FillsTwentyLevelBandsWithTheTitleAndLabels) {
    const auto fig = plots::make_contour_figure(sampled("sin(x)*cos(y)"));
    EXPECT_EQ(fig->pixel_size(), QSize(800, 600));
    const figure::Axes2D& axes = *fig->axes_2d().front();
    EXPECT_EQ(axes.title(),
              "Contour Plot of $z = \\sin{\\left(x \\right)} \\cos{\\left(y \\right)}$");
    EXPECT_EQ(axes.title_color(), QColor("#8EB5FF"));
    EXPECT_EQ(axes.xlabel(), "X");
    EXPECT_EQ(axes.ylabel(), "Y");
    EXPECT_EQ(axes.xlabel_color(), QColor("#8EB5FF"));
    EXPECT_EQ(axes.facecolor(), QColor("#2D2D30"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(axes.xlim(), (figure::Interval{-5, 5}));
    const auto* bar = dynamic_cast<const figure::ColorBar*>(axes.side_bar());
    ASSERT_NE(bar, nullptr);
    // About twenty bands of nice levels over [-1, 1].
    EXPECT_GE(bar->mappable().band_count(), 15u);
    // The count is a range because round steps decide it: a step of 0.1 from -1 to 1 gives 20
    // bands.
    EXPECT_LE(bar->mappable().band_count(), 25u);
}

}  // namespace
