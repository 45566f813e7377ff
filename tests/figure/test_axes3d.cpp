/*
 * Exercises 3D surface plots, the geometry of their view, mouse rotation in a window, and the
 * colour bar beside a 2D filled map. The surface tests sample a height function on a square grid,
 * plot it, and compare patch counts, colours and rendered pixels with values worked out by hand.
 * The view tests set the angles first and then read panes, axis edges and label boxes. Pixel
 * positions are read after the figure has been rendered or laid out, because they depend on the
 * size it was given. The window test sends mouse and wheel events straight to the canvas and reads
 * the result back from the axes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <cmath>

#include "figure/axes3d.h"
#include "figure/colorbar.h"
#include "figure/figure.h"
#include "figure/figure_canvas.h"
#include "figure/figure_window.h"
#include "figure/filled_contour.h"
#include "figure/surface3d.h"
#include "image_probe.h"

namespace {

using figure::Axes3D;
using figure::Figure;
using figure::GridData;

// z = f(x, y) sampled on n × n points over [-1, 1]².
template <class F>
GridData grid_of(int n, F f) {
    // Points are stored row by row with x running fastest, so sample (i, j) sits at index i * n +
    // j in x, y and z alike.
    GridData g;
    g.rows = g.cols = n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Needs n >= 2, since n = 1 would divide zero by zero and give NaN. For n = 5 the
            // coordinates are -1, -0.5, 0, 0.5 and 1.
            const double x = -1 + 2.0 * j / (n - 1), y = -1 + 2.0 * i / (n - 1);
            g.x.push_back(x);
            g.y.push_back(y);
            g.z.push_back(f(x, y));
        }
    return g;
}

// The patches along a side are the n - 1 intervals divided by the stride, rounded up: 10 samples
// at stride 4 have edges at 0, 4, 8 and 9, which makes 3 patches, the last one narrower.
struct StrideCase {
    int samples, stride, patches;
};

class SurfaceStride : public testing::TestWithParam<StrideCase> {};

// A stride keeps the last row and column: 100 samples at stride 2 make 50 patches a side.
TEST_P(SurfaceStride, KeepsTheLastRowAndColumn) {
    const StrideCase c = GetParam();
    Figure fig(4, 4);
    auto& axes = fig.add_axes_of<Axes3D>();
    const auto& surface = axes.plot_surface(grid_of(c.samples, [](double x, double) { return x; }),
                                            c.stride, c.stride, nullptr);
    EXPECT_EQ(surface.patch_rows(), c.patches);
    EXPECT_EQ(surface.patch_cols(), c.patches);
}

// Covers strides that divide the intervals evenly (5 samples at 2), strides that leave a short
// last patch (6 at 2), and a stride longer than the whole grid (2 at 2), which still gives one
// patch.
INSTANTIATE_TEST_SUITE_P(Grids, SurfaceStride,
                         testing::Values(StrideCase{100, 2, 50}, StrideCase{5, 2, 2},
                                         StrideCase{6, 2, 3}, StrideCase{2, 2, 1},
                                         StrideCase{7, 1, 6}, StrideCase{10, 4, 3}));

TEST(Surface, PatchesTakeTheMapAtTheirMeanHeightShadedByTheLight) {
    Figure fig(4, 4);
    auto& axes = fig.add_axes_of<Axes3D>();
    auto mappable = std::make_shared<figure::ScalarMappable>();
    const auto& flat =
        axes.plot_surface(grid_of(5, [](double x, double) { return x; }), 1, 1, mappable, 1.0);
    // The colour scale spans the patches' mean heights: -0.75 to 0.75.
    EXPECT_NEAR(mappable->norm().vmin(), -0.75, 1e-12);
    EXPECT_NEAR(mappable->norm().vmax(), 0.75, 1e-12);
    // The corners of patch (0, 0) have heights -1, -0.5, -1 and -0.5, whose mean is -0.75. Columns
    // follow x, so patch (0, 3) has the highest mean, 0.75, and takes the last entry of the map.
    EXPECT_NEAR(flat.patch_mean(0, 0), -0.75, 1e-12);
    EXPECT_EQ(flat.patch_base_color(0, 0), figure::Colormap::viridis().entry(0));
    EXPECT_EQ(flat.patch_base_color(0, 3), figure::Colormap::viridis().entry(255));

    // A plane z = x has the normal (-1, 0, 1)/√2; brightness 0.3 + 0.7 (1 + n·l) / 2.
    const figure::proj3d::Vec3 l = figure::Surface3D::light_direction();
    // The normal's y part is zero, so n·l reduces to (-l.x + l.z) / √2. With a light direction of
    // unit length the brightness stays between 0.3 and 1.
    const double shade = 0.3 + 0.7 * (1 + (-l.x + l.z) / std::sqrt(2.0)) / 2;
    // All patches of a plane share one normal, so the same shade holds whichever patch is taken.
    const QColor base = flat.patch_base_color(1, 2);
    const QColor shaded = flat.patch_color(1, 2);
    // Within the rounding of 8-bit channels.
    EXPECT_NEAR(shaded.redF(), base.redF() * shade, 2.5e-3);
    EXPECT_NEAR(shaded.greenF(), base.greenF() * shade, 2.5e-3);
    EXPECT_NEAR(shaded.blueF(), base.blueF() * shade, 2.5e-3);
}

TEST(Surface, DarkestFacesKeepAboutThirtyPercent) {
    const figure::proj3d::Vec3 l = figure::Surface3D::light_direction();
    // A steep plane facing away from the light: its normal (-k l.x, -k l.y, 1) tends to the
    // horizontal opposite of the light, the darkest a height field can face.
    const double k = 200;
    // Length of the normal (-k l.x, -k l.y, 1), needed to turn the dot product below into a
    // cosine.
    const double norm = std::sqrt(k * k * (l.x * l.x + l.y * l.y) + 1);
    const double dot = (-k * (l.x * l.x + l.y * l.y) + l.z) / norm;
    const double expected = 0.3 + 0.7 * (1 + dot) / 2;
    // Stops the test if the chosen slope does not really turn the face away from the light: below
    // 0.33 means a cosine under about -0.914.
    ASSERT_LT(expected, 0.33);
    Figure fig(4, 4);
    auto& axes = fig.add_axes_of<Axes3D>();
    // The slopes of this plane along x and y are k l.x and k l.y, which is what gives it the
    // normal used above.
    const auto& away = axes.plot_surface(
        grid_of(3, [&](double x, double y) { return k * (l.x * x + l.y * y); }), 1, 1, nullptr);
    const QColor base = away.patch_base_color(0, 0);
    const QColor dark = away.patch_color(0, 0);
    // Dividing the shaded channel by the unshaded one cancels the patch's own colour and leaves
    // the brightness factor.
    EXPECT_NEAR(dark.greenF() / base.greenF(), expected, 0.01);
}

// Renders a plane z = x + y at full opacity and finds each patch's own colour at its centre.
TEST(Surface, RenderedPatchesShowTheirViridisColours) {
    Figure fig(6, 6, figure::dark_background());
    auto& axes = fig.add_axes_of<Axes3D>();
    const auto& plane =
        axes.plot_surface(grid_of(9, [](double x, double y) { return x + y; }), 2, 2, nullptr, 1.0);
    axes.view_init(60, 30);
    const QImage image = fig.to_image();
    // Counts the patches whose colour is found, so a single patch missing from the picture makes
    // the final comparison fail.
    int found = 0;
    for (int i = 0; i < plane.patch_rows(); ++i)
        for (int j = 0; j < plane.patch_cols(); ++j) {
            // Nine samples lie 0.25 apart and stride 2 makes four patches of width 0.5 a side,
            // with centres at -0.75, -0.25, 0.25 and 0.75. The height x + y puts each centre
            // exactly on the plane.
            const double x = -0.75 + 0.5 * j, y = -0.75 + 0.5 * i;
            const QPointF centre = axes.to_pixels({x, y, x + y});
            found += probe::colour_near(image, centre, plane.patch_color(i, j), 0, 6);
        }
    EXPECT_EQ(found, plane.patch_rows() * plane.patch_cols());
}

TEST(Axes3DView, BackPanesAndEdgesFollowTheView) {
    Figure fig(6, 6);
    auto& axes = fig.add_axes_of<Axes3D>();
    axes.plot_surface(grid_of(4, [](double x, double y) { return x * y; }), 1, 1, nullptr);
    // Seen from +x, +y and above: the panes behind lie at the minima, and the x and y ticks run
    // along the floor's front edges.
    axes.view_init(25, 45);
    // The flags come in the order x, y, z; false means that the pane behind the data is the one at
    // that axis's minimum.
    const auto back = axes.projection().back_panes_at_max();
    EXPECT_FALSE(back[0]);
    EXPECT_FALSE(back[1]);
    EXPECT_FALSE(back[2]);
    const figure::proj3d::DataBox box = axes.data_box();
    const auto layouts = axes.axis_layouts();
    EXPECT_EQ(layouts[0].edge[0].y, box.ymax);
    EXPECT_EQ(layouts[0].edge[0].z, box.zmin);
    EXPECT_EQ(layouts[1].edge[0].x, box.xmax);
    // Seen from below and from -x: the floor pane moves to the top, the x pane to the maximum.
    axes.view_init(-30, 180);
    const auto below = axes.projection().back_panes_at_max();
    // The y flag is left out, because at azimuth 180 the viewer looks along the x axis and neither
    // y pane is clearly behind the other.
    EXPECT_TRUE(below[0]);
    EXPECT_TRUE(below[2]);
}

TEST(Axes3DView, TickLabelsLieOutsideTheBoxOnTheScreen) {
    Figure fig(6, 6);
    auto& axes = fig.add_axes_of<Axes3D>();
    axes.plot_surface(grid_of(4, [](double x, double y) { return x + y; }), 1, 1, nullptr);
    axes.view_init(25, 45);
    // Fixes the pixel size of the figure; the conversions to pixels below depend on it.
    fig.layout(QRectF(0, 0, 600, 600));
    const QPointF centre = axes.to_pixels({0, 0, 0});
    for (const auto& layout : axes.axis_layouts()) {
        // Without ticks there would be no labels, and the loop below could pass without checking
        // one.
        ASSERT_FALSE(layout.ticks.empty());
        const QPointF a = axes.to_pixels(layout.edge[0]);
        const QPointF b = axes.to_pixels(layout.edge[1]);
        const QPointF mid = (a + b) / 2;
        // A positive dot product means that the label's centre lies on the outward side of the
        // middle of its axis edge.
        for (const QRectF& label : layout.label_boxes)
            EXPECT_GT(QPointF::dotProduct(label.center() - mid, layout.outward), 0);
        EXPECT_GT(QPointF::dotProduct(mid - centre, layout.outward), 0);
    }
}

// Keeps the window in a QPointer, which turns null when the window is destroyed, so TearDown can
// tell whether there is still something to close.
class RotationWindow : public testing::Test {
  protected:
    void TearDown() override {
        if (window)
            window->close();
        // Qt holds back deferred deletions until an event loop regains control, so they are
        // delivered here by hand; a window that deletes itself on closing would otherwise outlive
        // its test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void mouse(QWidget* target, QEvent::Type type, QPointF at) {
        // Follows Qt's convention: a release no longer lists the released button among the held
        // ones, and a move names no button of its own but still reports the left one as held.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                          Qt::NoModifier);
        // sendEvent delivers at once and takes no ownership, so the event may live on the stack.
        QApplication::sendEvent(target, &event);
    }
    QPointer<figure::FigureWindow> window;
};

TEST_F(RotationWindow, DraggingTurnsTheViewAndHomeRestoresIt) {
    auto fig = std::make_unique<Figure>(6, 5);
    auto& axes = fig->add_axes_of<Axes3D>();
    axes.plot_surface(grid_of(6, [](double x, double y) { return x * y; }), 1, 1, nullptr);
    axes.view_init(25, 45);
    // Moving the unique_ptr hands over ownership without moving the Figure itself, so the
    // reference to the axes stays usable while the window lives.
    window = figure::show(std::move(fig));
    QApplication::processEvents();
    const QImage before = window->figure().to_image();

    const QPointF from = axes.box().center();
    mouse(window->canvas(), QEvent::MouseButtonPress, from);
    // A drag across the full width turns the view by 180°, so a sixth of the width is 30°, and
    // dragging right lowers the azimuth from 45° to 15°.
    mouse(window->canvas(), QEvent::MouseMove, from + QPointF(axes.box().width() / 6, 0));
    EXPECT_NEAR(axes.view().azim_deg, 45 - 30, 1e-9);
    EXPECT_EQ(window->status_text(), QString::fromUtf8("azimuth=15°, elevation=25°"));
    mouse(window->canvas(), QEvent::MouseMove,
          from + QPointF(axes.box().width() / 6, axes.box().height() / 18));
    mouse(window->canvas(), QEvent::MouseButtonRelease,
          from + QPointF(axes.box().width() / 6, axes.box().height() / 18));
    // An eighteenth of the height is 10° at 180° per height, and dragging down raises the
    // elevation from 25° to 35°.
    EXPECT_NEAR(axes.view().elev_deg, 35, 1e-9);
    EXPECT_NE(window->figure().to_image(), before);

    // The wheel zooms; Home brings back the angles and the zoom.
    QWheelEvent wheel(from, window->canvas()->mapToGlobal(from.toPoint()), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of 120 is one notch of an ordinary wheel, and a positive one zooms in.
    QApplication::sendEvent(window->canvas(), &wheel);
    EXPECT_GT(axes.zoom(), 1.0);
    window->home_action()->trigger();
    // Compared exactly, not within a tolerance: Home must bring back the very values, so that the
    // picture also matches the first one pixel for pixel.
    EXPECT_EQ(axes.view().azim_deg, 45);
    EXPECT_EQ(axes.view().elev_deg, 25);
    EXPECT_EQ(axes.zoom(), 1.0);
    EXPECT_EQ(window->figure().to_image(), before);
}

TEST(ColorBarRendering, BandsSitBesideTheAxesInTheirColours) {
    Figure fig(8, 6, figure::dark_background());
    figure::Axes2D& axes = fig.add_axes();
    auto mappable = std::make_shared<figure::ScalarMappable>();
    // The contour and the bar share one mappable; the bands that the contour sets up are the ones
    // the bar draws.
    axes.add<figure::FilledContour>(grid_of(40, [](double x, double y) { return x * x + y; }), 8,
                                    mappable);
    axes.set_tight_autoscale(true);
    // The cast to ColorBar is valid because the object just handed over is one.
    auto& bar = static_cast<figure::ColorBar&>(axes.set_side_bar(
        std::make_unique<figure::ColorBar>(fig.style(), mappable, figure::ColorBar::Options{})));
    const QImage image = fig.to_image();
    const QRectF box = axes.box();
    const QRectF b = bar.bar_box();
    EXPECT_GT(b.left(), box.right());
    EXPECT_LE(bar.outer_box().right(), image.width());
    EXPECT_NEAR(b.height(), box.height(), 1.0);
    EXPECT_NEAR(b.height() / b.width(), 20, 0.5);
    // Also protects the index band_count() - 2 further down, which would wrap round for an
    // unsigned count below 2.
    ASSERT_GE(mappable->band_count(), 4u);
    // Bottom band at the bottom, top band at the top.
    const QColor low = mappable->band_color(0);
    const QColor high = mappable->band_color(mappable->band_count() - 1);
    // Pixel rows grow downwards, so 3 is subtracted at the bottom and added at the top to step
    // inside the bar.
    EXPECT_TRUE(probe::colour_near(image, {b.center().x(), b.bottom() - 3}, low, 0, 3));
    EXPECT_TRUE(probe::colour_near(image, {b.center().x(), b.top() + 3}, high, 0, 3));
    // The map fills the axes edge to edge.
    EXPECT_TRUE(probe::colour_near(image, box.topLeft() + QPointF(3, 3),
                                   mappable->band_color(mappable->band_count() - 2), 0, 40) ||
                probe::colour_near(image, box.topLeft() + QPointF(3, 3), high, 0, 40));
}

}  // namespace
