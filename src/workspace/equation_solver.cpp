/*
 * Builds the main calculator window and runs its input line, result log and helper windows.
 * init_ui creates the widgets and connects the buttons to their slots. Keypad clicks, Settings
 * aside, either extend the text in the input line or send it to evaluate_expression, which records
 * it in the history, then parses, evaluates and logs the outcome. The event filter brings recorded
 * inputs back into the same line with the Up and Down keys.
 */
#include "workspace/equation_solver.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

#include "app/identity.h"
#include "app/styles.h"
#include "app/window.h"
#include "cas/error.h"
#include "cas/evaluate.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "settings/settings_window.h"
#include "workspace/about_help.h"
#include "workspace/keypad.h"
#include "workspace/result_log.h"

EquationSolver::EquationSolver(int screen_width, int screen_height)
    : screen_width(screen_width), screen_height(screen_height) {
    // The window size is computed from the two screen members, so they are set before this call.
    init_ui();
}

void EquationSolver::init_ui() {
    setWindowTitle(QString::fromUtf8(app::APP_NAME));
    // Products in double precision, truncated: 1400 × 0.7 is just below 980 and gives 979.
    resize(static_cast<int>(screen_width * 0.6), static_cast<int>(screen_height * 0.7));
    // After the resize, so that the position fits the final size.
    center_window();
    setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
    const QIcon icon = app::get_app_icon();
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }

    auto* main_layout = new QHBoxLayout(this);
    auto* left_column = new QVBoxLayout;
    auto* right_column = new QVBoxLayout;

    label = new QLabel(QStringLiteral("Enter an equation:"));
    equation_input = new QLineEdit;
    // Lets this window see the line's key presses first; without it the history keys would do
    // nothing.
    equation_input->installEventFilter(this);
    solve_button = new QPushButton(QStringLiteral("Solve it!"));
    step_button = new QPushButton(QStringLiteral("Step-by-Step"));
    circle_solver_button = new QPushButton(QStringLiteral("Circle Solver"));
    three_d_plot_button = new QPushButton(QStringLiteral("3D Plot"));
    connect(solve_button, &QPushButton::clicked, this, &EquationSolver::solve_and_plot);
    connect(step_button, &QPushButton::clicked, this, &EquationSolver::step_by_step_solution);
    connect(circle_solver_button, &QPushButton::clicked, this, &EquationSolver::open_circle_solver);
    connect(three_d_plot_button, &QPushButton::clicked, this, &EquationSolver::open_3d_plot);

    left_column->addWidget(label);
    left_column->addWidget(equation_input);
    left_column->addWidget(solve_button);
    left_column->addWidget(step_button);
    left_column->addWidget(circle_solver_button);
    left_column->addWidget(three_d_plot_button);

    keypad = new workspace::Keypad;
    // Captions choose the handler: Settings has its own slot, and the other keys share one that
    // reads the caption of the key clicked. A renamed Settings key would have its caption typed
    // into the input.
    for (QPushButton* key : keypad->keys()) {
        if (key->text() == QLatin1String("Settings")) {
            connect(key, &QPushButton::clicked, this, &EquationSolver::open_settings_window);
        } else {
            connect(key, &QPushButton::clicked, this, &EquationSolver::on_calc_button_click);
        }
    }
    left_column->addLayout(keypad);

    auto* info_row = new QHBoxLayout;
    about_button = new QPushButton(QStringLiteral("About"));
    help_button = new QPushButton(QStringLiteral("Help"));
    connect(about_button, &QPushButton::clicked, this, &EquationSolver::show_about);
    connect(help_button, &QPushButton::clicked, this, &EquationSolver::show_help);
    info_row->addWidget(about_button);
    info_row->addWidget(help_button);
    left_column->addLayout(info_row);

    result_display = new QTextEdit;
    result_display->setReadOnly(true);
    result_display->setMinimumWidth(280);
    clear_result_button = new QPushButton(QStringLiteral("Clear"));
    connect(clear_result_button, &QPushButton::clicked, this, &EquationSolver::clear_result);
    right_column->addWidget(result_display, 1);
    right_column->addWidget(clear_result_button);

    // Stretch 0 against 1 gives extra width to the results, not to the controls.
    main_layout->addLayout(left_column, 0);
    main_layout->addLayout(right_column, 1);
}

void EquationSolver::center_window() {
    app::center_window(*this);
}

bool EquationSolver::eventFilter(QObject* watched, QEvent* event) {
    if (watched == equation_input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const QString current = equation_input->text();
            const auto recalled =
                key == Qt::Key_Up ? input_history.older(current) : input_history.newer(current);
            if (recalled)
                equation_input->setText(*recalled);
            // Swallowed even when there is nothing to recall, so the line itself does not handle
            // Up or Down.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EquationSolver::on_calc_button_click() {
    // sender() is null when the slot is called directly rather than by a signal; without a button
    // there is no caption to act on.
    const auto* key = qobject_cast<const QPushButton*>(sender());
    if (key == nullptr) {
        return;
    }
    const QString command = key->text();
    const QString current = equation_input->text();
    if (command == QLatin1String("=") || command == QLatin1String("Eval")) {
        evaluate_expression();
    } else if (command == QLatin1String("x^y")) {
        // The power key adds the operator, not its caption: "x" becomes "x**".
        equation_input->setText(current + QStringLiteral("**"));
    } else {
        // Always appended at the end, whatever the cursor or selection; setText leaves the
        // cursor at the end.
        equation_input->setText(current + command);
    }
}

void EquationSolver::evaluate_expression() {
    const QString text = equation_input->text().trimmed();
    if (text.isEmpty()) {
        return;
    }
    // Recorded before parsing, so that an input that fails can be recalled and corrected.
    input_history.record(text);
    try {
        // Parsing, evaluation and printing share the try, so a failure in one of them becomes an
        // error entry and no result is logged.
        const GiNaC::ex value = cas::evaluate(cas::parse(text.toStdString()));
        workspace::append_entry(*result_display, workspace::EntryKind::Result,
                                QString::fromStdString(cas::print_result(value)));
    } catch (const std::exception& failure) {
        workspace::append_entry(*result_display, workspace::EntryKind::Error,
                                QString::fromUtf8(failure.what()));
    } catch (...) {
        // Nothing may leave a click handler; a failure without a description still gets an entry.
        workspace::append_entry(*result_display, workspace::EntryKind::Error,
                                QStringLiteral("the expression could not be evaluated."));
    }
}

void EquationSolver::clear_result() {
    result_display->clear();
}

void EquationSolver::open_settings_window() {
    // Built at the first click and used again later, so a mode chosen but not applied is kept
    // while the window is closed.
    if (settings_window == nullptr) {
        settings_window = new SettingsWindow;
    }
    settings_window->show();
}

void EquationSolver::show_about() {
    // exec blocks until the dialog closes; the pointer then deletes it while this window, its
    // parent, still exists.
    const auto dialog = workspace::make_about_dialog(this);
    dialog->exec();
}

void EquationSolver::show_help() {
    QMessageBox::information(this, QStringLiteral("Help"), workspace::help_text());
}
