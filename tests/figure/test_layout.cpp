/*
 * Checks where a layout puts the axes' box, the decorations around it and a side bar. A bar of
 * known width records the place it is given; the tests lay out a figure over its whole pixel area
 * and compare the rectangles that result. Boxes and margins are read after layout(), and after
 * tight_layout() the figure is laid out once more before they are read again.
 */
#include <gtest/gtest.h>

#include "figure/figure.h"
#include "figure/renderer.h"

namespace {

using figure::Axes2D;
using figure::Figure;

// A side bar that fills a fixed width of its strip, its labels reaching `label_width` beyond.
class StripBar : public figure::AxesSideBar {
  public:
    StripBar(double width, double label_width)
        : AxesSideBar(0), width_(width), label_width_(label_width) {}
    void draw(figure::Renderer&) const override {}
    // Both this and pad() are shares of the width the axes would have alone. If that is 100, the
    // axes keep 85 and, after a gap of 5, the bar starts at 90.
    double fraction() const override { return 0.15; }
    double pad() const override { return 0.05; }
    void place(const QRectF& strip, const QRectF& axes_box) override {
        // The strip sets just the left edge; height comes from the axes' box and width stays
        // fixed, so the bar may leave part of its strip empty.
        strip_ = strip;
        bar_ = QRectF(strip.left(), axes_box.top(), width_, axes_box.height());
    }
    QRectF bar_box() const override { return bar_; }
    QRectF outer_box() const override { return bar_.adjusted(0, 0, label_width_, 0); }
    QRectF strip() const { return strip_; }

  private:
    double width_, label_width_;
    QRectF strip_, bar_;
};

QRectF target_of(const Figure& fig) {
    return QRectF(QPointF(0, 0), QSizeF(fig.pixel_size()));
}

TEST(Layout, SideBarTakesAStripRightOfTheAxes) {
    Figure plain(8, 6);
    plain.add_axes().plot({0, 1}, {0, 1});
    plain.layout(target_of(plain));
    const QRectF full = plain.axes().front()->box();

    Figure fig(8, 6);
    Axes2D& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1});
    // The axes take ownership, so the reference holds only while they keep this bar; the cast gets
    // back the type that was passed in.
    auto& bar = static_cast<StripBar&>(ax.set_side_bar(std::make_unique<StripBar>(20, 30)));
    fig.layout(target_of(fig));
    const QRectF box = ax.box();

    EXPECT_EQ(box.left(), full.left());
    EXPECT_NEAR(box.width(), full.width() * 0.85, 1.0);
    EXPECT_GT(bar.bar_box().left(), box.right());
    EXPECT_NEAR(bar.bar_box().left() - box.right(), 0.05 * full.width(), 1.0);
    EXPECT_LE(bar.outer_box().right(), fig.pixel_size().width());
}

// Labels, title and a side bar all lie inside the figure, and the tight box is larger than the
// fixed single cell.
TEST(Layout, TightLayoutFitsEverythingInsideTheFigure) {
    for (const bool with_bar : {false, true}) {
        SCOPED_TRACE(with_bar);
        Figure fig(6, 4);
        Axes2D& ax = fig.add_axes();
        ax.plot({-12345.6, 12345.6}, {-98765.4, 98765.4});
        ax.set_title("A title of some length");
        ax.set_xlabel("X");
        ax.set_ylabel("Y");
        StripBar* bar = nullptr;
        if (with_bar)
            bar = &static_cast<StripBar&>(ax.set_side_bar(std::make_unique<StripBar>(25, 40)));
        fig.layout(target_of(fig));
        const QRectF fixed = ax.box();
        fig.tight_layout();
        const QRectF target = target_of(fig);
        fig.layout(target);
        const QRectF box = ax.box();
        const QMarginsF need = ax.decoration_margins();

        EXPECT_GT(box.width() * box.height(), fixed.width() * fixed.height());
        EXPECT_GE(box.left() - need.left(), target.left());
        EXPECT_GE(box.top() - need.top(), target.top());
        EXPECT_LE(box.bottom() + need.bottom(), target.bottom());
        EXPECT_LE(box.right() + need.right(), target.right());
        if (bar) {
            EXPECT_GT(bar->bar_box().left(), box.right());
            EXPECT_LE(bar->outer_box().right(), target.right());
        }
    }
}

TEST(Layout, PositionPlacesTheAxesByFigureFractions) {
    Figure fig(10, 5);
    Axes2D& ax = fig.add_axes();
    // The rectangle reads as left, bottom, width and height, with y counted upwards. At 100 pixels
    // per unit of figure size the figure is 1000 by 500, so 0.5 and 0.4 become 500 and 400.
    ax.set_position(QRectF(0.5, 0.2, 0.4, 0.6));
    fig.layout(target_of(fig));
    EXPECT_NEAR(ax.box().left(), 500, 1e-9);
    EXPECT_NEAR(ax.box().width(), 400, 1e-9);
    // Fraction 0.2 from the bottom, 0.6 high: the top lies at 0.2 of the figure's height.
    EXPECT_NEAR(ax.box().top(), 100, 1e-9);
    EXPECT_NEAR(ax.box().height(), 300, 1e-9);
}

}  // namespace

namespace {

// A fraction in an axis label is taller than a line: the layout leaves room for all of it, so
// the figure's bottom and left edges do not cut it off.
TEST(Layout, TallAxisLabelsGetTheirMeasuredRoom) {
    const QString tall = QStringLiteral("$\\frac{\\sqrt{x + 1}}{y^{2} + 1}$");
    // The figure dies with the call, so margins and box are returned by value.
    const auto margins_with = [](const QString& label) {
        Figure fig(6, 4);
        Axes2D& ax = fig.add_axes();
        ax.plot({0, 1}, {0, 1});
        ax.set_xlabel(label);
        ax.set_ylabel(label);
        fig.layout(target_of(fig));
        return std::pair{ax.decoration_margins(), ax.box()};
    };
    const QMarginsF plain = margins_with(QStringLiteral("X")).first;
    const auto [fraction, fraction_box] = margins_with(tall);
    const QFont font = figure::Renderer::font(figure::classic_style().font_family,
                                              figure::classic_style().font_size);
    // The y label is turned on its side, so the same extra height is added to the left margin as
    // to the bottom one.
    const double extra = figure::Renderer::text_size(tall, font).height() -
                         figure::Renderer::text_size(QStringLiteral("X"), font).height();
    // Without a real difference in height the checks below would hold even if the layout ignored
    // the label.
    ASSERT_GT(extra, 1.0);
    EXPECT_NEAR(fraction.bottom() - plain.bottom(), extra, 0.5);
    EXPECT_NEAR(fraction.left() - plain.left(), extra, 0.5);
    EXPECT_LE(fraction_box.bottom() + fraction.bottom(), 400.5);
}

}  // namespace
