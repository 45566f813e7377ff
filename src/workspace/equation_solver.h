#pragma once
// The main window: input line, keypad, operation buttons and the result log.
#include <QWidget>

#include "workspace/input_history.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class CircleSolverWindow;
class ThreeDPlotWindow;
class SettingsWindow;

namespace workspace {
class Keypad;
}

class EquationSolver : public QWidget {
    Q_OBJECT

  public:
    // screen_width and screen_height: the available size of the primary screen.
    EquationSolver(int screen_width, int screen_height);

    void init_ui();
    void center_window();

  protected:
    // Up and Down on the input line browse the inputs of the run.
    bool eventFilter(QObject* watched, QEvent* event) override;

  public slots:
    // Handlers of the buttons; each runs to its end and reports through the result log.
    void solve_and_plot();         // "Solve it!"
    void step_by_step_solution();  // "Step-by-Step"
    void open_circle_solver();     // "Circle Solver"
    void open_3d_plot();           // "3D Plot"
    void open_settings_window();   // "Settings" key
    void show_about();             // "About"
    void show_help();              // "Help"
    void on_calc_button_click();   // every other keypad key
    void evaluate_expression();    // "=" and "Eval"
    void clear_result();           // "Clear"

  public:
    // Widgets and state, public so that tests can drive the window as a user does.
    int screen_width;
    int screen_height;

    // Tool windows: created on first request, then kept and shown again.
    CircleSolverWindow* circle_solver_window = nullptr;
    ThreeDPlotWindow* three_d_plot_window = nullptr;
    SettingsWindow* settings_window = nullptr;

    QLabel* label = nullptr;
    QLineEdit* equation_input = nullptr;
    QPushButton* solve_button = nullptr;
    QPushButton* step_button = nullptr;
    QPushButton* circle_solver_button = nullptr;
    QPushButton* three_d_plot_button = nullptr;
    QPushButton* about_button = nullptr;
    QPushButton* help_button = nullptr;
    QTextEdit* result_display = nullptr;
    QPushButton* clear_result_button = nullptr;
    workspace::Keypad* keypad = nullptr;
    // Every input an operation ran on, newest first.
    workspace::InputHistory input_history;
};
