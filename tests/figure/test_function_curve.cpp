/*
 * Checks that a curve sampled from a function gets new points when the limits or the pixel box of
 * its axes change, and its first points back once the axes autoscale again. The fixture supplies a
 * 400-point curve and axes with a box set by hand. The order in the tests matters: change the
 * view, call follow_view(), then read samples and root markers. The last test stands apart and
 * looks up markers by pixel distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figure/figure.h"
#include "figure/function_curve.h"

namespace {

using figure::FunctionCurve;
using figure::RootMark;

figure::SampleFunction sampler(double (*f)(double)) {
    return [f](std::span<const double> xs) {
        std::vector<double> ys;
        for (double x : xs)
            ys.push_back(f(x));
        return ys;
    };
}

double parabola(double x) {
    return x * x - 5 * x + 6;
}
double line_through_30(double x) {
    return x - 30;
}

// Roots from a fixed list, as the owner's root finder would report them.
figure::RootFinder roots_from(std::vector<double> roots) {
    // The list is copied into the closure, so the finder can outlive the argument. Both bounds
    // count as inside: roots {2, 3} over 2.5 to 10 report just 3, labelled "x = 3".
    return [roots](double lo, double hi) {
        std::vector<RootMark> found;
        for (double r : roots)
            if (r >= lo && r <= hi)
                found.push_back({r, QString("x = %1").arg(r)});
        return found;
    };
}

// Both ends are included, so n points make n - 1 gaps: 400 points from -10 to 10 lie 20 / 399,
// about 0.05, apart. n must be at least 2, as n = 1 would divide zero by zero.
std::vector<double> even(double lo, double hi, int n) {
    std::vector<double> xs;
    for (int i = 0; i < n; ++i)
        xs.push_back(lo + (hi - lo) * i / (n - 1));
    return xs;
}

class CurveFollowingTheView : public testing::Test {
  protected:
    CurveFollowingTheView() : axes(fig.add_axes()) { axes.set_box(QRectF(80, 60, 640, 480)); }

    FunctionCurve make(double (*f)(double), std::vector<double> roots = {}) {
        std::vector<double> xs = even(-10, 10, 400);
        std::vector<double> ys = sampler(f)(xs);
        return FunctionCurve(axes, xs, ys, Qt::blue, "curve", sampler(f), roots_from(roots));
    }

    // Must stay declared before `axes`: members are initialised in this order, and `axes` refers
    // into the figure.
    figure::Figure fig{8, 6};
    figure::Axes2D& axes;
};

TEST_F(CurveFollowingTheView, ZoomResamplesDenselyInsideTheNewRange) {
    FunctionCurve curve = make(parabola);
    EXPECT_FALSE(curve.follow_view()) << "x follows the data: the first samples stay";
    ASSERT_EQ(curve.x().size(), 400u);

    axes.set_xlim(2, 3);
    axes.set_ylim(-0.3, 0.1);
    ASSERT_TRUE(curve.follow_view());
    EXPECT_TRUE(curve.sampling_complete());
    EXPECT_EQ(curve.x().front(), 2);
    EXPECT_EQ(curve.x().back(), 3);
    for (std::size_t i = 0; i < curve.x().size(); ++i) {
        ASSERT_GE(curve.x()[i], 2);
        ASSERT_LE(curve.x()[i], 3);
        ASSERT_DOUBLE_EQ(curve.y()[i], parabola(curve.x()[i]));
    }
    // At least one sample every 4 pixels of the 640-pixel box.
    EXPECT_GE(curve.x().size(), 161u);
    // The count alone would allow a cluster with holes, so the gaps are checked too: the view is 1
    // unit wide, and 4 of 640 pixels are 0.00625 units. The 1e-12 absorbs rounding.
    for (std::size_t i = 1; i < curve.x().size(); ++i)
        ASSERT_LE(curve.x()[i] - curve.x()[i - 1], 4.0 / 640 + 1e-12);

    EXPECT_FALSE(curve.follow_view()) << "the same view needs no new samples";
}

TEST_F(CurveFollowingTheView, HomeBringsBackTheFirstSamples) {
    FunctionCurve curve = make(parabola);
    const std::vector<double> first_x = curve.x(), first_y = curve.y();
    axes.set_xlim(50, 60);
    axes.set_ylim(0, 3000);
    ASSERT_TRUE(curve.follow_view());
    EXPECT_GE(curve.x().front(), 50);
    axes.autoscale();
    ASSERT_TRUE(curve.follow_view());
    EXPECT_EQ(curve.x(), first_x);
    EXPECT_EQ(curve.y(), first_y);
}

TEST_F(CurveFollowingTheView, ResizeResamplesForTheNewWidth) {
    FunctionCurve curve = make([](double x) { return std::sin(x); });
    axes.set_xlim(-10, 10);
    axes.set_ylim(-1.2, 1.2);
    ASSERT_TRUE(curve.follow_view());
    const std::size_t narrow = curve.x().size();
    axes.set_box(QRectF(80, 60, 1600, 480));
    ASSERT_TRUE(curve.follow_view());
    EXPECT_GT(curve.x().size(), narrow * 3 / 2);
}

TEST_F(CurveFollowingTheView, RootMarkersAppearWhenARootComesIntoView) {
    FunctionCurve curve = make(line_through_30, {30});
    curve.set_root_markers(nullptr, Qt::red, 3);
    axes.set_xlim(-10, 10);
    axes.set_ylim(-45, -15);
    curve.follow_view();
    EXPECT_EQ(curve.root_markers(), nullptr) << "no root in view, no markers made";

    axes.set_xlim(20, 40);
    axes.set_ylim(-10, 10);
    ASSERT_TRUE(curve.follow_view());
    const figure::Markers* markers = curve.root_markers();
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->x(), std::vector<double>{30});
    EXPECT_EQ(markers->y(), std::vector<double>{0});
    EXPECT_EQ(markers->hover_texts(), std::vector<QString>{"x = 30"});
    EXPECT_EQ(markers->color(), QColor(Qt::red));
    EXPECT_EQ(markers->zorder(), 3);
    // The markers belong to the axes, drawn with the rest.
    EXPECT_EQ(axes.artists_of<figure::Markers>().size(), 1u);

    // The root at 30 falls just left of the view. `markers` is still the pointer from before, so
    // the curve has to empty that object, not replace it.
    axes.set_xlim(31, 50);
    curve.follow_view();
    EXPECT_TRUE(markers->x().empty());
}

TEST_F(CurveFollowingTheView, FirstMarkersReturnWithTheFirstView) {
    FunctionCurve curve = make(parabola, {2, 3});
    figure::Markers& markers = axes.scatter({2, 3}, {0, 0}, Qt::red, 3);
    markers.set_hover_texts({"x = 2", "x = 3"});
    // Markers handed in are changed in place; with nullptr, as in the test above, the curve makes
    // its own once a root comes into view.
    curve.set_root_markers(&markers, Qt::red, 3);

    axes.set_xlim(2.5, 10);
    axes.set_ylim(-1, 10);
    curve.follow_view();
    EXPECT_EQ(markers.x(), std::vector<double>{3});
    EXPECT_EQ(markers.hover_texts(), std::vector<QString>{"x = 3"});

    axes.autoscale();
    curve.follow_view();
    EXPECT_EQ(markers.x(), (std::vector<double>{2, 3}));
    EXPECT_EQ(markers.hover_texts(), (std::vector<QString>{"x = 2", "x = 3"}));
}

TEST_F(CurveFollowingTheView, ValueAtEvaluatesTheFunction) {
    FunctionCurve curve = make(parabola);
    // Neither 4 nor 2.5 is one of the 400 samples, so linear interpolation would be slightly off.
    // 16 - 20 + 6 = 2 and 6.25 - 12.5 + 6 = -0.25 are exact in binary.
    EXPECT_EQ(curve.value_at(4), 2);
    EXPECT_EQ(curve.value_at(2.5), -0.25);
}

TEST(MarkerNear, FindsTheClosestMarkerWithinTheRadius) {
    figure::Figure fig(8, 6);
    figure::Axes2D& axes = fig.add_axes();
    axes.set_box(QRectF(0, 0, 100, 100));
    axes.set_xlim(0, 10);
    axes.set_ylim(0, 10);
    figure::Markers& markers = axes.scatter({1, 2, NAN, 8}, {5, 5, 5, 5}, Qt::red);
    // (1, 5) is at pixel (10, 50), (2, 5) at (20, 50), (8, 5) at (80, 50).
    EXPECT_EQ(markers.marker_near({11, 51}, 6), 0u);
    EXPECT_EQ(markers.marker_near({16, 50}, 6), 1u);
    // The NaN point at index 2 has no place on screen but still counts, so the last marker keeps
    // index 3.
    EXPECT_EQ(markers.marker_near({79, 46}, 6), 3u);
    EXPECT_EQ(markers.marker_near({50, 50}, 6), std::nullopt);
    EXPECT_EQ(markers.marker_near({10, 58}, 6), std::nullopt);
}

}  // namespace
