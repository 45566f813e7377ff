// The "Solve it!" graph after the first view: pans and zooms sample the curve again over the
// visible range and mark the roots there; the pointer shows roots and the curve's values.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QToolBar>
#include <cmath>
#include <numbers>

#include "app/styles.h"
#include "figure/figure_canvas.h"
#include "figure/figure_window.h"
#include "figure/function_curve.h"
#include "workspace/solve_and_graph.h"

namespace {

constexpr double PI = std::numbers::pi;
// Has the size of the image drawn later, so that pixel positions computed from the axes match that
// image.
const QRectF TARGET(0, 0, 800, 600);

struct Graph {
    std::unique_ptr<figure::Figure> figure;
    figure::Axes2D& axes() const { return *figure->axes_2d().front(); }
    // Expects a single curve on the axes, so a new view has to replace the samples and not add
    // another curve beside the old one.
    const figure::FunctionCurve& curve() const {
        const auto curves = axes().artists_of<figure::FunctionCurve>();
        EXPECT_EQ(curves.size(), 1u);
        return *curves.front();
    }
    // Every marker on the axes, with its hover text.
    std::vector<std::pair<double, QString>> markers() const {
        // Flattens the marker artists into one list, in artist order and then point order. The
        // tests compare it with roots listed from left to right.
        std::vector<std::pair<double, QString>> out;
        for (const figure::Markers* m : axes().artists_of<figure::Markers>()) {
            EXPECT_EQ(m->color(), QColor("#8EB5FF"));
            EXPECT_EQ(m->zorder(), 3);
            for (std::size_t i = 0; i < m->x().size(); ++i) {
                EXPECT_EQ(m->y()[i], 0);
                // Hover texts may be fewer than the points; a marker without one is listed with an
                // empty text.
                out.push_back({m->x()[i], i < m->hover_texts().size() ? m->hover_texts()[i] : ""});
            }
        }
        return out;
    }
    // Both limits are set before follow_views, so the curve and the markers read afterwards belong
    // to the complete new view.
    void view(double x0, double x1, double y0, double y1) {
        axes().set_xlim(x0, x1);
        axes().set_ylim(y0, y1);
        figure->follow_views(TARGET);
    }
};

Graph graph_of(const char* typed) {
    workspace::GraphOutcome outcome = workspace::solve_and_graph(typed);
    // The message after << is evaluated only when the check fails, which is when the optional
    // holds an error, so the dereference is valid.
    EXPECT_FALSE(outcome.error.has_value()) << outcome.error->toStdString();
    EXPECT_NE(outcome.figure, nullptr);
    return Graph{std::move(outcome.figure)};
}

TEST(LiveGraph, ZoomIntoTwoToThreeSamplesDenselyThere) {
    Graph g = graph_of("x**2 - 5*x + 6");
    g.view(2, 3, -0.3, 0.1);
    const figure::FunctionCurve& curve = g.curve();
    const double box_width = g.axes().box().width();
    // Asks for at least one sample per four pixels of the axes box; a box 600 pixels wide would
    // need 150.
    ASSERT_GE(curve.x().size(), static_cast<std::size_t>(box_width / 4));
    EXPECT_EQ(curve.x().front(), 2);
    EXPECT_EQ(curve.x().back(), 3);
    for (std::size_t i = 0; i < curve.x().size(); ++i) {
        const double x = curve.x()[i];
        ASSERT_GE(x, 2);
        ASSERT_LE(x, 3);
        ASSERT_NEAR(curve.y()[i], x * x - 5 * x + 6, 1e-12);
        if (i > 0) {
            // The view is one unit wide, so four pixels are 4 / box_width in x, with a little room
            // for rounding. This bounds each gap, which the sample count alone would not.
            ASSERT_LE(x - curve.x()[i - 1], 4 / box_width + 1e-12);
        }
    }
    // Both roots lie exactly on the edges of the view, and roots on an edge count as visible.
    EXPECT_EQ(g.markers(), (std::vector<std::pair<double, QString>>{{2, "x = 2"}, {3, "x = 3"}}));

    // Drawn: the curve's colour along the parabola's bottom, well inside the box.
    const QImage image = g.figure->to_image(QSize(800, 600));
    // These points stay clear of the markers at 2 and 3. The curve is at -0.16, -0.25 and -0.16
    // there, inside the y range of -0.3 to 0.1.
    for (const double x : {2.2, 2.5, 2.8}) {
        const QPointF at = g.axes().to_pixels({x, x * x - 5 * x + 6});
        bool found = false;
        // Looks one row above and below as well, because rounding to whole pixels can miss a thin
        // line.
        for (int dy = -1; dy <= 1 && !found; ++dy) {
            const QColor c = image.pixelColor(int(at.x()), int(at.y()) + dy);
            // Adds up the differences of the three channels; a sum below 40 admits slight blending
            // at the line's edge.
            found =
                std::abs(c.red() - 0x6C) + std::abs(c.green() - 0x8C) + std::abs(c.blue() - 0xD5) <
                40;
        }
        EXPECT_TRUE(found) << "x = " << x;
    }
}

TEST(LiveGraph, PanToTwentyFortyMarksTheRootAtThirty) {
    Graph g = graph_of("x - 30");
    EXPECT_EQ(g.markers(), (std::vector<std::pair<double, QString>>{{30, "x = 30"}}));
    // The root at 30 is outside -5 to 15, so its marker must go; the next view has to bring it
    // back.
    g.view(-5, 15, -40, -10);
    EXPECT_TRUE(g.markers().empty());
    g.view(20, 40, -10, 10);
    EXPECT_EQ(g.markers(), (std::vector<std::pair<double, QString>>{{30, "x = 30"}}));
    EXPECT_GE(g.curve().x().front(), 20);
    EXPECT_LE(g.curve().x().back(), 40);
}

struct WideCase {
    const char* typed;
    double x0, x1;
    std::vector<double> roots;
};

class LiveGraphNumericRoots : public testing::TestWithParam<WideCase> {};

// Roots the solution list cannot hold all of are found in the visible range.
TEST_P(LiveGraphNumericRoots, EveryRootInViewIsMarked) {
    const WideCase& c = GetParam();
    Graph g = graph_of(c.typed);
    g.view(c.x0, c.x1, -3, 3);
    const auto marks = g.markers();
    // Stops the test on a wrong count, since the loop uses the same index for both lists.
    ASSERT_EQ(marks.size(), c.roots.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // The tolerance grows with the root: near 1002.2 it is about 0.001, while for roots
        // between -1 and 1 it stays at 1e-6.
        EXPECT_NEAR(marks[i].first, c.roots[i], 1e-6 * std::max(1.0, std::abs(c.roots[i])));
        EXPECT_FALSE(marks[i].second.isEmpty());
    }
}

// Includes both ends, so -19 to 19 gives 39 values. The outermost, about 59.69 from zero, still
// fits a view that ends at 60.
std::vector<double> multiples_of_pi(int from, int to) {
    std::vector<double> out;
    for (int k = from; k <= to; ++k)
        out.push_back(k * PI);
    return out;
}

// The second sine view starts far from zero: 319, 320 and 321 times pi fall between 1000 and 1010,
// while 318 and 322 times pi do not. In the last case, roots need |x| <= 10 because the cosine
// never exceeds 1 in size, so the view from -12 to 12 holds all seven.
INSTANTIATE_TEST_SUITE_P(Functions, LiveGraphNumericRoots,
                         testing::Values(WideCase{"sin(x)", -60, 60, multiples_of_pi(-19, 19)},
                                         WideCase{"sin(x)", 1000, 1010, multiples_of_pi(319, 321)},
                                         WideCase{"cos(x) - x/10",
                                                  -12,
                                                  12,
                                                  {-9.678884, -8.966016, -4.271095, -1.746329,
                                                   1.427552, 5.267116, 7.068891}}));

TEST(LiveGraph, SineMarkersShowExactTextsWhereTheListHasThem) {
    Graph g = graph_of("sin(x)");
    g.view(-7, 7, -1.5, 1.5);
    const auto marks = g.markers();
    // The view from -7 to 7 holds -2 pi, -pi, 0, pi and 2 pi, so index 2 is the root at zero.
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[2].second, "x = 0");
    EXPECT_EQ(marks[3].second, "x = pi \u2248 3.14159265358979");
    // Unlike pi, this root has no exact text, so its marker shows just the number.
    EXPECT_EQ(marks[4].second, "x \u2248 6.28318530717959");
}

