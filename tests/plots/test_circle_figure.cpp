/*
 * Checks the circle figure at three levels: the texts made from its numbers, the artists and
 * colours in the built figure, and the pixels of the rendered image. The text helpers are tested
 * alone and again through the figure, so legend, line label and annotation must agree. The
 * rendering tests find the curve by its colour and compare its bounding box with where the axes
 * map the circle's extremes. Building a figure also selects the program's current style, a state
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numbers>

#include "figure/figure.h"
#include "plots/circle_figure.h"
#include "plots/dark_figure_style.h"
#include "plots/figure_preset.h"

namespace {

// One table row: centre, radius and the exact UTF-8 texts expected for them.
struct CircleTexts {
    double h, k, r;
    const char* legend;
    const char* center;
};

class CircleTextTable : public testing::TestWithParam<CircleTexts> {};

// The texts are compared literally, so number formatting matters as much as the values: whole
// numbers keep a ".0" and signs are not simplified.
TEST_P(CircleTextTable, LegendAndAnnotationShowTheNumbers) {
    const CircleTexts& row = GetParam();
    EXPECT_EQ(plots::circle_legend_text(row.h, row.k, row.r), QString::fromUtf8(row.legend));
    EXPECT_EQ(plots::circle_center_text(row.h, row.k), QString::fromUtf8(row.center));

    const auto fig = plots::make_circle_figure(row.h, row.k, row.r);
    const figure::Axes2D& axes = *fig->axes_2d().front();
    const auto lines = axes.artists_of<figure::Line2D>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front()->label(), QString::fromUtf8(row.legend));
    const auto notes = axes.artists_of<figure::Annotation>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.front()->text(), QString::fromUtf8(row.center));
    // The pointer is checked with ASSERT because the next lines dereference it.
    ASSERT_NE(axes.legend_artist(), nullptr);
    const auto entries = axes.legend_artist()->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().label, QString::fromUtf8(row.legend));
}

// The rows cover number formats as well as geometry. For r = 0.1 the double product is
// 0.010000000000000002, and the text shows it unrounded. A negative centre gives "- -1.0", and
// very large or small values switch to exponents such as 1e+16 and 1e-05. The last row has radius
// 0, which must still build a figure.
INSTANTIATE_TEST_SUITE_P(
    Entries, CircleTextTable,
    testing::Values(
        CircleTexts{1, 2, 3, "(x - 1.0)² + (y - 2.0)² = 9.0", "Center (1.0, 2.0)"},
        CircleTexts{-1, 0, 1, "(x - -1.0)² + (y - 0.0)² = 1.0", "Center (-1.0, 0.0)"},
        CircleTexts{0, 0, 0.1, "(x - 0.0)² + (y - 0.0)² = 0.010000000000000002",
                    "Center (0.0, 0.0)"},
        // A negative radius draws the same circle; r² stays positive.
        CircleTexts{2.5, -3, -2, "(x - 2.5)² + (y - -3.0)² = 4.0", "Center (2.5, -3.0)"},
        CircleTexts{1e16, 1e-05, 0, "(x - 1e+16)² + (y - 1e-05)² = 0.0", "Center (1e+16, 1e-05)"}));

TEST(CircleFigure, BuildsTheCircleWithItsMarkedCentre) {
    const double h = 1, k = 2, r = 3;
    const auto fig = plots::make_circle_figure(h, k, r);
    EXPECT_EQ(fig->width_inches(), 6);
    EXPECT_EQ(fig->height_inches(), 6);
    ASSERT_EQ(fig->axes().size(), 1u);
    const figure::Axes2D& axes = *fig->axes_2d().front();

    const auto lines = axes.artists_of<figure::Line2D>();
    ASSERT_EQ(lines.size(), 1u);
    const figure::Line2D& circle = *lines.front();
    EXPECT_EQ(circle.color(), QColor("#6C8CD5"));
    // 300 points span 299 steps, so i / 299 runs from exactly 0 to 1. With these numbers, i = 0
    // gives (1 + 3, 2) = (4, 2), and i = 299 comes back to the same point apart from rounding.
    ASSERT_EQ(circle.x().size(), 300u);
    ASSERT_EQ(circle.y().size(), 300u);
    for (std::size_t i = 0; i < circle.x().size(); ++i) {
        const double theta = 2 * std::numbers::pi * static_cast<double>(i) / 299.0;
        ASSERT_NEAR(circle.x()[i], h + r * std::cos(theta), 1e-12) << i;
        ASSERT_NEAR(circle.y()[i], k + r * std::sin(theta), 1e-12) << i;
    }
    // Both ends at θ = 0 and θ = 2π: the curve closes.
    EXPECT_NEAR(circle.x().back(), circle.x().front(), 1e-12);
    EXPECT_NEAR(circle.y().back(), circle.y().front(), 1e-12);

    const auto markers = axes.artists_of<figure::Markers>();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers.front()->x(), std::vector<double>{h});
    EXPECT_EQ(markers.front()->y(), std::vector<double>{k});
    EXPECT_EQ(markers.front()->color(), QColor("#8EB5FF"));
    // Above the curve, so the centre mark stays visible where a small circle would cover it.
    EXPECT_EQ(markers.front()->zorder(), 3);
    EXPECT_GT(markers.front()->zorder(), circle.zorder());

    const auto notes = axes.artists_of<figure::Annotation>();
    ASSERT_EQ(notes.size(), 1u);
    const figure::Annotation& note = *notes.front();
    EXPECT_EQ(note.xy(), QPointF(h, k));
    // The text sits half a data unit right of and above the centre, here at (1.5, 2.5), and the
    // arrow leads back to the centre.
    EXPECT_EQ(note.xytext(), QPointF(h + 0.5, k + 0.5));
    EXPECT_EQ(note.color(), QColor("#8EB5FF"));
    EXPECT_EQ(note.fontsize(), 12);
    EXPECT_EQ(note.arrow().arrowstyle, "->");
    EXPECT_EQ(note.arrow().color, QColor("#8EB5FF"));

    EXPECT_TRUE(axes.aspect_equal());
    EXPECT_TRUE(axes.title().isEmpty());
    EXPECT_TRUE(axes.xlabel().isEmpty());
    EXPECT_TRUE(axes.ylabel().isEmpty());
    // The dark style's frame and finish are both there.
    EXPECT_EQ(fig->facecolor(), QColor("#252526"));
    EXPECT_EQ(axes.facecolor(), QColor("#2D2D30"));
    EXPECT_EQ(axes.artists_of<figure::ReferenceLine>().size(), 2u);
    EXPECT_TRUE(axes.grid_on());
    EXPECT_EQ(axes.tick_color(), QColor("#DCDCDC"));
}

TEST(CircleFigure, SelectsTheDarkBackgroundPreset) {
    // Starts from another style, so the test cannot pass merely because an earlier figure left the
    // dark one selected.
    plots::use_style(figure::classic_style());
    const auto fig = plots::make_circle_figure(0, 0, 1);
    EXPECT_EQ(plots::current_style().name, figure::dark_background().name);
    EXPECT_EQ(fig->style().name, figure::dark_background().name);
}

// The bounding box of the pixels drawn in the circle's colour, outside the legend. The dashed
// zero lines (the highlight colour at 70 % over the axes background) come within about 25 of
// that colour, so the match is closer than that.
QRect curve_pixels(const QImage& image, const QRectF& legend_box) {
    const QColor curve(plots::CURVE_COLOR);
    // The bounds start inverted, so the first match sets all four, and right stays at -1 if there
    // is none.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Tests the pixel's centre against the legend box grown by 2 pixels, which also drops
            // soft edges around it. The legend's sample line has the curve's colour and would
            // otherwise stretch the bounds.
            if (legend_box.adjusted(-2, -2, 2, 2).contains(QPointF(x + 0.5, y + 0.5)))
                continue;
            const QColor c = image.pixelColor(x, y);
            // Sum of the three channel differences. A blended zero line is about (113, 140, 193)
            // against the curve's (108, 140, 213), a distance of about 25, so the limit of 12
            // keeps it out while allowing slight antialiasing.
            const int distance = std::abs(c.red() - curve.red()) +
                                 std::abs(c.green() - curve.green()) +
                                 std::abs(c.blue() - curve.blue());
            if (distance > 12)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // Both corners are inclusive, so the width is right - left + 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

class CircleRendering : public testing::TestWithParam<QSize> {};

// Equal scaling keeps the drawn circle round whatever the image's shape, and the circle sits
// where the axes put its data.
TEST_P(CircleRendering, DrawsARoundCircle) {
    const double h = 1, k = 2, r = 3;
    const auto fig = plots::make_circle_figure(h, k, r);
    const QImage image = fig->to_image(GetParam());
    // Legend box and pixel mapping are read after rendering: neither takes an image size, so they
    // have to reflect the layout of this image.
    const figure::Axes2D& axes = *fig->axes_2d().front();
    ASSERT_NE(axes.legend_artist(), nullptr);
    const QRect drawn = curve_pixels(image, axes.legend_artist()->box());
    ASSERT_FALSE(drawn.isNull());
    // One pixel of slack for how the edges fall on the pixel grid.
    EXPECT_LE(std::abs(drawn.width() - drawn.height()), 1)
        << drawn.width() << " x " << drawn.height();

    // The four extremes of the circle in data space, mapped to pixels. Pixel y grows downwards, so
    // the bottom point has the larger y and the height below is bottom minus top.
    const QPointF left = axes.to_pixels(QPointF(h - r, k));
    const QPointF right = axes.to_pixels(QPointF(h + r, k));
    const QPointF top = axes.to_pixels(QPointF(h, k + r));
    const QPointF bottom = axes.to_pixels(QPointF(h, k - r));
    EXPECT_NEAR(right.x() - left.x(), bottom.y() - top.y(), 1.0);
    EXPECT_NEAR(drawn.center().x(), (left.x() + right.x()) / 2, 2.0);
    EXPECT_NEAR(drawn.center().y(), (top.y() + bottom.y()) / 2, 2.0);
    // Wider tolerance than for the centre, because the stroke's thickness adds to the drawn width
    // on both sides.
    EXPECT_NEAR(drawn.width(), right.x() - left.x(), 4.0);
}

// A square, a wide and a tall image: without equal scaling the last two would show an ellipse.
INSTANTIATE_TEST_SUITE_P(Sizes, CircleRendering,
                         testing::Values(QSize(600, 600), QSize(900, 500), QSize(400, 700)));

}  // namespace
