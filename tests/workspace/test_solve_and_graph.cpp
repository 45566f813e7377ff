/*
 * Follows an expression from typed text to its solutions, sampled curve and marked roots.
 * solve_and_graph returns solutions, an error and a figure, each of which may be missing, and the
 * tests pin which of them appear together: solutions with a figure on success, solutions with an
 * error when only the sampling fails, an error alone for text that does not parse, and nothing for
 * blank text. One test then compares the drawn pixels with the positions the axes compute. The
 * last group drives the main window and reads its log and the open figure windows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>

#include "figure/figure_window.h"
#include "workspace/equation_solver.h"
#include "workspace/solve_and_graph.h"

namespace {

// The reference points into the figure, so the outcome that owns the figure has to stay alive
// while it is used. The count is an EXPECT because gtest's ASSERT macros only compile in functions
// that return void.
const figure::Line2D& only_curve(const figure::Figure& fig) {
    const auto lines = fig.axes_2d().front()->artists_of<figure::Line2D>();
    EXPECT_EQ(lines.size(), 1u);
    return *lines.front();
}

// Collects root positions over every Markers artist, so callers need not know whether the roots
// share one artist or have one each. The order is that of the artists and their points, and
// callers compare it index by index. Colour, z-order and height are checked on the way, so each
// caller checks them too.
std::vector<double> marker_x(const figure::Figure& fig) {
    std::vector<double> xs;
    for (const figure::Markers* markers : fig.axes_2d().front()->artists_of<figure::Markers>()) {
        EXPECT_EQ(markers->color(), QColor("#8EB5FF"));
        EXPECT_EQ(markers->zorder(), 3);
        for (std::size_t i = 0; i < markers->x().size(); ++i) {
            EXPECT_EQ(markers->y()[i], 0.0);
            xs.push_back(markers->x()[i]);
        }
    }
    return xs;
}

// Exercises the full result for one input: x**2 - 5*x + 6 is (x - 2)*(x - 3), so the roots are the
// integers 2 and 3 and can be compared exactly.
TEST(SolveAndGraph, QuadraticGivesSolutionsCurveAndMarkedRoots) {
    const workspace::GraphOutcome outcome = workspace::solve_and_graph("x**2 - 5*x + 6");
    ASSERT_FALSE(outcome.error.has_value()) << outcome.error->toStdString();
    ASSERT_TRUE(outcome.solutions.has_value());
    EXPECT_EQ(*outcome.solutions, "[2, 3]");
    ASSERT_NE(outcome.figure, nullptr);
    const figure::Figure& fig = *outcome.figure;
    EXPECT_EQ(fig.width_inches(), 8);
    EXPECT_EQ(fig.height_inches(), 6);
    ASSERT_EQ(fig.axes().size(), 1u);
    const figure::Axes2D& axes = *fig.axes_2d().front();

    const figure::Line2D& curve = only_curve(fig);
    EXPECT_EQ(curve.color(), QColor("#6C8CD5"));
    EXPECT_EQ(curve.label(), "y = x**2 - 5*x + 6");
    // Both ends of [-10, 10] are samples, so 400 points make 399 steps of 20/399, about 0.0501.
    // Sample 0 is -10 and sample 399 is 10. The sizes are asserted first because the loop indexes
    // x and y together.
    ASSERT_EQ(curve.x().size(), 400u);
    ASSERT_EQ(curve.y().size(), 400u);
    EXPECT_EQ(curve.x().front(), -10);
    EXPECT_EQ(curve.x().back(), 10);
    for (std::size_t i = 0; i < curve.x().size(); ++i) {
        const double x = curve.x()[i];
        ASSERT_NEAR(x, -10 + 20.0 * static_cast<double>(i) / 399.0, 1e-12);
        ASSERT_NEAR(curve.y()[i], x * x - 5 * x + 6, 1e-9);
    }

    EXPECT_EQ(marker_x(fig), (std::vector<double>{2, 3}));
    for (const figure::Markers* markers : axes.artists_of<figure::Markers>())
        EXPECT_GT(markers->zorder(), curve.zorder());

    EXPECT_EQ(axes.title(), "Orvane : Graph of x**2 - 5*x + 6");
    EXPECT_EQ(axes.title_color(), QColor("#8EB5FF"));
    ASSERT_NE(axes.legend_artist(), nullptr);
    const auto entries = axes.legend_artist()->entries();
    // A single entry means that the root markers add none of their own to the legend.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().label, "y = x**2 - 5*x + 6");
    // The dark 2-D style, frame and finish.
    EXPECT_EQ(fig.facecolor(), QColor("#252526"));
    EXPECT_EQ(axes.facecolor(), QColor("#2D2D30"));
    EXPECT_EQ(axes.artists_of<figure::ReferenceLine>().size(), 2u);
    EXPECT_TRUE(axes.grid_on());
    EXPECT_EQ(axes.grid_color(), QColor("#3F3F46"));
    EXPECT_EQ(axes.tick_color(), QColor("#DCDCDC"));
}

// One row of input with what the graph must show for it. The roots are listed in ascending order
// because they are matched by index with the markers, and the list is empty when no root is real.
struct TypedText {
    const char* typed;
    const char* shown;  // the text in the legend and title
    std::vector<double> roots;
};

class SolveAndGraphTexts : public testing::TestWithParam<TypedText> {};

// Legend and title show the text as typed (without surrounding blanks), not the printed form;
// markers sit at the real roots only.
TEST_P(SolveAndGraphTexts, LabelsShowTheTrimmedTextAndMarkRealRoots) {
    const TypedText& row = GetParam();
    const workspace::GraphOutcome outcome = workspace::solve_and_graph(row.typed);
    ASSERT_FALSE(outcome.error.has_value()) << outcome.error->toStdString();
    ASSERT_TRUE(outcome.solutions.has_value());
    ASSERT_NE(outcome.figure, nullptr);
    const figure::Axes2D& axes = *outcome.figure->axes_2d().front();
    EXPECT_EQ(only_curve(*outcome.figure).label(), QStringLiteral("y = ") + row.shown);
    EXPECT_EQ(axes.title(), QStringLiteral("Orvane : Graph of ") + row.shown);
    const std::vector<double> xs = marker_x(*outcome.figure);
    // A wrong number of markers has to end the test here, since the loop below indexes both lists
    // by the same i.
    ASSERT_EQ(xs.size(), row.roots.size());
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i], row.roots[i], 1e-12);
}

// The first row has blanks and a tab to trim. The row x^2-4 keeps its caret and its missing
// spaces, which a label built from the printed expression would lose. The roots of x**2 - 2 are
// irrational, hence the tolerance in the comparison.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SolveAndGraphTexts,
    testing::Values(TypedText{"  x**3 - x \t", "x**3 - x", {-1, 0, 1}},
                    TypedText{"x**2 + 1", "x**2 + 1", {}}, TypedText{"x^2-4", "x^2-4", {-2, 2}},
                    TypedText{"2*x", "2*x", {0}},
                    TypedText{"x**2 - 2", "x**2 - 2", {-std::sqrt(2.0), std::sqrt(2.0)}}));

TEST(SolveAndGraph, ComplexSolutionsAreListedButNotMarked) {
    const workspace::GraphOutcome outcome = workspace::solve_and_graph("x**2 + 1");
    ASSERT_TRUE(outcome.solutions.has_value());
    EXPECT_NE(*outcome.solutions, "[]");
    EXPECT_TRUE(outcome.solutions->contains("I"));
    ASSERT_NE(outcome.figure, nullptr);
    EXPECT_TRUE(outcome.figure->axes_2d().front()->artists_of<figure::Markers>().empty());
}

// An expression without x must still fill all 400 samples, not give one lone value.
TEST(SolveAndGraph, ConstantDrawsAHorizontalLine) {
    const workspace::GraphOutcome outcome = workspace::solve_and_graph("5");
    ASSERT_FALSE(outcome.error.has_value()) << outcome.error->toStdString();
    ASSERT_NE(outcome.figure, nullptr);
    const figure::Line2D& curve = only_curve(*outcome.figure);
    ASSERT_EQ(curve.x().size(), 400u);
    ASSERT_EQ(curve.y().size(), 400u);
    for (double y : curve.y())
        ASSERT_EQ(y, 5);
}

TEST(SolveAndGraph, UndefinedSamplesLeaveGaps) {
    // Undefined for |x| < 2: two pieces, left and right of the gap.
    const workspace::GraphOutcome outcome = workspace::solve_and_graph("sqrt(x**2 - 4)");
    ASSERT_FALSE(outcome.error.has_value()) << outcome.error->toStdString();
    ASSERT_NE(outcome.figure, nullptr);
    const figure::Line2D& curve = only_curve(*outcome.figure);
    ASSERT_EQ(curve.y().size(), 400u);
    // Checks both directions: NaN inside the gap and a number outside it. No sample falls on -2 or
    // 2 itself; the nearest are about 1.98 and 2.03 in magnitude, so rounding at the boundary
    // cannot sway the result.
    for (std::size_t i = 0; i < curve.x().size(); ++i)
        EXPECT_EQ(std::isnan(curve.y()[i]), std::abs(curve.x()[i]) < 2) << curve.x()[i];
    const auto pieces = curve.pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_LE(pieces[0].last().x(), -2);
    EXPECT_GE(pieces[1].first().x(), 2);
}

TEST(SolveAndGraph, PoleSplitsTheCurveWithoutJoiningBranches) {
    // 1/x changes sign across 0 with growing magnitude: one piece on each side, none crossing.
    const workspace::GraphOutcome outcome = workspace::solve_and_graph("1/x");
    ASSERT_FALSE(outcome.error.has_value()) << outcome.error->toStdString();
    ASSERT_NE(outcome.figure, nullptr);
    // Zero would be sample 199.5, so no sample hits the pole. The neighbours are x = -10/399 and
    // 10/399 with 1/x = -39.9 and 39.9, both finite, so an undefined sample cannot be what
    // separates the branches.
    const auto pieces = only_curve(*outcome.figure).pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_LT(pieces[0].last().x(), 0);
    EXPECT_GT(pieces[1].first().x(), 0);
}

// Solving for x works with a left as a symbol, but sampling needs a number for it. The solutions
// found before the failure are kept beside the error, and there is no figure.
TEST(SolveAndGraph, SecondSymbolKeepsSolutionsThenFails) {
    const workspace::GraphOutcome outcome = workspace::solve_and_graph("a*x - 1");
    ASSERT_TRUE(outcome.solutions.has_value());
    EXPECT_EQ(*outcome.solutions, "[1/a]");
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(*outcome.error, "cannot evaluate numerically: the expression contains the symbol a");
    EXPECT_EQ(outcome.figure, nullptr);
}

class SolveAndGraphUnparsable : public testing::TestWithParam<const char*> {};

// Failing to parse comes before solving, so unlike the case with a second symbol no solutions are
// set.
TEST_P(SolveAndGraphUnparsable, GivesOnlyAnError) {
    const workspace::GraphOutcome outcome = workspace::solve_and_graph(GetParam());
    EXPECT_FALSE(outcome.solutions.has_value());
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_FALSE(outcome.error->isEmpty());
    EXPECT_EQ(outcome.figure, nullptr);
}

// The inputs are a sum without its right side, an equation where an expression is expected, an
// open parenthesis, a foreign character and a product written without its asterisk.
INSTANTIATE_TEST_SUITE_P(Inputs, SolveAndGraphUnparsable,
                         testing::Values("2+", "x**2 = 4", "(x", "x $ 2", "2x"));

// Blank text is not an error: with all three parts unset, a caller can tell it from text that
// failed to parse.
TEST(SolveAndGraph, EmptyTextDoesNothing) {
    for (const char* typed : {"", "   ", "\t\n"}) {
        const workspace::GraphOutcome outcome = workspace::solve_and_graph(typed);
        EXPECT_FALSE(outcome.solutions.has_value()) << typed;
        EXPECT_FALSE(outcome.error.has_value()) << typed;
        EXPECT_EQ(outcome.figure, nullptr) << typed;
    }
}

// The rendered graph shows the curve's colour along the curve and the markers' colour at the
// roots, drawn above the curve and the zero line.
TEST(SolveAndGraph, RenderedGraphShowsCurveAndMarkersWhereTheModelPutsThem) {
    const workspace::GraphOutcome outcome = workspace::solve_and_graph("x**2 - 5*x + 6");
    ASSERT_NE(outcome.figure, nullptr);
    const QImage image = outcome.figure->to_image(QSize(800, 600));
    const figure::Axes2D& axes = *outcome.figure->axes_2d().front();
    ASSERT_NE(axes.legend_artist(), nullptr);
    // The box is widened by 3 pixels on each side, so that the one-pixel search around a curve
    // point cannot reach into the legend.
    const QRectF legend = axes.legend_artist()->box().adjusted(-3, -3, 3, 3);

    // Searches the square of 2*radius + 1 pixels a side around a point for a colour whose red,
    // green and blue differences add up to at most the tolerance. Radius 0 tests the one pixel the
    // point falls in. The curve and marker colours differ by 34 + 41 + 42 = 117, far beyond the
    // tolerances used here, so one cannot pass for the other.
    const auto near_colour = [&](QPointF at, QColor want, int radius, int tolerance) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const QColor c =
                    image.pixelColor(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
                if (std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                        std::abs(c.blue() - want.blue()) <=
                    tolerance)
                    return true;
            }
        }
        return false;
    };

    const QColor curve_colour("#6C8CD5");
    const figure::Line2D& curve = only_curve(*outcome.figure);
    int checked = 0;
    // Takes samples 5, 20, 35 and so on up to 395, which is 27 points. Five of them, between about
    // x = 0.7 and x = 4.3, have |y| below 3 and are skipped.
    for (std::size_t i = 5; i < curve.x().size(); i += 15) {
        const QPointF at = axes.to_pixels(QPointF(curve.x()[i], curve.y()[i]));
        // Skip the places where the legend, the roots' markers or the zero line cover the curve.
        if (legend.contains(at) || std::abs(curve.y()[i]) < 3)
            continue;
        ++checked;
        EXPECT_TRUE(near_colour(at, curve_colour, 1, 12)) << "x = " << curve.x()[i];
    }
    // Keeps the loop from passing by skipping nearly everything. Of the 22 points left near
    // neither the roots nor the zero line, at most six may fall under the legend.
    EXPECT_GT(checked, 15);

    const QColor marker_colour("#8EB5FF");
    // The curve and the zero line both pass through each root, so finding the marker colour in
    // that very pixel shows that the marker is drawn over them.
    for (double root : {2.0, 3.0}) {
        const QPointF at = axes.to_pixels(QPointF(root, 0));
        EXPECT_TRUE(near_colour(at, marker_colour, 0, 6)) << "root " << root;
    }
    // Away from the roots, the point on the x axis is no marker.
    EXPECT_FALSE(near_colour(axes.to_pixels(QPointF(-6, 0)), marker_colour, 0, 6));
}

// --- the "Solve it!" handler on the main window ---

std::vector<figure::FigureWindow*> figure_windows() {
    std::vector<figure::FigureWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The application's top-level widgets include other windows, such as the solver itself;
        // the cast gives null for those.
        if (auto* window = qobject_cast<figure::FigureWindow*>(widget))
            found.push_back(window);
    }
    return found;
}

// Gives each test a fresh main window, so its log starts empty.
class SolveAndPlotHandler : public testing::Test {
  protected:
    // Figure windows outlive the press that opened them, so they are deleted here to keep them out
    // of the next test. The loop runs over a separate list of pointers, which deleting a window
    // does not alter.
    void TearDown() override {
        for (figure::FigureWindow* window : figure_windows())
            delete window;
    }
    QStringList log_lines() const {
        const QString text = solver.result_display->toPlainText();
        // Splitting an empty string gives a list with one empty entry, which would look like a
        // logged line.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    EquationSolver solver{1920, 1080};
};

TEST_F(SolveAndPlotHandler, ListsSolutionsAndShowsOneFigurePerPress) {
    solver.equation_input->setText("x**2 - 5*x + 6");
    // Windows are counted relative to this number, so the test does not rely on none being open.
    const std::size_t before = figure_windows().size();
    solver.solve_button->click();
    EXPECT_EQ(log_lines(), QStringList{"Solutions: [2, 3]"});
    auto windows = figure_windows();
    ASSERT_EQ(windows.size(), before + 1);
    EXPECT_TRUE(windows.back()->isVisible());
    EXPECT_EQ(windows.back()->figure().axes_2d().front()->title(),
              "Orvane : Graph of x**2 - 5*x + 6");

    // A second press appends to the log and opens another window; it neither clears the earlier
    // entry nor reuses the earlier figure.
    solver.solve_button->click();
    EXPECT_EQ(log_lines(), (QStringList{"Solutions: [2, 3]", "Solutions: [2, 3]"}));
    EXPECT_EQ(figure_windows().size(), before + 2);
}

// The handler logs the solutions before the error, in the order the work was done, and opens no
// window without a figure.
TEST_F(SolveAndPlotHandler, FailureAfterSolvingLeavesBothEntriesAndNoFigure) {
    solver.equation_input->setText("a*x - 1");
    const std::size_t before = figure_windows().size();
    solver.solve_and_plot();
    EXPECT_EQ(log_lines(),
              (QStringList{"Solutions: [1/a]",
                           "Error: cannot evaluate numerically: the expression contains the "
                           "symbol a"}));
    EXPECT_EQ(figure_windows().size(), before);
}

TEST_F(SolveAndPlotHandler, UnparsableInputGivesOneErrorEntry) {
    solver.equation_input->setText("2+");
    solver.solve_and_plot();
    const QStringList lines = log_lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith("Error: ")) << lines.front().toStdString();
    // The entry has to carry a message after the prefix, not the prefix alone.
    EXPECT_GT(lines.front().size(), QString("Error: ").size());
}

// Blank input leaves no trace: neither a log entry nor a window.
TEST_F(SolveAndPlotHandler, EmptyInputDoesNothing) {
    solver.equation_input->setText("   ");
    const std::size_t before = figure_windows().size();
    solver.solve_and_plot();
    EXPECT_TRUE(log_lines().isEmpty());
    EXPECT_EQ(figure_windows().size(), before);
}

}  // namespace
