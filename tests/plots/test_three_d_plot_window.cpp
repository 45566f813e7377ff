/*
 * Drives the window that asks for a function, a domain and a resolution and opens plots from them.
 * Tests fill the input fields, then click a button or call the plot method directly, and look at
 * the result from outside: either a new top-level figure window or a modal warning box. Each test
 * has its own input window, but figure windows are found through the application as a whole, so
 * the fixture deletes them after each test. Without that, the window counts of one test would
 * depend on those before it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "app/styles.h"
#include "figure/axes3d.h"
#include "figure/figure_window.h"
#include "figure/filled_contour.h"
#include "figure/surface3d.h"
#include "modal_probe.h"
#include "plots/three_d_plot_window.h"

namespace {

using modal::run_and_close_modal;
using modal::SeenBox;

// Collects the open figure windows, oldest first, so back() is the one made last. The cast skips
// other top-level widgets, such as the input window itself.
std::vector<figure::FigureWindow*> figure_windows() {
    std::vector<figure::FigureWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<figure::FigureWindow*>(widget))
            found.push_back(window);
    // Top-level widgets come in no particular order; the window made last has the top number.
    std::sort(found.begin(), found.end(),
              [](auto* a, auto* b) { return a->number() < b->number(); });
    return found;
}

class ThreeDPlot : public testing::Test {
  protected:
    void TearDown() override {
        // The loop runs over a list of its own, so deleting a window does not disturb it. Plain
        // delete removes each at once, without waiting for the event loop.
        for (figure::FigureWindow* w : figure_windows())
            delete w;
    }
    // Finds a button by its exact caption. A changed caption gives null, and the tests click the
    // result without checking it.
    QPushButton* button(const char* text) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    ThreeDPlotWindow window;
};

// Gives the label's text, or an empty string when the cell is empty or holds something else, so a
// wrong layout shows up as a failed comparison and not as a crash.
QString label_at(QGridLayout* grid, int row, int column) {
    QLayoutItem* item = grid->itemAtPosition(row, column);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

TEST_F(ThreeDPlot, FieldsGridAndButtonsAreAsLaidOut) {
    EXPECT_TRUE(window.isWindow());
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), QSize(600, 400));
    EXPECT_EQ(window.maximumSize(), QSize(600, 400));
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(window.styleSheet(), QString::fromUtf8(app::COMMON_STYLE));
    EXPECT_TRUE(window.function_input->text().isEmpty());
    EXPECT_EQ(window.function_input->placeholderText(),
              "Enter z = f(x, y) (e.g., sin(x)*cos(y), sqrt(x**2 + y**2))");
    EXPECT_EQ(window.domain_start->text(), "-5");
    EXPECT_EQ(window.domain_end->text(), "5");
    EXPECT_EQ(window.resolution->text(), "100");

    auto* column = qobject_cast<QVBoxLayout*>(window.layout());
    ASSERT_NE(column, nullptr);
    // The column holds two nested layouts: the grid of fields, then the row of buttons.
    ASSERT_EQ(column->count(), 2);
    auto* grid = qobject_cast<QGridLayout*>(column->itemAt(0)->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(label_at(grid, 0, 0), "Function z =");
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), window.function_input);
    int row, col, rows, cols;
    // The position call fills all four numbers. The function field must span columns 1 to 3, which
    // the row below uses for the start, the word "to" and the end.
    grid->getItemPosition(grid->indexOf(window.function_input), &row, &col, &rows, &cols);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(label_at(grid, 1, 0), "Domain:");
    EXPECT_EQ(grid->itemAtPosition(1, 1)->widget(), window.domain_start);
    EXPECT_EQ(label_at(grid, 1, 2), "to");
    EXPECT_EQ(grid->itemAtPosition(1, 3)->widget(), window.domain_end);
    EXPECT_EQ(label_at(grid, 2, 0), "Resolution:");
    EXPECT_EQ(grid->itemAtPosition(2, 1)->widget(), window.resolution);

    auto* buttons = qobject_cast<QHBoxLayout*>(column->itemAt(1)->layout());
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->count(), 2);
    EXPECT_EQ(qobject_cast<QPushButton*>(buttons->itemAt(0)->widget())->text(), "Plot 3D Graph");
    EXPECT_EQ(qobject_cast<QPushButton*>(buttons->itemAt(1)->widget())->text(), "Contour Plot");
}

TEST_F(ThreeDPlot, EachButtonOpensItsFigure) {
    window.function_input->setText("sin(x)*cos(y)");
    button("Plot 3D Graph")->click();
    auto shown = figure_windows();
    ASSERT_EQ(shown.size(), 1u);
    // The reference points into the window, which stays open while the second plot is made.
    const figure::Figure& surface = shown.back()->figure();
    EXPECT_EQ(surface.pixel_size(), QSize(1000, 800));
    auto* axes3d = dynamic_cast<const figure::Axes3D*>(surface.axes().front().get());
    ASSERT_NE(axes3d, nullptr);
    EXPECT_EQ(axes3d->artists_of<figure::Surface3D>().size(), 1u);
    EXPECT_EQ(axes3d->title(), "$z = \\sin{\\left(x \\right)} \\cos{\\left(y \\right)}$");

    button("Contour Plot")->click();
    // The list is a snapshot, so it has to be taken again after each click.
    shown = figure_windows();
    ASSERT_EQ(shown.size(), 2u);
    const figure::Figure& contour = shown.back()->figure();
    EXPECT_EQ(contour.pixel_size(), QSize(800, 600));
    // This figure has flat axes, unlike the first one, and exactly one filled contour on them.
    ASSERT_EQ(contour.axes_2d().size(), 1u);
    EXPECT_EQ(contour.axes_2d().front()->artists_of<figure::FilledContour>().size(), 1u);

    // A further press, a further window.
    button("Plot 3D Graph")->click();
    // Earlier windows are neither reused nor closed: two surfaces and one contour plot are now
    // open.
    EXPECT_EQ(figure_windows().size(), 3u);
}

TEST_F(ThreeDPlot, FailuresWarnOnceAndDrawNothing) {
    struct Case {
        const char* function;
        const char* resolution;
    };
    // One case for each kind of fault: a symbol other than x and y, a resolution that is not a
    // whole number, and an unknown function.
    for (const Case c : {Case{"a*x + y", "100"}, Case{"sin(x)", "100.0"}, Case{"foo(x)", "100"}}) {
        SCOPED_TRACE(c.function);
        window.function_input->setText(c.function);
        window.resolution->setText(c.resolution);
        // The warning is modal, so a direct call would wait for a user. The helper runs the call,
        // notes what the box showed and closes it.
        const SeenBox box = run_and_close_modal([&] { window.plot_3d_graph(); });
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.parent, &window);
        EXPECT_TRUE(box.text.startsWith("Invalid function: ")) << box.text.toStdString();
        // Something must follow the prefix, so a warning without a reason fails here.
        EXPECT_GT(box.text.size(), QString("Invalid function: ").size());
        const SeenBox contour_box = run_and_close_modal([&] { window.plot_contour(); });
        ASSERT_TRUE(contour_box.seen);
        // Both plots must report the same input in the same words.
        EXPECT_EQ(contour_box.text, box.text);
        EXPECT_TRUE(figure_windows().empty());
    }
}

TEST_F(ThreeDPlot, NumberFieldsBeyondTheirRangeNameTheField) {
    struct Case {
        const char* start;
        const char* end;
        const char* resolution;
        const char* text;
    };
    // These cases pin the full text, where the sampling tests mostly check a part of it. In the
    // width case both ends are valid doubles, but the 3e308 between them is more than a double can
    // hold. In the last case 1e-400 reads as 0 and so equals the other end.
    for (const Case c : {
             Case{"-5", "5", "1000000000",
                  "Invalid function: the resolution must be from 2 to 1000, not 1000000000"},
             Case{"nan", "5", "100", "Invalid function: the domain start 'nan' is not a number"},
             Case{"-5", "-inf", "100", "Invalid function: the domain end '-inf' is not a number"},
             Case{"1e400", "5", "100",
                  "Invalid function: the domain start '1e400' is too large: enter a number "
                  "between -1e308 and 1e308"},
             Case{"-1.5e308", "1.5e308", "100",
                  "Invalid function: the domain from -1.5e308 to 1.5e308 is too wide: its length "
                  "must be below 1.7e308"},
             Case{"1e-400", "0", "100",
                  "Invalid function: the domain start and end are equal; enter two different "
                  "numbers"},
         }) {
        SCOPED_TRACE(c.text);
        // The function is valid in each case, so the warning can only come from the number fields.
        window.function_input->setText("sin(x)*cos(y)");
        window.domain_start->setText(c.start);
        window.domain_end->setText(c.end);
        window.resolution->setText(c.resolution);
        const SeenBox box = run_and_close_modal([&] { window.plot_3d_graph(); });
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, c.text);
        // A refused input must leave no empty figure window behind.
        EXPECT_TRUE(figure_windows().empty());
    }
}

}  // namespace