TEST(LiveGraph, HomeShowsTheFirstDrawingAgain) {
    Graph g = graph_of("x**2 - 5*x + 6");
    const std::vector<double> x0 = g.curve().x(), y0 = g.curve().y();
    const auto marks0 = g.markers();
    g.view(2.5, 2.6, -1, 1);
    // Makes sure the zoom really changed the samples; otherwise the comparisons after autoscale
    // would prove nothing.
    ASSERT_NE(g.curve().x(), x0);
    g.axes().autoscale();
    g.figure->follow_views(TARGET);
    // Compares the doubles exactly: going home has to give the very same samples, not merely close
    // ones.
    EXPECT_EQ(g.curve().x(), x0);
    EXPECT_EQ(g.curve().y(), y0);
    EXPECT_EQ(g.markers(), marks0);
}

TEST(LiveGraph, PoleBreaksTheResampledCurve) {
    Graph g = graph_of("tan(x)");
    g.view(1, 2, -20, 20);
    // No drawn piece crosses pi/2.
    for (const QPolygonF& piece : g.curve().pieces())
        EXPECT_TRUE(piece.last().x() < PI / 2 || piece.first().x() > PI / 2)
            << piece.first().x() << " .. " << piece.last().x();
    // The tangent changes sign across its pole without being zero there, and its zeros at 0 and pi
    // are outside the view, so no marker may appear.
    EXPECT_TRUE(g.markers().empty());
}

