#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "plots/circle_solver_window.h"
#include "workspace/equation_solver.h"

namespace {

// The tool window is made on the first press, then kept: closing and pressing again shows the
// same window with the entries the user left.
TEST(OpenCircleSolver, ReusesTheWindowAcrossCloseAndReopen) {
    EquationSolver solver(1920, 1080);
    EXPECT_EQ(solver.circle_solver_window, nullptr);
    solver.circle_solver_button->click();
    CircleSolverWindow* first = solver.circle_solver_window;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->parentWidget(), nullptr);

    first->h_input->setText("1");
    first->k_input->setText("-2");
    first->r_input->setText("0.5");
    first->close();
    EXPECT_FALSE(first->isVisible());

    solver.circle_solver_button->click();
    EXPECT_EQ(solver.circle_solver_window, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->h_input->text(), "1");
    EXPECT_EQ(first->k_input->text(), "-2");
    EXPECT_EQ(first->r_input->text(), "0.5");

    // Pressing while it is open keeps the one window too.
    solver.open_circle_solver();
    EXPECT_EQ(solver.circle_solver_window, first);
    delete first;
}

}  // namespace
