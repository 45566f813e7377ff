/*
 * Exercises the circle input window from typed text to result: good fields open a new figure
 * window, bad ones raise a warning box and open nothing. Success and failure are both measured by
 * counting the application's top-level figure windows before and after. Since the warning box is
 * modal and would block, a timer-driven helper records its contents and closes it from inside its
 * own event loop. The fixture deletes remaining figure windows after each test, so the counts do
 * not build up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "app/styles.h"
#include "figure/figure_window.h"
#include "plots/circle_solver_window.h"

namespace {

// Finds figure windows through the application because the input window hands out no pointer to
// those it opens. The result is a snapshot and does not follow later changes.
std::vector<figure::FigureWindow*> figure_windows() {
    std::vector<figure::FigureWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<figure::FigureWindow*>(widget))
            found.push_back(window);
    }
    return found;
}

// Iterates over the snapshot, so deleting a window cannot disturb the loop. Direct deletion takes
// effect at once, where a close would need a later pass of the event loop.
void close_figure_windows() {
    for (figure::FigureWindow* window : figure_windows())
        delete window;
}

// Searches by type alone, which works because the window has a single push button.
QPushButton* plot_button(CircleSolverWindow& window) {
    return window.findChild<QPushButton*>();
}

// What a modal message box showed while `action` ran; the box is closed as soon as it is up,
// so the test never blocks.
struct SeenBox {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

// The timer is set before the action starts, because the action does not return while the box is
// open. The box's nested event loop fires the timer, and poll then finds the box as the active
// modal widget. Closing it ends that loop and lets the action return. If the box is not up yet,
// poll tries again every 10 ms, up to 500 times, or about 5 seconds.
SeenBox run_and_close_modal(const std::function<void()>& action) {
    SeenBox seen;
    int tries = 0;
    std::function<void()> poll = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Everything is copied out before the close, as the box may be gone once the action
            // continues.
            seen.seen = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.parent = box->parentWidget();
            box->close();
        } else if (++tries < 500) {
            QTimer::singleShot(10, poll);
        }
    };
    QTimer::singleShot(0, poll);
    action();
    return seen;
}

// The input window is a member, so each test starts with fresh, empty fields. TearDown runs before
// the member is destroyed.
class CircleSolverWindowTest : public testing::Test {
  protected:
    void TearDown() override { close_figure_windows(); }
    CircleSolverWindow window;
};

TEST_F(CircleSolverWindowTest, IsAFixedTopLevelWindowWithTheFields) {
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.parentWidget(), nullptr);
    // Equal minimum and maximum sizes are what make the window fixed.
    EXPECT_EQ(window.minimumSize(), QSize(500, 350));
    EXPECT_EQ(window.maximumSize(), QSize(500, 350));
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(window.styleSheet(), QString::fromUtf8(app::COMMON_STYLE));

    EXPECT_EQ(window.h_input->placeholderText(), "Enter h (x-coordinate of center)");
    EXPECT_EQ(window.k_input->placeholderText(), "Enter k (y-coordinate of center)");
    EXPECT_EQ(window.r_input->placeholderText(), "Enter r (radius)");

    // Top to bottom: the label, h, k, r, the button.
    auto* layout = qobject_cast<QVBoxLayout*>(window.layout());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->count(), 5);
    auto* label = qobject_cast<QLabel*>(layout->itemAt(0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(),
              QString::fromUtf8("Enter circle parameters:\n(x - h)² + (y - k)² = r²"));
    EXPECT_EQ(layout->itemAt(1)->widget(), window.h_input);
    EXPECT_EQ(layout->itemAt(2)->widget(), window.k_input);
    EXPECT_EQ(layout->itemAt(3)->widget(), window.r_input);
    auto* button = qobject_cast<QPushButton*>(layout->itemAt(4)->widget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Plot Circle");
}

TEST_F(CircleSolverWindowTest, IsCentredOnTheScreen) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centre = window.frameGeometry().center();
    // One pixel of tolerance, since integer centres of even and odd sizes round differently.
    EXPECT_NEAR(centre.x(), available.center().x(), 1);
    EXPECT_NEAR(centre.y(), available.center().y(), 1);
}

TEST_F(CircleSolverWindowTest, PlotCircleOpensAFigureOfTheEnteredCircle) {
    // The blanks around the 1 are deliberate: surrounding whitespace must be accepted.
    window.h_input->setText(" 1 ");
    window.k_input->setText("2");
    window.r_input->setText("3");
    const std::size_t before = figure_windows().size();
    // Clicks the button instead of calling plot_circle, so the signal connection is tested too.
    plot_button(window)->click();
    const auto after = figure_windows();
    ASSERT_EQ(after.size(), before + 1);
    figure::FigureWindow* shown = after.back();
    EXPECT_TRUE(shown->isVisible());
    const figure::Axes2D& axes = *shown->figure().axes_2d().front();
    ASSERT_NE(axes.legend_artist(), nullptr);
    ASSERT_EQ(axes.legend_artist()->entries().size(), 1u);
    // The legend proves that the typed values arrived: 1, 2 and 3 were parsed as numbers, and the
    // radius appears squared as 9.0.
    EXPECT_EQ(axes.legend_artist()->entries().front().label,
              QString::fromUtf8("(x - 1.0)² + (y - 2.0)² = 9.0"));

    // Each press makes a further figure window.
    plot_button(window)->click();
    EXPECT_EQ(figure_windows().size(), before + 2);
}

struct BadFields {
    const char* h;
    const char* k;
    const char* r;
};

// The base fixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CircleSolverWarning : public CircleSolverWindowTest,
                            public testing::WithParamInterface<BadFields> {};

TEST_P(CircleSolverWarning, WarnsAndDrawsNothing) {
    window.h_input->setText(GetParam().h);
    window.k_input->setText(GetParam().k);
    window.r_input->setText(GetParam().r);
    const std::size_t before = figure_windows().size();
    const SeenBox box = run_and_close_modal([&] { window.plot_circle(); });
    // Stops here if no box came up, since the remaining fields would then hold just their
    // defaults.
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.text, "Invalid numeric values");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    // The input window must be the box's parent, which ties the warning to it.
    EXPECT_EQ(box.parent, &window);
    EXPECT_EQ(figure_windows().size(), before);
}

// Each row has exactly one bad field, so a pass shows that this field alone is enough to refuse.
// Covered are empty text, words, trailing characters, infinities and NaN, a decimal comma, and
// 1e999, which is beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(Fields, CircleSolverWarning,
                         testing::Values(BadFields{"", "2", "3"}, BadFields{"1", "", "3"},
                                         BadFields{"1", "2", ""}, BadFields{"a", "2", "3"},
                                         BadFields{"1", "two", "3"}, BadFields{"1", "2", "3x"},
                                         BadFields{"inf", "2", "3"}, BadFields{"1", "nan", "3"},
                                         BadFields{"1", "2", "-inf"}, BadFields{"1", "2", "1e999"},
                                         BadFields{"1,5", "2", "3"}));

}  // namespace
