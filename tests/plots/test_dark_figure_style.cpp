#include <gtest/gtest.h>

#include "figure/figure.h"
#include "plots/dark_figure_style.h"

namespace {

TEST(DarkFigureStyle, FrameColoursTheBackgrounds) {
    figure::Figure fig(4, 3);
    figure::Axes2D& axes = fig.add_axes();
    plots::DarkFigureStyle::apply_frame(fig, axes);
    EXPECT_EQ(fig.facecolor(), QColor("#252526"));
    EXPECT_EQ(axes.facecolor(), QColor("#2D2D30"));
    // The frame draws nothing: the data comes next.
    EXPECT_TRUE(axes.artists().empty());
    EXPECT_FALSE(axes.grid_on());
}

TEST(DarkFigureStyle, FinishAddsZeroLinesGridAndColours) {
    figure::Figure fig(4, 3);
    figure::Axes2D& axes = fig.add_axes();
    axes.set_xlabel("x", QColor("white"));
    axes.set_ylabel("y", QColor("white"));
    axes.set_title("T", QColor("white"));
    plots::DarkFigureStyle::apply_finish(axes);

    ASSERT_EQ(axes.artists().size(), 2u);
    bool horizontal = false, vertical = false;
    for (const auto& artist : axes.artists()) {
        const auto* line = dynamic_cast<const figure::ReferenceLine*>(artist.get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->value(), 0);
        EXPECT_EQ(line->color(), QColor("#8EB5FF"));
        EXPECT_EQ(line->width(), 1);
        EXPECT_EQ(line->style(), Qt::DashLine);
        EXPECT_DOUBLE_EQ(line->alpha(), 0.7);
        horizontal |= line->orientation() == figure::ReferenceLine::Orientation::horizontal;
        vertical |= line->orientation() == figure::ReferenceLine::Orientation::vertical;
    }
    EXPECT_TRUE(horizontal);
    EXPECT_TRUE(vertical);

    // Label and title colours change; their texts stay.
    EXPECT_EQ(axes.xlabel(), "x");
    EXPECT_EQ(axes.ylabel(), "y");
    EXPECT_EQ(axes.title(), "T");
    EXPECT_EQ(axes.xlabel_color(), QColor("#8EB5FF"));
    EXPECT_EQ(axes.ylabel_color(), QColor("#8EB5FF"));
    EXPECT_EQ(axes.title_color(), QColor("#8EB5FF"));
    EXPECT_EQ(axes.tick_color(), QColor("#DCDCDC"));
    EXPECT_TRUE(axes.grid_on());
    EXPECT_EQ(axes.grid_color(), QColor("#3F3F46"));
}

// The zero lines cross the whole axes in the highlight colour (blended at 70 % over the axes
// background), not only the span of the data.
TEST(DarkFigureStyle, ZeroLinesCrossTheWholeAxes) {
    figure::use_dark_background();
    figure::Figure fig(4, 4);
    figure::Axes2D& axes = fig.add_axes();
    plots::DarkFigureStyle::apply_frame(fig, axes);
    axes.set_xlim(-4, 4);
    axes.set_ylim(-4, 4);
    plots::DarkFigureStyle::apply_finish(axes);
    const QImage image = fig.to_image(QSize(400, 400));
    const QPointF origin = axes.to_pixels(QPointF(0, 0));
    const QRectF box = axes.box();

    const QColor back("#2D2D30"), line("#8EB5FF");
    const auto blended = [&](int channel_back, int channel_line) {
        return 0.3 * channel_back + 0.7 * channel_line;
    };
    const auto looks_like_line = [&](QColor c) {
        return std::abs(c.red() - blended(back.red(), line.red())) < 40 &&
               std::abs(c.green() - blended(back.green(), line.green())) < 40 &&
               std::abs(c.blue() - blended(back.blue(), line.blue())) < 40;
    };
    // Dashed: along each line, a good share of the samples near the ends and the middle is lit.
    int horizontal_hits = 0, vertical_hits = 0, samples = 0;
    for (double f : {0.02, 0.05, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 0.98}) {
        for (int d = -6; d <= 6; ++d) {
            ++samples;
            const int x = static_cast<int>(box.left() + f * box.width()) + d;
            const int y = static_cast<int>(box.top() + f * box.height()) + d;
            bool lit = false;
            for (int o = -1; o <= 1; ++o)
                lit |= looks_like_line(image.pixelColor(x, static_cast<int>(origin.y()) + o));
            horizontal_hits += lit;
            lit = false;
            for (int o = -1; o <= 1; ++o)
                lit |= looks_like_line(image.pixelColor(static_cast<int>(origin.x()) + o, y));
            vertical_hits += lit;
        }
    }
    EXPECT_GT(horizontal_hits, samples / 3);
    EXPECT_GT(vertical_hits, samples / 3);
    EXPECT_LT(horizontal_hits, samples);  // gaps between dashes
}

}  // namespace
