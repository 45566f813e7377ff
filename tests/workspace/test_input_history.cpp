/*
 * Tests how entered lines are stored and recalled, first on InputHistory alone and then through
 * the main window. The unit tests record inputs and walk them with older and newer, handing in the
 * line on show at each step so that edits and the typed line can come back. The window tests drive
 * the same history with button clicks and synthetic key events, then read the input line and the
 * stored entries. Recording must come before browsing, because a new record starts the walk again
 * at the newest entry.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <optional>
#include <vector>

#include "workspace/equation_solver.h"
#include "workspace/input_history.h"
#include "workspace/keypad.h"

namespace {

using workspace::InputHistory;

// Records the inputs in the given order, so the last element of the vector is the newest entry and
// the first one that older returns.
InputHistory history_of(const std::vector<QString>& inputs) {
    InputHistory history;
    for (const QString& input : inputs)
        history.record(input);
    return history;
}

struct RecordCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the suite.
    const char* name;
    std::vector<QString> inputs;
    std::vector<QString> newest_first;
};

class HistoryRecording : public testing::TestWithParam<RecordCase> {};

TEST_P(HistoryRecording, StoresEachInputOnceNewestFirst) {
    EXPECT_EQ(history_of(GetParam().inputs).entries(), GetParam().newest_first);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HistoryRecording,
    testing::Values(RecordCase{"order", {"a", "b", "c"}, {"c", "b", "a"}},
                    RecordCase{"repeat_moves_to_front", {"a", "b", "a"}, {"a", "b"}},
                    RecordCase{"repeat_in_a_row", {"x", "x", "x"}, {"x"}},
                    RecordCase{"blanks_trimmed_before_comparing", {"x**2", "  x**2 \t"}, {"x**2"}},
                    RecordCase{"empty_ignored", {"", "  ", "x"}, {"x"}}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(InputHistory, UpGoesBackNewestFirstAndDownReturnsToTheTypedLine) {
    InputHistory history = history_of({"first", "second", "third"});
    // Nothing has been recalled yet, so there is no newer line to go to and the typed text is not
    // replaced.
    EXPECT_EQ(history.newer("typing"), std::nullopt);
    EXPECT_EQ(history.older("typing"), "third");
    EXPECT_EQ(history.older("third"), "second");
    EXPECT_EQ(history.older("second"), "first");
    // A step past the oldest entry gives nothing and leaves the position alone; that is why the
    // next newer call answers "second" and not "first".
    EXPECT_EQ(history.older("first"), std::nullopt);
    EXPECT_EQ(history.newer("first"), "second");
    EXPECT_EQ(history.newer("second"), "third");
    // Below the newest entry lies the line that was handed to the first older call.
    EXPECT_EQ(history.newer("third"), "typing");
    EXPECT_EQ(history.newer("typing"), std::nullopt);
}

TEST(InputHistory, EditingARecalledLineLeavesTheStoredInputAlone) {
    InputHistory history = history_of({"x - 1", "x - 2"});
    ASSERT_EQ(history.older(""), "x - 2");
    // The user edits the recalled line, then browses away and back.
    EXPECT_EQ(history.older("x - 2 + sin(x)"), "x - 1");
    // The text handed in when leaving an entry is kept for that entry while browsing, whereas
    // entries() still lists what was recorded.
    EXPECT_EQ(history.newer("x - 1"), "x - 2 + sin(x)");
    EXPECT_EQ(history.entries(), (std::vector<QString>{"x - 2", "x - 1"}));
    // Running the edited line stores it as a new input; the edit is gone from the old one.
    history.record("x - 2 + sin(x)");
    EXPECT_EQ(history.entries(), (std::vector<QString>{"x - 2 + sin(x)", "x - 2", "x - 1"}));
    EXPECT_EQ(history.older(""), "x - 2 + sin(x)");
    EXPECT_EQ(history.older("x - 2 + sin(x)"), "x - 2");
}

TEST(InputHistory, EmptyHistoryRecallsNothing) {
    InputHistory history;
    EXPECT_EQ(history.older("x"), std::nullopt);
    EXPECT_EQ(history.newer("x"), std::nullopt);
}

// --- on the main window ---

class InputLineHistory : public testing::Test {
  protected:
    // Sends the press and the release straight to the input line, so the test does not depend on
    // which widget has the focus.
    void key(int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(window.equation_input, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QApplication::sendEvent(window.equation_input, &release);
    }
    void run(const QString& text, QPushButton* button) {
        window.equation_input->setText(text);
        button->click();
    }
    QString line() const { return window.equation_input->text(); }

    EquationSolver window{1920, 1080};
};

TEST_F(InputLineHistory, OperationsStoreInputsThatUpAndDownRecall) {
    run("2 + 3", window.step_button);
    run("x**2 - 4", window.step_button);
    run("2 + 3", window.step_button);
    // Three runs leave two entries, since the repeated "2 + 3" moves to the front.
    EXPECT_EQ(window.input_history.entries(), (std::vector<QString>{"2 + 3", "x**2 - 4"}));

    window.equation_input->setText("x - ");
    key(Qt::Key_Up);
    EXPECT_EQ(line(), "2 + 3");
    key(Qt::Key_Up);
    EXPECT_EQ(line(), "x**2 - 4");
    key(Qt::Key_Up);
    EXPECT_EQ(line(), "x**2 - 4");
    key(Qt::Key_Down);
    EXPECT_EQ(line(), "2 + 3");
    key(Qt::Key_Down);
    EXPECT_EQ(line(), "x - ");
}

TEST_F(InputLineHistory, EditingARecalledLineWithTheKeypadStoresNothing) {
    run("x - 1", window.keypad->key("Eval"));
    key(Qt::Key_Up);
    ASSERT_EQ(line(), "x - 1");
    window.keypad->key("+")->click();
    window.keypad->key("1")->click();
    EXPECT_EQ(line(), "x - 1+1");
    // Down returns to the line as it was before Up (Eval leaves the input as it is); Up again
    // shows the edit, which stays out of the stored inputs.
    key(Qt::Key_Down);
    EXPECT_EQ(line(), "x - 1");
    key(Qt::Key_Up);
    EXPECT_EQ(line(), "x - 1+1");
    EXPECT_EQ(window.input_history.entries(), std::vector<QString>{"x - 1"});
}

TEST_F(InputLineHistory, ReturnRunsNothingAndStoresNothing) {
    window.equation_input->setText("x**2 - 5*x + 6");
    // Top-level widgets are counted whether shown or hidden, so a window opened by Return or Enter
    // would raise the number.
    const std::size_t windows_before = QApplication::topLevelWidgets().size();
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    EXPECT_EQ(line(), "x**2 - 5*x + 6");
    EXPECT_TRUE(window.result_display->toPlainText().isEmpty());
    EXPECT_TRUE(window.input_history.entries().empty());
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before);
}

}  // namespace
