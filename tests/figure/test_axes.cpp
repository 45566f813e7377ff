/*
 * Exercises axes and figures through their public calls, mostly without looking at pixels. Data is
 * plotted first, and the tests then read back the line's pieces, the limits derived from the data,
 * or the mapping between data and pixels after a pan or zoom. Legend placement is read after the
 * figure has been rendered. Further tests follow change flags from a line up to its figure, and
 * check colours and styles. Table rows with NaN, infinities, empty lists and extreme ranges cover
 * the input that could upset limits or drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "figure/figure.h"

namespace {

using figure::Axes2D;
using figure::Figure;
using figure::Interval;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Needs n of at least 2, since it divides by n - 1. Multiplying before dividing makes the last
// value land on b: for -10, 10 and 400 it is -10 + 20*399/399 = 10.
std::vector<double> linspace(double a, double b, int n) {
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i)
        out[i] = a + (b - a) * i / (n - 1);
    return out;
}

// The sizes count the points of each unbroken piece from left to right. x and y may differ in
// length.
struct BreakCase {
    const char* name;
    std::vector<double> x, y;
    std::vector<int> piece_sizes;
};

class CurveBreaks : public testing::TestWithParam<BreakCase> {};

// In the row inf_in_x the second point is dropped, which leaves one point before it and two after,
// so the sizes are {1, 2}. A single point still makes a piece, and data without a finite point
// makes none.
TEST_P(CurveBreaks, NonFiniteValuesSplitTheLine) {
    const BreakCase& c = GetParam();
    Figure fig(4, 3);
    const auto& line = fig.add_axes().plot(c.x, c.y, Qt::red);
    std::vector<int> sizes;
    for (const QPolygonF& piece : line.pieces()) {
        sizes.push_back(piece.size());
        for (const QPointF& p : piece)
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
    EXPECT_EQ(sizes, c.piece_sizes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveBreaks,
    testing::Values(BreakCase{"all_finite", {0, 1, 2, 3}, {1, 2, 3, 4}, {4}},
                    BreakCase{"nan_in_middle", {0, 1, 2, 3, 4}, {1, 2, NaN, 4, 5}, {2, 2}},
                    BreakCase{"inf_in_x", {0, Inf, 2, 3}, {1, 2, 3, 4}, {1, 2}},
                    BreakCase{"minus_inf_first", {0, 1, 2}, {-Inf, 2, 3}, {2}},
                    BreakCase{
                        "runs_of_nan", {0, 1, 2, 3, 4, 5}, {NaN, NaN, 1, NaN, NaN, 2}, {1, 1}},
                    BreakCase{"all_nan", {0, 1, 2}, {NaN, NaN, NaN}, {}},
                    BreakCase{"shorter_y_is_cut", {0, 1, 2, 3}, {1, 2}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Autoscale, AddsFivePercentMarginsToTheData) {
    Figure fig(8, 6);
    Axes2D& ax = fig.add_axes();
    const auto x = linspace(-10, 10, 400);
    std::vector<double> y;
    for (double v : x)
        y.push_back(v * v - 5 * v + 6);
    ax.plot(x, y);
    // The expected limits come from the smallest and largest sample, because the curve's true
    // minimum of -0.25 at x = 2.5 need not be sampled.
    const double lo = *std::min_element(y.begin(), y.end());
    const double hi = *std::max_element(y.begin(), y.end());
    // The data spans 20, so a margin of 5 percent is 1 on either side.
    EXPECT_DOUBLE_EQ(ax.xlim().lo, -11);
    EXPECT_DOUBLE_EQ(ax.xlim().hi, 11);
    EXPECT_NEAR(ax.ylim().lo, lo - 0.05 * (hi - lo), 1e-9);
    EXPECT_NEAR(ax.ylim().hi, hi + 0.05 * (hi - lo), 1e-9);
}

TEST(Autoscale, ReferenceLinesWidenOnlyTheirOwnAxis) {
    Figure fig(8, 6);
    Axes2D& ax = fig.add_axes();
    ax.plot({1, 2, 3}, {10, 20, 30});
    ax.axhline(0, Qt::blue);
    ax.axvline(-1, Qt::blue);
    // The horizontal line at 0 stretches y from 10..30 to 0..30 but leaves x alone, and the
    // vertical line at -1 stretches x from 1..3 to -1..3. These are ranges of the data, without
    // margins.
    EXPECT_EQ(*ax.data_yrange(), (Interval{0, 30}));
    EXPECT_EQ(*ax.data_xrange(), (Interval{-1, 3}));
    // Markers count, annotations do not.
    ax.scatter({7}, {-4}, Qt::green);
    ax.annotate("far away", {1, 10}, {100, 100}, Qt::white);
    // The marker at (7, -4) widens both ranges, while the annotation's position of (100, 100)
    // would have pushed both to 100 if it counted.
    EXPECT_EQ(*ax.data_xrange(), (Interval{-1, 7}));
    EXPECT_EQ(*ax.data_yrange(), (Interval{-4, 30}));
}

struct DegenerateCase {
    const char* name;
    std::vector<double> x, y;
};

class DegenerateData : public testing::TestWithParam<DegenerateCase> {};

// Limits are read before the first rendering, so they must already be usable then.
TEST_P(DegenerateData, GivesFiniteNonEmptyLimitsAndRenders) {
    const DegenerateCase& c = GetParam();
    Figure fig(4, 3);
    Axes2D& ax = fig.add_axes();
    ax.plot(c.x, c.y, Qt::red, "data");
    ax.legend();
    ax.grid(true);
    for (Interval lim : {ax.xlim(), ax.ylim()}) {
        EXPECT_TRUE(std::isfinite(lim.lo) && std::isfinite(lim.hi));
        EXPECT_LT(lim.lo, lim.hi);
        // Finite ends do not guarantee a finite width: -1e308 to 1e308 spans 2e308, more than the
        // largest double of about 1.8e308.
        EXPECT_TRUE(std::isfinite(lim.span()));
    }
    const QImage image = fig.to_image();
    // The figure's size of 4 by 3 is rendered at 100 pixels per unit.
    EXPECT_EQ(image.size(), QSize(400, 300));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DegenerateData,
    testing::Values(DegenerateCase{"constant", {0, 1, 2, 3}, {4, 4, 4, 4}},
                    DegenerateCase{"constant_zero", {0, 1, 2}, {0, 0, 0}},
                    DegenerateCase{"single_point", {3}, {-2}},
                    DegenerateCase{"all_nan", {0, 1, 2}, {NaN, NaN, NaN}},
                    DegenerateCase{"empty", {}, {}},
                    DegenerateCase{"huge_range", {-1e300, 0, 1e300}, {-1e308, 0, 1e308}},
                    DegenerateCase{"tiny_range", {1, 1 + 1e-13}, {1, 1 + 1e-13}},
                    DegenerateCase{"large_offset", {1e10, 1e10 + 1}, {-3e-9, 5e-9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Autoscale, ConstantCurveWidensAroundItsValue) {
    Figure fig(4, 3);
    Axes2D& ax = fig.add_axes();
    ax.plot({0, 1, 2}, {5, 5, 5});
    EXPECT_LT(ax.ylim().lo, 5);
    EXPECT_GT(ax.ylim().hi, 5);
    // The widening is symmetric, so the middle of the limits stays at 5 and their sum at 10.
    EXPECT_NEAR(ax.ylim().lo + ax.ylim().hi, 10, 1e-12);
}

// Fixing x leaves y automatic. A NaN limit is ignored and the earlier fixed limits stay, until
// autoscale derives x from the data again: 0..10 with a margin of 0.5 at each end.
TEST(Limits, FixedLimitsWinUntilAutoscale) {
    Figure fig(4, 3);
    Axes2D& ax = fig.add_axes();
    ax.plot({0, 10}, {0, 10});
    ax.set_xlim(2, 3);
    EXPECT_EQ(ax.xlim(), (Interval{2, 3}));
    EXPECT_FALSE(ax.autoscale_x());
    EXPECT_TRUE(ax.autoscale_y());
    ax.set_xlim(NaN, 1);  // refused
    EXPECT_EQ(ax.xlim(), (Interval{2, 3}));
    ax.autoscale();
    EXPECT_EQ(ax.xlim(), (Interval{-0.5, 10.5}));
}

struct AspectCase {
    const char* name;
    QRectF box;
};

class EqualAspect : public testing::TestWithParam<AspectCase> {};

TEST_P(EqualAspect, OneUnitHasTheSameLengthOnBothAxes) {
    Figure fig(6, 6);
    Axes2D& ax = fig.add_axes();
    ax.plot({-2, 4}, {-1, 5});
    ax.set_aspect_equal();
    ax.set_box(GetParam().box);
    const figure::Transform t = ax.data_to_pixels();
    // Signs are dropped because pixel y runs downwards while data y runs upwards. The tolerance is
    // relative to the scale.
    EXPECT_NEAR(std::abs(t.scale_x()), std::abs(t.scale_y()), 1e-9 * std::abs(t.scale_x()));
    // The requested view stays inside the drawn one.
    EXPECT_LE(ax.xlim().lo, ax.requested_xlim().lo + 1e-12);
    EXPECT_GE(ax.xlim().hi, ax.requested_xlim().hi - 1e-12);
    EXPECT_LE(ax.ylim().lo, ax.requested_ylim().lo + 1e-12);
    EXPECT_GE(ax.ylim().hi, ax.requested_ylim().hi - 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Boxes, EqualAspect,
                         testing::Values(AspectCase{"square", {75, 66, 465, 462}},
                                         AspectCase{"wide", {50, 40, 900, 300}},
                                         AspectCase{"tall", {50, 40, 300, 900}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The data and its margins give x limits of -0.5..10.5 and y limits of -5..105, shown in a box of
// 500 by 400 pixels at (100, 50). The figure must be declared before the reference, which is
// initialised from it.
class ViewChanges : public testing::Test {
  protected:
    void SetUp() override {
        ax.plot({0, 10}, {0, 100});
        ax.set_box({100, 50, 500, 400});
    }
    Figure fig{8, 6};
    Axes2D& ax = fig.add_axes();
};

TEST_F(ViewChanges, PanMovesTheDataWithTheMouse) {
    // Read before panning, because the pan changes the mapping. Moving 50 pixels right shifts x by
    // 50*11/500 = 1.1, so the limits become -1.6..9.4 and the span stays 11.
    const QPointF data_before = ax.to_data({300, 250});
    ax.pan_pixels({300, 250}, {350, 200});
    // The data point that was under the start of the drag is now under its end.
    const QPointF data_after = ax.to_data({350, 200});
    EXPECT_NEAR(data_after.x(), data_before.x(), 1e-9);
    EXPECT_NEAR(data_after.y(), data_before.y(), 1e-9);
    EXPECT_NEAR(ax.xlim().span(), 11, 1e-9);
}

TEST_F(ViewChanges, ZoomKeepsThePointUnderTheCursor) {
    // Away from the middle of the box at (350, 250), so a zoom about the middle would fail. The
    // cursor is a fifth of the way across, at x = 1.7, and the new limits are 0.6..6.1.
    const QPointF centre(200, 300);
    const QPointF data = ax.to_data(centre);
    // A factor below 1 zooms in: the spans go from 11 and 110 to 5.5 and 55.
    ax.zoom_at(centre, 0.5);
    EXPECT_NEAR(ax.xlim().span(), 5.5, 1e-9);
    EXPECT_NEAR(ax.ylim().span(), 55, 1e-9);
    const QPointF back = ax.to_pixels(data);
    EXPECT_NEAR(back.x(), centre.x(), 1e-9);
    EXPECT_NEAR(back.y(), centre.y(), 1e-9);
}

TEST_F(ViewChanges, ZoomToRectangleShowsItsData) {
    // Built from its corners in this order, the rectangle has negative width and height, and the
    // limits must still come out ascending.
    const QRectF rect(QPointF(400, 300), QPointF(200, 100));  // dragged up and left
    // The corners in data units have to be taken before the zoom. Since pixel y runs downwards,
    // (200, 300) is the lower left one.
    const QPointF a = ax.to_data({200, 300});
    const QPointF b = ax.to_data({400, 100});
    ax.zoom_to_pixel_rect(rect);
    EXPECT_NEAR(ax.xlim().lo, a.x(), 1e-9);
    EXPECT_NEAR(ax.xlim().hi, b.x(), 1e-9);
    EXPECT_NEAR(ax.ylim().lo, a.y(), 1e-9);
    EXPECT_NEAR(ax.ylim().hi, b.y(), 1e-9);
    // A click without a drag changes nothing.
    const Interval before = ax.xlim();
    // A drag of one pixel in each direction still counts as a click.
    ax.zoom_to_pixel_rect({QPointF(300, 200), QPointF(301, 201)});
    EXPECT_EQ(ax.xlim(), before);
}

TEST(Staleness, ChangesClimbToTheFigureAndItsCallback) {
    Figure fig(4, 3);
    Axes2D& ax = fig.add_axes();
    auto& line = ax.plot({0, 1}, {0, 1}, Qt::red);
    int calls = 0;
    fig.set_stale_callback([&] { ++calls; });
    // Rendering and clearing happen with the callback already set, and the count of 1 further down
    // shows that neither of them calls it.
    fig.to_image();
    fig.clear_stale_all();
    EXPECT_FALSE(fig.stale());
    EXPECT_FALSE(line.stale());

    line.set_color(Qt::blue);
    EXPECT_TRUE(line.stale());
    EXPECT_TRUE(ax.stale());
    EXPECT_TRUE(fig.stale());
    EXPECT_EQ(calls, 1);

    // Clearing again gives the next change a clean start, so its effect on the flag and the
    // counter can be told apart from the previous one.
    fig.clear_stale_all();
    ax.set_xlim(0, 5);
    EXPECT_TRUE(fig.stale());
    EXPECT_EQ(calls, 2);
    // Rendering alone is no change.
    fig.clear_stale_all();
    fig.to_image();
    EXPECT_FALSE(fig.stale());
    EXPECT_EQ(calls, 2);
}

// Two figures with different styles exist side by side, so a style belongs to its figure and is
// not global. Lightness runs from 0 to 255, and asking for more than 200 accepts a near white
// without fixing the exact colour.
TEST(Styles, FigureTakesTheStyleItIsMadeWith) {
    Figure light(2, 2);
    Figure dark(2, 2, figure::dark_background());

    EXPECT_EQ(light.facecolor(), QColor(Qt::white));
    EXPECT_EQ(dark.facecolor(), QColor(Qt::black));
    Axes2D& ax = dark.add_axes();
    EXPECT_EQ(ax.facecolor(), QColor(Qt::black));
    EXPECT_GT(ax.tick_color().lightness(), 200);
    EXPECT_GT(ax.title_color().lightness(), 200);
    EXPECT_GT(ax.edgecolor().lightness(), 200);
    EXPECT_EQ(light.add_axes().tick_color(), QColor(Qt::black));
}

TEST(Decoration, SettersStoreWhatTheyAreGiven) {
    Figure fig(8, 6);
    Axes2D& ax = fig.add_axes();
    ax.set_title("Graph", QColor("#8EB5FF"));
    ax.set_xlabel("x", QColor("#8EB5FF"));
    ax.tick_params(QColor("#DCDCDC"));
    ax.grid(true, QColor("#3F3F46"));
    const auto& ref = ax.axhline(0, QColor("#8EB5FF"), 1, figure::line_style("--"), 0.7);
    EXPECT_EQ(ax.title(), "Graph");
    EXPECT_EQ(ax.title_color(), QColor("#8EB5FF"));
    EXPECT_EQ(ax.xlabel_color(), QColor("#8EB5FF"));
    EXPECT_EQ(ax.tick_color(), QColor("#DCDCDC"));
    EXPECT_TRUE(ax.grid_on());
    EXPECT_EQ(ax.grid_color(), QColor("#3F3F46"));
    // The text "--" has been translated to a Qt pen style by the time the line stores it.
    EXPECT_EQ(ref.style(), Qt::DashLine);
    EXPECT_DOUBLE_EQ(ref.alpha(), 0.7);
    EXPECT_EQ(figure::line_style(":"), Qt::DotLine);
    EXPECT_EQ(figure::line_style("-."), Qt::DashDotLine);
    EXPECT_EQ(figure::line_style("-"), Qt::SolidLine);
}

TEST(Legend, ListsLabelledCurvesAndMarkersInOrder) {
    Figure fig(8, 6);
    Axes2D& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1}, Qt::red, "first");
    ax.plot({0, 1}, {1, 0}, Qt::blue);  // unlabelled: not listed
    // The label is set after the marker has been added, and the legend must still list it.
    ax.scatter({0.5}, {0.5}, Qt::green).set_label("points");
    const auto& legend = ax.legend();
    const auto entries = legend.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].label, "first");
    EXPECT_EQ(entries[0].color, QColor(Qt::red));
    EXPECT_FALSE(entries[0].is_marker);
    EXPECT_EQ(entries[1].label, "points");
    EXPECT_TRUE(entries[1].is_marker);
}

// The corner named in avoided is the one the data runs into, not the one expected.
struct LegendPlaceCase {
    const char* name;
    std::vector<double> x, y;  // data that fills one region of the view
    figure::LegendLocation avoided;
};

class LegendBest : public testing::TestWithParam<LegendPlaceCase> {};

TEST_P(LegendBest, AvoidsTheCornerFullOfData) {
    const LegendPlaceCase& c = GetParam();
    Figure fig(8, 6);
    Axes2D& ax = fig.add_axes();
    // Fixed limits make the data region known: values from 5 to 10 on both axes fill the upper
    // right quarter.
    ax.set_xlim(0, 10);
    ax.set_ylim(0, 10);
    ax.plot(c.x, c.y, Qt::red, "data");
    const auto& legend = ax.legend();
    // Rendering comes before the questions about the legend, so that location and box are those of
    // a finished drawing.
    fig.to_image();
    const figure::LegendLocation where = legend.resolved_location();
    EXPECT_NE(where, c.avoided);
    // Nothing of the curve lies under the chosen box.
    const QRectF box = legend.box();
    // The box and to_pixels use the same pixel coordinates. The data points are tested, not the
    // segments between them.
    for (std::size_t i = 0; i < c.x.size(); ++i)
        EXPECT_FALSE(box.contains(ax.to_pixels({c.x[i], c.y[i]})));
}

std::vector<double> ramp(double a, double b, int n) {
    return linspace(a, b, n);
}

// Alternates between a and b: a curve that fills a band.
std::vector<double> zigzag(double a, double b, int n) {
    // Even positions get a and odd ones b, so 5, 10 and 4 give 5, 10, 5, 10.
    std::vector<double> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i % 2 ? b : a);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LegendBest,
    testing::Values(LegendPlaceCase{"zigzag_fills_upper_right", ramp(5, 10, 60), zigzag(5, 10, 60),
                                    figure::LegendLocation::upper_right},
                    LegendPlaceCase{"data_along_top", ramp(0, 10, 50), std::vector<double>(50, 9.5),
                                    figure::LegendLocation::upper_right},
                    LegendPlaceCase{"rising_diagonal", ramp(0, 10, 50), ramp(0, 10, 50),
                                    figure::LegendLocation::upper_right}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LegendBest, EmptyCornerIsTakenFirst) {
    Figure fig(8, 6);
    Axes2D& ax = fig.add_axes();
    ax.set_xlim(0, 10);
    ax.set_ylim(0, 10);
    ax.plot(ramp(0, 4, 20), ramp(0, 4, 20), Qt::red, "low left");
    const auto& legend = ax.legend();
    fig.to_image();
    // The curve stays within 0..4 on both axes, so upper right is free, and it must win over other
    // free places.
    EXPECT_EQ(legend.resolved_location(), figure::LegendLocation::upper_right);
}

}  // namespace

namespace {

// f is a plain function pointer, so table rows can pass just lambdas without captures. pieces is
// the number of unbroken parts expected.
struct PoleCase {
    const char* name;
    double (*f)(double);
    double a, b;
    bool break_at_poles;
    std::size_t pieces;
};

class PoleBreaks : public testing::TestWithParam<PoleCase> {};

TEST_P(PoleBreaks, JumpsAcrossPolesSplitOnlyWhenAsked) {
    const PoleCase& c = GetParam();
    // An even number of samples placed evenly about 0 skips 0 itself: it would be at index 199.5.
    // So 1/v stays finite, and a split cannot come from an infinite value.
    std::vector<double> x = linspace(c.a, c.b, 400), y;
    for (double v : x)
        y.push_back(c.f(v));
    Figure fig(8, 6);
    auto& line = fig.add_axes().plot(x, y, Qt::red);
    line.set_break_at_poles(c.break_at_poles);
    const auto pieces = line.pieces();
    EXPECT_EQ(pieces.size(), c.pieces);
    std::size_t points = 0;
    for (const QPolygonF& p : pieces)
        points += p.size();
    EXPECT_EQ(points, x.size());  // splitting drops no sample
}

// The tangent has poles near -1.57 and 1.57 within -4..4, which gives three pieces. The steep line
// rises by about 50 between neighbours and changes sign, yet must stay whole, so a large step with
// a sign change is not enough for a split.
INSTANTIATE_TEST_SUITE_P(
    Table, PoleBreaks,
    testing::Values(
        PoleCase{"reciprocal", [](double v) { return 1 / v; }, -10, 10, true, 2},
        PoleCase{"reciprocal_as_given", [](double v) { return 1 / v; }, -10, 10, false, 1},
        PoleCase{"tangent", [](double v) { return std::tan(v); }, -4, 4, true, 3},
        PoleCase{"steep_line", [](double v) { return 1000 * v; }, -10, 10, true, 1},
        PoleCase{"odd_power", [](double v) { return std::pow(v, 9); }, -10, 10, true, 1},
        PoleCase{"sine", [](double v) { return std::sin(v); }, -10, 10, true, 1},
        PoleCase{"parabola", [](double v) { return v * v - 5 * v + 6; }, -10, 10, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
