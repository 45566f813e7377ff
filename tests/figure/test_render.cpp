/*
 * Renders small figures to images or files and checks the results by probing pixels, sizes and
 * file contents, without stored reference pictures. A test takes a dark-styled figure, adds
 * artists to its axes, and renders with to_image(). It then asks to_pixels() where a data point
 * landed, so that the image can be sampled there. The axis limits have to be the same for the
 * rendering and for to_pixels(), or the probe looks in the wrong place. The parameterised suites
 * vary one property per row, and the TwoWays tests compare whole images built by different routes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "figure/figure.h"
#include "image_probe.h"

namespace {

using figure::Axes2D;
using figure::Figure;

const QColor FIGURE_FACE("#252526");
const QColor AXES_FACE("#2D2D30");
// CURVE and POINT differ by 34, 41 and 42 in red, green and blue. The marker tests depend on
// telling them apart with a tolerance of 20, so a change to either colour has to keep that
// distance.
const QColor CURVE("#6C8CD5");
const QColor POINT("#8EB5FF");
const QColor TICKS("#DCDCDC");
const QColor GRID("#3F3F46");

// Both ends are included, so the step is (b - a) / (n - 1): 400 points from -10 to 10 lie 20/399,
// about 0.05, apart. n must be at least 2, because n = 1 divides by zero.
std::vector<double> linspace(double a, double b, int n) {
    std::vector<double> out(n);
    for (int i = 0; i < n; ++i)
        out[i] = a + (b - a) * i / (n - 1);
    return out;
}

// A figure dressed like the program's graphs, without data.
std::unique_ptr<Figure> dark_figure(double w, double h) {
    auto fig = std::make_unique<Figure>(w, h, figure::dark_background());
    fig->set_facecolor(FIGURE_FACE);
    fig->add_axes().set_facecolor(AXES_FACE);
    return fig;
}

// Supplies the figure, its axes and the samples of y = x² - 5x + 6, but plots nothing, so that
// each test chooses its own label and colours. ax points into fig and must not be used after fig
// is replaced or destroyed.
class GraphRendering : public testing::Test {
  protected:
    void SetUp() override {
        fig = dark_figure(8, 6);
        ax = fig->axes_2d().front();
        x = linspace(-10, 10, 400);
        for (double v : x)
            y.push_back(v * v - 5 * v + 6);
    }
    std::unique_ptr<Figure> fig;
    Axes2D* ax = nullptr;
    std::vector<double> x, y;
};

TEST_F(GraphRendering, CurveColourLiesAlongTheCurveOnly) {
    ax->plot(x, y, CURVE, "y = x**2 - 5*x + 6");
    const QImage image = fig->to_image();
    int on = 0, off = 0, samples = 0;
    // Every ninth of the 400 samples is probed, indices 0 to 396, which makes 45 positions along
    // the curve.
    for (std::size_t i = 0; i < x.size(); i += 9) {
        const QPointF p = ax->to_pixels({x[i], y[i]});
        ++samples;
        on += probe::colour_near(image, p, CURVE);
        // Well away from the curve, left and right of it, there is no curve colour.
        off += probe::colour_near(image, p + QPointF(-25, 0), CURVE, 0);
        off += probe::colour_near(image, p + QPointF(25, 0), CURVE, 0);
    }
    EXPECT_EQ(on, samples);
    // Near the vertex the parabola is almost flat, so a sideways shift of 25 pixels can still land
    // on it. That is why a few hits are allowed: at most 45 / 5 = 9 out of the 90 shifted probes.
    EXPECT_LE(off, samples / 5);
    // The parabola's vertex is drawn; the axes face surrounds it.
    const QPointF vertex = ax->to_pixels({2.5, -0.25});
    // The vertex of x² - 5x + 6 is at x = 2.5, where y = 6.25 - 12.5 + 6 = -0.25. It falls between
    // two samples, so the probe gets some room around the exact point.
    EXPECT_TRUE(probe::colour_near(image, vertex, CURVE, 2));
    EXPECT_TRUE(probe::colour_near(image, vertex + QPointF(0, -40), AXES_FACE, 0, 2));
}

// One combination of z-order and creation order. The curve keeps its default z-order, and the
// table expects 3 to lie above it and 1 below it, whichever artist was made first.
struct StackCase {
    const char* name;
    double marker_zorder;
    bool markers_made_first;
    bool marker_on_top;
};

class MarkerStacking : public testing::TestWithParam<StackCase> {};

TEST_P(MarkerStacking, MarkersSitAtTheirDataAndStackByOrder) {
    auto fig = dark_figure(8, 6);
    Axes2D& ax = *fig->axes_2d().front();
    // A flat curve through both marker centres; the order of making them must not matter.
    if (GetParam().markers_made_first)
        ax.scatter({2, -6}, {0, 0}, POINT, GetParam().marker_zorder);
    ax.plot(linspace(-10, 10, 50), std::vector<double>(50, 0.0), CURVE);
    if (!GetParam().markers_made_first)
        ax.scatter({2, -6}, {0, 0}, POINT, GetParam().marker_zorder);
    // The curve and the markers all have y = 0. Fixed limits put that value halfway up the box and
    // keep the picture independent of how constant data is autoscaled.
    ax.set_ylim(-5, 5);
    const QImage image = fig->to_image();
    for (double mx : {2.0, -6.0}) {
        const QPointF centre = ax.to_pixels({mx, 0});
        // The marker centre lies on the curve, so this pixel is covered by both artists and shows
        // whichever was drawn last.
        const QRgb pixel = image.pixel(centre.toPoint());
        EXPECT_TRUE(probe::close_to(pixel, GetParam().marker_on_top ? POINT : CURVE, 20))
            << qPrintable(QColor(pixel).name());
        // Above and below the curve, within the disc, the marker shows in either order.
        EXPECT_TRUE(probe::close_to(image.pixel((centre + QPointF(0, -3)).toPoint()), POINT, 20));
        EXPECT_TRUE(probe::close_to(image.pixel((centre + QPointF(0, 3)).toPoint()), POINT, 20));
        // Outside the disc: the curve's own colour, no marker.
        EXPECT_FALSE(probe::colour_near(image, centre + QPointF(0, -9), POINT, 0));
    }
    // No marker colour anywhere but at the two markers.
    const QRect all = probe::extent(image, POINT, 20);
    // The markers at 2 and -6 are centred on data x = -2. Marker colour further out on one side
    // would widen the extent and move its centre; an extra 4 pixels already shift it by 2, past
    // the 1.5 allowed.
    EXPECT_NEAR(all.center().x(), (ax.to_pixels({2, 0}).x() + ax.to_pixels({-6, 0}).x()) / 2, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Orders, MarkerStacking,
                         testing::Values(StackCase{"above_curve_made_after", 3, false, true},
                                         StackCase{"above_curve_made_first", 3, true, true},
                                         StackCase{"below_curve_made_after", 1, false, false},
                                         StackCase{"below_curve_made_first", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// min_cover and max_cover bound the share of probed positions along the line that show its colour.
// A solid line must fill at least 97 %, while a dashed one must leave between 15 % and 45 % as
// gaps, so a dashed style drawn solid fails as well.
struct RefLineCase {
    const char* name;
    figure::ReferenceLine::Orientation orientation;
    Qt::PenStyle style;
    double alpha;
    double min_cover, max_cover;
};

class ReferenceLines : public testing::TestWithParam<RefLineCase> {};

TEST_P(ReferenceLines, CrossTheWholeAxesWithTheirColourDashAndOpacity) {
    const RefLineCase& c = GetParam();
    auto fig = dark_figure(8, 6);
    Axes2D& ax = *fig->axes_2d().front();
    ax.set_xlim(-10, 10);
    ax.set_ylim(-10, 10);
    const bool horizontal = c.orientation == figure::ReferenceLine::Orientation::horizontal;
    if (horizontal)
        ax.axhline(3, POINT, 1, c.style, c.alpha);
    else
        ax.axvline(-4, POINT, 1, c.style, c.alpha);
    const QImage image = fig->to_image();
    // A translucent line shows a mix with the axes face, not its own colour. At alpha 0.7 the red
    // channel is about 0.7 · 142 + 0.3 · 45 = 113, so a line drawn opaque, with red 142, would not
    // match.
    const QColor seen = probe::blend(POINT, AXES_FACE, c.alpha);
    const QRectF box = ax.box();
    // The point (-4, 3) lies on the horizontal line y = 3 as well as on the vertical line x = -4,
    // so one conversion serves both orientations.
    const QPointF at = ax.to_pixels({-4, 3});
    int covered = 0, total = 0;
    if (horizontal) {
        // floor() picks the pixel row that contains the line, and the 0.5 added below aims at
        // pixel centres. The probe stays on that single row, so a line drawn one row off counts as
        // a gap.
        const int row = static_cast<int>(std::floor(at.y()));
        // The first and last 2 pixels are left out to keep clear of the box edges. total advances
        // in the loop header, so it counts every probe, hit or miss.
        for (int px = static_cast<int>(box.left()) + 2; px < box.right() - 2; ++px, ++total)
            covered += probe::colour_near(image, {px + 0.5, row + 0.5}, seen, 0, 14) ? 1 : 0;
    } else {
        const int col = static_cast<int>(std::floor(at.x()));
        for (int py = static_cast<int>(box.top()) + 2; py < box.bottom() - 2; ++py, ++total)
            covered += probe::colour_near(image, {col + 0.5, py + 0.5}, seen, 0, 14) ? 1 : 0;
    }
    const double cover = static_cast<double>(covered) / total;
    EXPECT_GE(cover, c.min_cover);
    EXPECT_LE(cover, c.max_cover);
    // Nothing of it outside the axes box.
    EXPECT_EQ(probe::count_colour(
                  image, QRect(0, 0, static_cast<int>(box.left()) - 8, image.height()), seen, 10),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReferenceLines,
    testing::Values(RefLineCase{"solid_h", figure::ReferenceLine::Orientation::horizontal,
                                Qt::SolidLine, 1.0, 0.97, 1.0},
                    RefLineCase{"dashed_h_translucent",
                                figure::ReferenceLine::Orientation::horizontal, Qt::DashLine, 0.7,
                                0.55, 0.85},
                    RefLineCase{"solid_v_translucent", figure::ReferenceLine::Orientation::vertical,
                                Qt::SolidLine, 0.7, 0.97, 1.0},
                    RefLineCase{"dashed_v", figure::ReferenceLine::Orientation::vertical,
                                Qt::DashLine, 1.0, 0.55, 0.85}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphRendering, LegendShowsTheHandleAndTheLabelInItsBox) {
    ax->plot(x, y, CURVE, "y = x**2 - 5*x + 6");
    const auto& legend = ax->legend();
    // The legend's box is read only after this rendering, so the probes below use the place where
    // the legend was drawn in this very image.
    const QImage with_legend = fig->to_image();
    const QRect box = legend.box().toAlignedRect();
    ASSERT_TRUE(ax->box().contains(legend.box()));
    // The label in the style's text colour (white in the dark preset).
    EXPECT_GT(probe::count_colour(with_legend, box, Qt::white, 40), 20);
    // The handle: a run of curve colour as long as two font sizes, on the left of the box.
    const int row = box.center().y();
    // Counts columns in which either of two neighbouring rows has the curve colour. The box centre
    // is rounded to a whole pixel, so the handle may lie on the row above it.
    int run = 0;
    // Only the left third of the box is scanned, which keeps the label's pixels out of the count.
    for (int px = box.left(); px < box.left() + box.width() / 3; ++px)
        run += probe::close_to(with_legend.pixel(px, row), CURVE, 24) ||
               probe::close_to(with_legend.pixel(px, row - 1), CURVE, 24);
    // Two font sizes of 10 points at 100 pixels per inch and 72 points per inch are 27.8 pixels,
    // so a run of 24 to 31 columns passes.
    EXPECT_NEAR(run, 2 * 10 * 100 / 72.0, 4);
    // The parabola rises on both sides: the legend goes where the curve is not.
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_FALSE(legend.box().contains(ax->to_pixels({x[i], y[i]})));
}

TEST_F(GraphRendering, TitleLabelsTicksAndGridTakeTheirColours) {
    ax->plot(x, y, CURVE);
    ax->set_title("Graph", POINT);
    ax->set_xlabel("x", POINT);
    ax->tick_params(TICKS);
    ax->grid(true, GRID);
    const QImage image = fig->to_image();
    const QRect box = ax->box().toAlignedRect();
    EXPECT_GT(probe::count_colour(image, QRect(0, 0, image.width(), box.top() - 2), POINT, 30), 20);
    // QRect::bottom() is the last row inside the box, so this area starts two rows below it. Its
    // height is chosen so that it ends exactly at the image's last row.
    const QRect below(0, box.bottom() + 2, image.width(), image.height() - box.bottom() - 2);
    EXPECT_GT(probe::count_colour(image, below, TICKS, 30), 50);
    EXPECT_GT(probe::count_colour(image, below, POINT, 30), 3);  // the x label
    // A grid line at every x tick inside the box, half way up.
    for (double tick : {-7.5, -5.0, 5.0, 7.5}) {
        // The curve reaches y = 80 at about x = -6.46 and next at 11.46, beyond the data, so it
        // covers none of the four probed points.
        const QPointF p = ax->to_pixels({tick, 80});
        EXPECT_TRUE(probe::colour_near(image, p, GRID, 1, 8)) << tick;
    }
}

// The same picture built two ways must give the same pixels.
QImage picture(const std::function<void(Axes2D&)>& build) {
    // Each call starts from a new figure, so two pictures can differ only through what build does.
    // build has to finish its changes before the rendering, since only the image is returned.
    auto fig = dark_figure(6, 4);
    build(*fig->axes_2d().front());
    return fig->to_image();
}

TEST(TwoWays, NaNBreakEqualsTwoSeparateCurves) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QImage one = picture([&](Axes2D& ax) {
        // The fourth point has a NaN x but a finite y of 7. It must break the line and also stay
        // out of the autoscaling: if 7 counted, the y range would no longer end near 2 and the
        // image would differ from the two separate curves.
        ax.plot({0, 1, 2, nan, 4, 5}, {0, 1, 0, 7, 1, 2}, CURVE);
    });
    const QImage two = picture([&](Axes2D& ax) {
        ax.plot({0, 1, 2}, {0, 1, 0}, CURVE);
        ax.plot({4, 5}, {1, 2}, CURVE);
    });
    const QImage joined = picture([&](Axes2D& ax) {
        ax.plot({0, 1, 2, 4, 5}, {0, 1, 0, 1, 2}, CURVE);
    });
    EXPECT_EQ(one, two);
    EXPECT_NE(one, joined);  // the break is visible
}

TEST(TwoWays, AutoscaleEqualsTheSameLimitsSetByHand) {
    const std::vector<double> x = linspace(-3, 4, 60);
    std::vector<double> y;
    for (double v : x)
        y.push_back(std::sin(v) * 10);
    // The first picture's callback fills these through its reference captures and the second one
    // reads them, so the automatic picture must be built first.
    figure::Interval xl, yl;
    const QImage automatic = picture([&](Axes2D& ax) {
        ax.plot(x, y, CURVE);
        xl = ax.xlim();
        yl = ax.ylim();
    });
    const QImage by_hand = picture([&](Axes2D& ax) {
        ax.plot(x, y, CURVE);
        ax.set_xlim(xl.lo, xl.hi);
        ax.set_ylim(yl.lo, yl.hi);
    });
    EXPECT_EQ(automatic, by_hand);
}

TEST(TwoWays, RenderOntoAnyPainterEqualsToImage) {
    auto fig = dark_figure(5, 4);
    fig->axes_2d().front()->plot({0, 1, 2}, {2, 0, 1}, CURVE, "label");
    fig->axes_2d().front()->legend();
    const QImage direct = fig->to_image();
    QImage painted(fig->pixel_size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it gets a known background before painting.
    painted.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is read, so that all drawing has
        // reached it and nothing is still painting on it.
        QPainter painter(&painted);
        fig->render(painter, QRectF(QPointF(0, 0), QSizeF(fig->pixel_size())));
    }
    // QImage equality also requires the same format, so both sides are converted. RGB32 carries no
    // alpha, which leaves the colours to compare.
    EXPECT_EQ(direct.convertToFormat(QImage::Format_RGB32),
              painted.convertToFormat(QImage::Format_RGB32));
}

struct AspectCase {
    const char* name;
    QSize size;
    bool equal;
};

class CircleShape : public testing::TestWithParam<AspectCase> {};

TEST_P(CircleShape, EqualScalingKeepsCirclesRound) {
    const AspectCase& c = GetParam();
    auto fig = dark_figure(6, 6);
    Axes2D& ax = *fig->axes_2d().front();
    std::vector<double> x, y;
    for (double t : linspace(0, 2 * M_PI, 300)) {
        // The circle has centre (1, 2) and radius 3, so x runs from -2 to 4 and y from -1 to 5.
        // Both spans are 6, and any difference between drawn width and height therefore comes from
        // the scaling, not from the data.
        x.push_back(1 + 3 * std::cos(t));
        y.push_back(2 + 3 * std::sin(t));
    }
    ax.plot(x, y, CURVE);
    if (c.equal)
        ax.set_aspect_equal();
    // The explicit size replaces the square 6 × 6 shape of the figure, which gives the wide and
    // tall canvases their distortion.
    const QImage image = fig->to_image(c.size);
    const QRect drawn = probe::extent(image, CURVE, 30);
    // A null rectangle has width and height 0 and would pass as perfectly round, so a missing
    // curve has to stop the test here.
    ASSERT_FALSE(drawn.isNull());
    if (c.equal)
        EXPECT_LE(std::abs(drawn.width() - drawn.height()), 1)
            << drawn.width() << " x " << drawn.height();
    else
        EXPECT_GT(std::abs(drawn.width() - drawn.height()), 20);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CircleShape,
                         testing::Values(AspectCase{"square_equal", {600, 600}, true},
                                         AspectCase{"wide_equal", {900, 400}, true},
                                         AspectCase{"tall_equal", {400, 900}, true},
                                         AspectCase{"wide_free", {900, 400}, false},
                                         AspectCase{"tall_free", {400, 900}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each test gets its own temporary directory, which is removed together with the fixture. A failed
// ASSERT in SetUp() keeps the test body from running, so no test writes to an invalid directory.
class Export : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fig = dark_figure(4, 3);
        fig->axes_2d().front()->plot({0, 1, 2}, {1, 3, 2}, CURVE, "curve");
        fig->axes_2d().front()->legend();
        fig->axes_2d().front()->set_title("Export");
    }
    // Returns at most n bytes, fewer if the file is shorter and none if it could not be opened. It
    // uses EXPECT because the fatal ASSERT macros work only in functions that return void.
    QByteArray head(const QString& path, int n) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        return file.read(n);
    }
    QTemporaryDir dir;
    std::unique_ptr<Figure> fig;
};

TEST_F(Export, PngHoldsTheRenderedPixels) {
    const QString path = dir.filePath("figure.png");
    ASSERT_TRUE(fig->save(path));
    QImage loaded(path);
    ASSERT_FALSE(loaded.isNull());
    // 4 × 3 inches at 100 pixels per inch. PNG is lossless, so the comparison below can ask for
    // identical pixels.
    EXPECT_EQ(loaded.size(), QSize(400, 300));
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32),
              fig->to_image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(Export, SvgAndPdfAreWellFormedAndSuffixIsCaseInsensitive) {
    const QString svg = dir.filePath("figure.svg");
    const QString pdf = dir.filePath("figure.PDF");
    ASSERT_TRUE(fig->save(svg));
    ASSERT_TRUE(fig->save(pdf));
    // The limit of 1 << 20 bytes is 1 MiB. The closing tag is at the end of the file, so the check
    // needs the whole export to fit within it, as does the search for the PDF's end marker.
    const QByteArray svg_text = head(svg, 1 << 20);
    EXPECT_TRUE(svg_text.startsWith("<?xml"));
    EXPECT_TRUE(svg_text.contains("<svg"));
    EXPECT_TRUE(svg_text.contains("</svg>"));
    EXPECT_TRUE(head(pdf, 5).startsWith("%PDF-"));
    const QByteArray pdf_text = head(pdf, 1 << 20);
    EXPECT_TRUE(pdf_text.contains("%%EOF"));
    // One page of the figure's size: 4 × 3 inches are 288 × 216 points.
    EXPECT_TRUE(pdf_text.contains("/MediaBox [0 0 288.000000 216.000000]"));
}

TEST_F(Export, RefusesUnknownSuffixesAndUnwritablePlaces) {
    // save() reports failure through its return value. An unknown suffix, no suffix at all and a
    // folder that was never created are all refused, the last for a PNG as well as an SVG path.
    EXPECT_FALSE(fig->save(dir.filePath("figure.bmpx")));
    EXPECT_FALSE(fig->save(dir.filePath("figure")));
    EXPECT_FALSE(fig->save(dir.filePath("missing/folder/figure.png")));
    EXPECT_FALSE(fig->save(dir.filePath("missing/folder/figure.svg")));
    EXPECT_FALSE(QFile::exists(dir.filePath("figure.bmpx")));
}

}  // namespace

namespace {

TEST(AnnotationRendering, TextSitsAtItsAnchorAndTheArrowReachesThePoint) {
    const QColor text_colour(Qt::white);
    const QColor arrow_colour("#FF6B6B");
    auto fig = dark_figure(6, 6);
    Axes2D& ax = *fig->axes_2d().front();
    ax.set_xlim(0, 10);
    ax.set_ylim(0, 10);
    figure::ArrowProps arrow;
    arrow.color = arrow_colour;
    // xy is the point being explained and xytext is where the text starts; both are in data
    // coordinates.
    const QPointF xy(3, 3), xytext(6, 7);
    const auto& note = ax.annotate("Center (3.0, 3.0)", xy, xytext, text_colour, 12, arrow);
    const QImage image = fig->to_image();

    const QRectF text = note.text_box();
    const QPointF anchor = ax.to_pixels(xytext);
    // Anchored at the left end of the baseline.
    EXPECT_NEAR(text.left(), anchor.x(), 0.5);
    // Image y grows downwards, so these two checks place the baseline strictly between the top and
    // the bottom of the text box.
    EXPECT_LT(text.top(), anchor.y());
    EXPECT_GT(text.bottom(), anchor.y());
    EXPECT_GT(probe::count_colour(image, text.toAlignedRect(), text_colour, 60), 30);
    // The same box moved left by its own width plus 4 pixels must be free of text, which would not
    // hold if the text were centred on the anchor or ended there.
    EXPECT_EQ(probe::count_colour(image, text.toAlignedRect().translated(-text.width() - 4, 0),
                                  text_colour, 60),
              0);

    // The arrow runs from the text towards the point and stops just short of it.
    const QPointF tip = ax.to_pixels(xy);
    const QPointF start = text.center();
    int on_line = 0;
    // Probes 11 points from 40 % to 90 % of the way between the text's centre and the point. The
    // first part is skipped because the text lies there, and the last because the arrow ends
    // before the point.
    for (int i = 8; i <= 18; ++i)
        on_line +=
            probe::colour_near(image, start + (tip - start) * (i / 20.0), arrow_colour, 1, 40);
    EXPECT_EQ(on_line, 11);
    // A vector one pixel long in the arrow's direction, so the next two probes lie 4 pixels before
    // the point and 4 pixels beyond it.
    const QPointF unit = (tip - start) / std::hypot(tip.x() - start.x(), tip.y() - start.y());
    EXPECT_TRUE(probe::colour_near(image, tip - unit * 4, arrow_colour, 1, 40));
    EXPECT_FALSE(probe::colour_near(image, tip + unit * 4, arrow_colour, 1, 40));
}

TEST(AnnotationRendering, OutOfViewPointHidesTheAnnotation) {
    auto fig = dark_figure(4, 4);
    Axes2D& ax = *fig->axes_2d().front();
    ax.set_xlim(0, 1);
    ax.set_ylim(0, 1);
    const QImage empty = fig->to_image();
    // The text position (0.5, 0.5) is in view and only the annotated point (5, 5) is not, so it is
    // the point that decides whether anything is drawn.
    ax.annotate("gone", {5, 5}, {0.5, 0.5}, Qt::white, 12);
    EXPECT_EQ(fig->to_image(), empty);
    ax.set_xlim(0, 10);
    ax.set_ylim(0, 10);
    const QImage shown = fig->to_image();
    ax.set_xlim(0, 1);
    ax.set_ylim(0, 1);
    EXPECT_NE(shown, fig->to_image());
}

}  // namespace
