/*
 * Checks the dark style's two steps, which belong on either side of plotting: the frame sets
 * backgrounds before any data is drawn, and the finish adds zero lines, grid and text colours
 * afterwards. The first tests read properties from the axes. The last one renders an image and
 * walks along both zero lines pixel by pixel, to show that they are dashed and reach the edges of
 * the axes.
 */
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
    // White differs from the style's colour, so the later checks prove that the finish recoloured
    // existing labels.
    axes.set_xlabel("x", QColor("white"));
    axes.set_ylabel("y", QColor("white"));
    axes.set_title("T", QColor("white"));
    plots::DarkFigureStyle::apply_finish(axes);

    ASSERT_EQ(axes.artists().size(), 2u);
    // The two lines may come in either order. With exactly two artists, both flags being set means
    // one line of each direction.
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

// The zero lines cross the whole axes in dashes of the highlight colour (blended at 70 % over
// the axes background), not only the span of the data.
TEST(DarkFigureStyle, ZeroLinesAreDashedAcrossTheWholeAxes) {
    figure::Figure fig(4, 4, figure::dark_background());
    figure::Axes2D& axes = fig.add_axes();
    plots::DarkFigureStyle::apply_frame(fig, axes);
    // The data stays between 1 and 3, away from both zero lines. The curve's colour is close
    // enough to the blended dash colour to count as lit, so it must not cross the scanned pixels.
    axes.plot({1, 3}, {1, 3}, QColor("#6C8CD5"));
    axes.set_xlim(-4, 4);
    axes.set_ylim(-4, 4);
    plots::DarkFigureStyle::apply_finish(axes);
    const QImage image = fig.to_image(QSize(400, 400));
    // Read after rendering, so the mapping fits the 400 x 400 image. With limits of -4..4 the
    // origin is in the middle of the axes.
    const QPointF origin = axes.to_pixels(QPointF(0, 0));
    const QRect box = axes.box().toAlignedRect();

    const QColor back("#2D2D30"), line("#8EB5FF");
    // Opacity 0.7 over the background: for red, 0.3 * 45 + 0.7 * 142 = 112.9. The background's own
    // 45 is far outside the tolerance of 25.
    const auto channel = [](int b, int l) { return 0.3 * b + 0.7 * l; };
    const auto lit = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return std::abs(c.red() - channel(back.red(), line.red())) < 25 &&
               std::abs(c.green() - channel(back.green(), line.green())) < 25 &&
               std::abs(c.blue() - channel(back.blue(), line.blue())) < 25;
    };
    // Along each line: where it is lit (either pixel row/column the line straddles), how many
    // dashes there are, and whether it reaches both ends of the box.
    struct Scan {
        int dashes = 0, first = -1, last = -1;
    };
    const auto scan = [&](bool horizontal) {
        Scan result;
        bool previous = false;
        // Starts and ends 2 pixels inside the box, so its border is not taken for a dash.
        const int from = horizontal ? box.left() + 2 : box.top() + 2;
        const int to = horizontal ? box.right() - 2 : box.bottom() - 2;
        const int at = static_cast<int>(horizontal ? origin.y() : origin.x());
        for (int t = from; t <= to; ++t) {
            const bool on = horizontal ? (lit(t, at) || lit(t, at - 1) || lit(t, at + 1))
                                       : (lit(at, t) || lit(at - 1, t) || lit(at + 1, t));
            // A dash is counted where lit follows unlit, so off, on, on, off, on gives 2.
            if (on && !previous)
                ++result.dashes;
            if (on) {
                result.last = t;
                if (result.first < 0)
                    result.first = t;
            }
            previous = on;
        }
        return result;
    };
    for (bool horizontal : {true, false}) {
        const Scan s = scan(horizontal);
        const int from = horizontal ? box.left() : box.top();
        const int to = horizontal ? box.right() : box.bottom();
        // A solid line would count as a single dash. If nothing is lit, the count is 0 and this
        // check fails too.
        EXPECT_GT(s.dashes, 20) << (horizontal ? "horizontal" : "vertical");
        // The ends need not be lit exactly, because a gap between dashes may fall there; 12 pixels
        // leave room for one.
        EXPECT_LT(s.first - from, 12) << (horizontal ? "horizontal" : "vertical");
        EXPECT_LT(to - s.last, 12) << (horizontal ? "horizontal" : "vertical");
    }
}

}  // namespace
