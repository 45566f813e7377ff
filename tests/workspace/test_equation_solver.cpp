/*
 * Drives the main window as a user would, pressing keys by their caption and reading back the
 * input line and the log. press finds each button with key and clicks it; input keys append text
 * to equation_input, while = and Eval evaluate that text and add an entry to result_display. Other
 * tests check the size and layout the window is built with, and that its settings window is kept
 * between openings. The screen dimensions are passed in rather than read from the real screen,
 * which makes the window's size predictable.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <memory>
#include <vector>

#include "app/identity.h"
#include "app/styles.h"
#include "cas/error.h"
#include "cas/parser.h"
#include "settings/settings_window.h"
#include "workspace/equation_solver.h"

namespace {

// The main window as start-up builds it for a given screen, with helpers that press keys.
class MainWindow : public testing::Test {
  protected:
    MainWindow() : window(2560, 1400) {}
    // settings_window stays null unless a test opens the settings, and deleting null does nothing.
    // This body runs before window is destroyed, while the pointer can still be read.
    ~MainWindow() override { delete window.settings_window; }

    QPushButton* key(const QString& text) {
        // Searches the window's descendants by exact caption. A duplicate caption fails the test,
        // as a press would then be ambiguous, and the last match is returned. EXPECT is used
        // because ASSERT expands to a plain return, which a function with a return value cannot
        // contain.
        const auto keys = window.findChildren<QPushButton*>();
        QPushButton* found = nullptr;
        for (QPushButton* candidate : keys) {
            if (candidate->text() == text) {
                EXPECT_EQ(found, nullptr) << "two keys " << text.toStdString();
                found = candidate;
            }
        }
        EXPECT_NE(found, nullptr) << "no key " << text.toStdString();
        return found;
    }
    void press(const std::vector<QString>& keys) {
        for (const QString& text : keys) {
            if (QPushButton* button = key(text)) {
                button->click();
            }
        }
    }
    QString log() const { return window.result_display->toPlainText(); }
    int entries() const {
        // An empty document still has one block, so blockCount() alone would report 1 for an empty
        // log.
        return window.result_display->toPlainText().isEmpty()
                   ? 0
                   : window.result_display->document()->blockCount();
    }

    EquationSolver window;
};

struct ScreenCase {
    int screen_width;
    int screen_height;
    QSize window_size;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.screen_width << "x" << c.screen_height << " -> " << c.window_size.width() << "x"
         << c.window_size.height();
}

class WindowSize : public testing::TestWithParam<ScreenCase> {};

// The window takes 60% of the given width and 70% of the given height, cut to whole pixels: 1366 ×
// 0.6 = 819.6 gives 819, and 768 × 0.7 = 537.6 gives 537.
TEST_P(WindowSize, ProductsAreTruncated) {
    const ScreenCase& c = GetParam();
    EquationSolver window(c.screen_width, c.screen_height);
    EXPECT_EQ(window.screen_width, c.screen_width);
    EXPECT_EQ(window.screen_height, c.screen_height);
    EXPECT_EQ(window.size(), c.window_size);
}

// 1400 × 0.7 is 979.999… in double precision, so 979 and not 980.
INSTANTIATE_TEST_SUITE_P(Screens, WindowSize,
                         testing::Values(ScreenCase{2560, 1400, {1536, 979}},
                                         ScreenCase{1920, 1040, {1152, 728}},
                                         ScreenCase{1366, 768, {819, 537}},
                                         ScreenCase{1000, 100, {600, 70}}));

TEST_F(MainWindow, IsACentredDarkTopLevelWindow) {
    EXPECT_EQ(window.parentWidget(), nullptr);
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), app::APP_NAME);
    EXPECT_EQ(window.styleSheet(), app::COMMON_STYLE);
    // The numbers passed to the constructor set the size; the position comes from the real primary
    // screen, and the two need not agree.
    EXPECT_EQ(window.frameGeometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(window.circle_solver_window, nullptr);
    EXPECT_EQ(window.three_d_plot_window, nullptr);
    EXPECT_EQ(window.settings_window, nullptr);
}

TEST_F(MainWindow, WidgetsStartAsDescribed) {
    EXPECT_EQ(window.label->text(), "Enter an equation:");
    EXPECT_TRUE(window.equation_input->text().isEmpty());
    EXPECT_TRUE(window.equation_input->placeholderText().isEmpty());
    EXPECT_TRUE(window.result_display->isReadOnly());
    EXPECT_EQ(window.result_display->minimumWidth(), 280);
    EXPECT_TRUE(log().isEmpty());
    const std::vector<std::pair<QPushButton*, const char*>> buttons{
        {window.solve_button, "Solve it!"},
        {window.step_button, "Step-by-Step"},
        {window.circle_solver_button, "Circle Solver"},
        {window.three_d_plot_button, "3D Plot"},
        {window.about_button, "About"},
        {window.help_button, "Help"},
        {window.clear_result_button, "Clear"},
    };
    for (const auto& [button, text] : buttons) {
        ASSERT_NE(button, nullptr) << text;
        EXPECT_EQ(button->text(), text);
    }
}

// The widget held by a layout item, or nullptr when the item is a layout.
QWidget* widget_at(QLayout* layout, int index) {
    // itemAt returns null past the last item, so a layout that is too short fails the caller's
    // comparison instead of crashing here.
    QLayoutItem* item = layout->itemAt(index);
    return item == nullptr ? nullptr : item->widget();
}

TEST_F(MainWindow, LayoutPutsTheControlsLeftAndTheLogRight) {
    auto* columns = qobject_cast<QHBoxLayout*>(window.layout());
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->count(), 2);
    // A stretch of 0 beside 1 sends spare width to the log when the window grows.
    EXPECT_EQ(columns->stretch(0), 0);
    EXPECT_EQ(columns->stretch(1), 1);

    auto* left = qobject_cast<QVBoxLayout*>(columns->itemAt(0)->layout());
    ASSERT_NE(left, nullptr);
    ASSERT_EQ(left->count(), 8);
    const std::vector<QWidget*> top{
        window.label,       window.equation_input,       window.solve_button,
        window.step_button, window.circle_solver_button, window.three_d_plot_button};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(widget_at(left, i), top[i]) << "left column item " << i;
    }
    // Items 6 and 7 are nested layouts, not widgets, so they are reached with layout(); widget_at
    // would give null for them.
    auto* grid = qobject_cast<QGridLayout*>(left->itemAt(6)->layout());
    ASSERT_NE(grid, nullptr);
    auto* info_row = qobject_cast<QHBoxLayout*>(left->itemAt(7)->layout());
    ASSERT_NE(info_row, nullptr);
    ASSERT_EQ(info_row->count(), 2);
    EXPECT_EQ(widget_at(info_row, 0), window.about_button);
    EXPECT_EQ(widget_at(info_row, 1), window.help_button);

    auto* right = qobject_cast<QVBoxLayout*>(columns->itemAt(1)->layout());
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(right->count(), 2);
    EXPECT_EQ(widget_at(right, 0), window.result_display);
    EXPECT_EQ(right->stretch(0), 1);
    EXPECT_EQ(widget_at(right, 1), window.clear_result_button);
}

TEST_F(MainWindow, KeypadIsSevenRowsOfFourKeys) {
    const char* const expected[7][4] = {
        {"7", "8", "9", "/"},
        {"4", "5", "6", "*"},
        {"1", "2", "3", "-"},
        {"0", ".", "=", "+"},
        {"sin", "cos", "tan", "pi"},
        {"(", ")", "exp", "sqrt"},
        {"x", "x^y", "Eval", "Settings"},
    };
    auto* left = window.layout()->itemAt(0)->layout();
    auto* grid = qobject_cast<QGridLayout*>(left->itemAt(6)->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 7);
    EXPECT_EQ(grid->columnCount(), 4);
    // 28 is 7 × 4: together with the cell-by-cell look below, it rules out an extra key stacked on
    // an occupied cell.
    EXPECT_EQ(grid->count(), 28);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 4; ++column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            ASSERT_NE(item, nullptr);
            auto* button = qobject_cast<QPushButton*>(item->widget());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), expected[row][column]) << row << "," << column;
        }
    }
}

// keys are the captions pressed in order, text the input line they must leave. The two differ for
// x^y, which types **.
struct KeySequence {
    std::vector<QString> keys;
    QString text;
};

void PrintTo(const KeySequence& c, std::ostream* out) {
    *out << c.text.toStdString();
}

class KeypadInput : public MainWindow, public testing::WithParamInterface<KeySequence> {};

// Keys append text with no check of its syntax: two x^y presses give ****, and sin or sqrt adds no
// bracket. The empty log shows that none of the keys pressed here evaluates.
TEST_P(KeypadInput, KeysAppendTheirCommand) {
    press(GetParam().keys);
    EXPECT_EQ(window.equation_input->text(), GetParam().text);
    EXPECT_EQ(window.equation_input->cursorPosition(), GetParam().text.size());
    EXPECT_TRUE(log().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeypadInput,
    testing::Values(KeySequence{{"2", "x^y", "3", "+", "1"}, "2**3+1"},
                    KeySequence{{"sin", "(", "pi", "/", "6", ")"}, "sin(pi/6)"},
                    KeySequence{{"x", "x^y", "x^y", "-", "exp", "sqrt", "cos", "tan"},
                                "x****-expsqrtcostan"},
                    KeySequence{{"7", "8", "9", "4", "5", "6", "1", "0", ".", "*"}, "78945610.*"}));

TEST_F(MainWindow, KeysAppendAtTheEndWhateverTheCursor) {
    window.equation_input->setText("12");
    window.equation_input->setCursorPosition(0);
    press({"3"});
    EXPECT_EQ(window.equation_input->text(), "123");
    // With the text selected, an ordinary insert would replace 123; the key must still append,
    // giving 123** and leaving the cursor at its end, position 5.
    window.equation_input->selectAll();
    press({"x^y"});
    EXPECT_EQ(window.equation_input->text(), "123**");
    EXPECT_EQ(window.equation_input->cursorPosition(), 5);
}

TEST_F(MainWindow, EqualsEvaluatesIntoAResultEntry) {
    press({"2", "x^y", "3", "+", "1", "="});
    EXPECT_EQ(window.equation_input->text(), "2**3+1");
    // 2**3+1 is 9, shown as 9.0 because evaluation yields a floating-point result even for whole
    // numbers. It goes to the log alone, and the input line stays as typed.
    EXPECT_EQ(log(), "Result: 9.0");
}

TEST_F(MainWindow, EvalEvaluatesFunctionsOfConstants) {
    press({"sin", "(", "pi", "/", "6", ")", "Eval"});
    // Plain double arithmetic gives 0.49999999999999994 for this, so the expected 0.5 also checks
    // how the shown value is rounded.
    EXPECT_EQ(log(), "Result: 0.5");
    EXPECT_EQ(window.equation_input->text(), "sin(pi/6)");
}

TEST_F(MainWindow, EvaluationKeepsRemainingSymbols) {
    window.equation_input->setText("  x + pi  ");
    press({"Eval"});
    // pi becomes a number with 15 significant digits, x has no value and stays a symbol, and the
    // blanks around the input do not reach the entry.
    EXPECT_EQ(log(), "Result: x + 3.14159265358979");
}

TEST_F(MainWindow, EvalOnBlankInputAddsNothing) {
    for (const char* blank : {"", "   ", "\t \t"}) {
        window.equation_input->setText(blank);
        press({"Eval", "="});
        EXPECT_TRUE(log().isEmpty()) << '"' << blank << '"';
        EXPECT_EQ(window.equation_input->text(), blank);
    }
}

TEST_F(MainWindow, FailedEvaluationAddsOneErrorEntry) {
    window.equation_input->setText("2+");
    press({"Eval"});
    EXPECT_EQ(entries(), 1);
    EXPECT_TRUE(log().startsWith("Error: ")) << log().toStdString();
    EXPECT_GT(log().size(), QString("Error: ").size());
    EXPECT_EQ(window.equation_input->text(), "2+");
}

TEST_F(MainWindow, EntriesAccumulateAndClearEmptiesTheLog) {
    window.equation_input->setText("1+1");
    press({"=", "Eval"});
    window.equation_input->setText("2+");
    press({"="});
    // Two entries come from 1+1, as = and Eval each add one, plus one error entry for 2+.
    EXPECT_EQ(entries(), 3);
    window.clear_result_button->click();
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(window.equation_input->text(), "2+");
}

TEST_F(MainWindow, ErrorEntryShowsTheMessageAsWorded) {
    // The parser's message quotes what it found; the log shows it literally, markup included.
    for (const char* input : {"<b>1</b>", "2 & 3", "(x"}) {
        // The expected wording is taken from the parser itself, so the test follows changes to its
        // messages. message stays empty if nothing is thrown, which the ASSERT below catches.
        std::string message;
        try {
            cas::parse(input);
        } catch (const cas::CasError& failure) {
            message = failure.what();
        }
        ASSERT_FALSE(message.empty()) << input;
        window.clear_result();
        window.equation_input->setText(input);
        press({"Eval"});
        EXPECT_EQ(log(), "Error: " + QString::fromStdString(message)) << input;
        EXPECT_EQ(entries(), 1) << input;
    }
}

TEST_F(MainWindow, SettingsKeyOpensOneSettingsWindow) {
    press({"Settings"});
    ASSERT_NE(window.settings_window, nullptr);
    SettingsWindow* first = window.settings_window;
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_TRUE(window.equation_input->text().isEmpty());

    // Leaves a recorded choice behind, so the second opening can be told from a new window by its
    // state as well as by its address.
    first->select_light_mode();
    first->close();
    EXPECT_FALSE(first->isVisible());
    press({"Settings"});
    EXPECT_EQ(window.settings_window, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->info_label->text(), "Light Mode selected. Click Apply to change.");
    ASSERT_TRUE(first->chosen_style.has_value());
    EXPECT_EQ(*first->chosen_style, app::LIGHT_STYLE);
}

}  // namespace