// --- in the window ---

class LiveGraphWindow : public testing::Test {
  protected:
    // Resizes, handles pending events and paints before returning, so the axes have their final
    // place when a test turns data points into pixels.
    figure::FigureWindow* open(const char* typed) {
        workspace::GraphOutcome outcome = workspace::solve_and_graph(typed);
        window = figure::show(std::move(outcome.figure));
        window->resize(900, 700);
        QApplication::processEvents();
        window->canvas()->repaint();
        return window;
    }
    // Deletions posted with deleteLater wait for an event loop, and none runs here, so they are
    // carried out by hand before the next test. The guarded pointer is null if the window has
    // already gone.
    void TearDown() override {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    figure::Axes2D& axes() const { return *window->figure().axes_2d().front(); }
    const figure::FunctionCurve& curve() const {
        return *axes().artists_of<figure::FunctionCurve>().front();
    }
    void move_to(QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window->canvas(), &event);
    }

    QPointer<figure::FigureWindow> window;
};

TEST_F(LiveGraphWindow, WheelZoomResamplesOnTheNextPaint) {
    open("x**2 - 5*x + 6");
    ASSERT_EQ(curve().x().size(), 400u);
    // The wheel turns over the lowest point of the parabola, between its two roots.
    const QPointF at = axes().to_pixels({2.5, -0.25});
    for (int notch = 0; notch < 12; ++notch) {
        // An angle delta of 120 is one notch of a common mouse wheel.
        QWheelEvent in(at, window->canvas()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->canvas(), &in);
    }
    // The wheel events only change the limits; the curve is sampled again when the canvas paints,
    // so it must paint before the samples are read.
    window->canvas()->repaint();
    const figure::Interval x = axes().xlim();
    ASSERT_LT(x.span(), 4);
    EXPECT_EQ(curve().x().front(), x.lo);
    EXPECT_EQ(curve().x().back(), x.hi);
    EXPECT_GT(curve().x().size(), 150u);
    window->home_action()->trigger();
    window->canvas()->repaint();
    EXPECT_EQ(curve().x().size(), 400u);
}

