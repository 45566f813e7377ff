/*
 * Presses the 3D plot button, edits and closes the window it opens, then presses again and expects
 * the same object with its field texts intact. The pointer held by the main window links the two
 * presses: null before the first, unchanged after the second.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "plots/three_d_plot_window.h"
#include "workspace/equation_solver.h"

namespace {

// Made on the first press of "3D Plot", then kept with its field texts across close and reopen.
TEST(OpenThreeDPlot, ReusesTheWindowAcrossCloseAndReopen) {
    EquationSolver solver(1920, 1080);
    EXPECT_EQ(solver.three_d_plot_window, nullptr);
    solver.three_d_plot_button->click();
    ThreeDPlotWindow* first = solver.three_d_plot_window;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), nullptr);

    first->function_input->setText("x*y");
    first->domain_start->setText("-2");
    first->resolution->setText("30");
    first->close();
    solver.three_d_plot_button->click();
    EXPECT_EQ(solver.three_d_plot_window, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->function_input->text(), "x*y");
    EXPECT_EQ(first->domain_start->text(), "-2");
    // Not edited above, so this is the field's initial text.
    EXPECT_EQ(first->domain_end->text(), "5");
    EXPECT_EQ(first->resolution->text(), "30");
    // Having no parent widget, the window is not freed through Qt's parent-child ownership.
    delete first;
}

}  // namespace