TEST_F(LiveGraphWindow, PointerOnAMarkerShowsTheRoot) {
    open("x**2 - 2");
    // Two pixels right and one up from the root: the pointer need not hit the marker's centre
    // exactly.
    const QPointF at = axes().to_pixels({std::sqrt(2.0), 0}) + QPointF(2, -1);
    move_to(at);
    EXPECT_EQ(window->status_text(), "x = sqrt(2) \u2248 1.4142135623731");
    // A marker takes precedence over the curve that runs through it, so no tracking dot is shown.
    EXPECT_FALSE(window->canvas()->tracking_dot().has_value());
}

TEST_F(LiveGraphWindow, PointerNearTheCurveTracksItWithADot) {
    open("x**2 - 5*x + 6");
    const QPointF on_curve = axes().to_pixels({6, 12});
    // The curve passes through (6, 12), as 36 - 30 + 6 = 12, and the pointer is five pixels below
    // it. The readout must give a point of the curve and not the pointer's own position.
    move_to(on_curve + QPointF(0, 5));
    QString text = window->status_text();
    const QRegularExpression form("^x=(\\S+)  f\\(x\\)=(\\S+)$");
    const QRegularExpressionMatch match = form.match(text.replace(QChar(0x2212), '-'));
    ASSERT_TRUE(match.hasMatch()) << qPrintable(text);
    const double x = match.captured(1).toDouble(), y = match.captured(2).toDouble();
    EXPECT_NEAR(x, 6, 0.1);
    // The tolerance is relative because the readout is rounded to a limited number of digits; at
    // 12 it is about 1.2e-7.
    EXPECT_NEAR(y, x * x - 5 * x + 6, 1e-8 * std::abs(y));
    ASSERT_TRUE(window->canvas()->tracking_dot().has_value());
    const QPointF dot = *window->canvas()->tracking_dot();
    const QPointF expected = axes().to_pixels({x, y});
    EXPECT_NEAR(dot.x(), expected.x(), 1e-6);
    EXPECT_NEAR(dot.y(), expected.y(), 1e-6);

    // Far from the curve: the plain readout, and no dot.
    move_to(axes().to_pixels({-8, 5}));
    // At x = -8 the curve is at 110, far above the pointer at 5. Having tracked before, the canvas
    // must also drop the old dot.
    EXPECT_TRUE(window->status_text().startsWith("x=")) << qPrintable(window->status_text());
    EXPECT_TRUE(window->status_text().contains("  y="));
    EXPECT_FALSE(window->canvas()->tracking_dot().has_value());
}

TEST_F(LiveGraphWindow, ToolbarIconsFollowTheTheme) {
    open("x");
    for (QAction* action : {window->home_action(), window->pan_action(), window->zoom_action(),
                            window->save_action()}) {
        EXPECT_FALSE(action->icon().isNull()) << qPrintable(action->text());
        EXPECT_TRUE(action->toolTip().startsWith(action->text() + " ("))
            << qPrintable(action->toolTip());
        EXPECT_TRUE(
            action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)));
    }
    const auto ink = [&] {
        // The colour of the home icon's most opaque pixel.
        const QImage image = window->home_action()->icon().pixmap(32, 32).toImage();
        // Starts fully transparent, and the strict comparison keeps the first of equally opaque
        // pixels. Faint edge pixels are passed over because their colour is less exact.
        QColor best(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > best.alpha())
                    best = image.pixelColor(x, y);
        return best.name();
    };
    window->setStyleSheet(QString::fromUtf8(app::LIGHT_STYLE));
    // Lets events posted by the style change run before the icon colour is read.
    QApplication::processEvents();
    EXPECT_EQ(window->icon_color(), QColor("#333333"));
    EXPECT_EQ(ink(), "#333333");
    window->setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
    QApplication::processEvents();
    EXPECT_EQ(window->icon_color(), QColor("#DCDCDC"));
    EXPECT_EQ(ink(), "#dcdcdc");
}

}  // namespace
