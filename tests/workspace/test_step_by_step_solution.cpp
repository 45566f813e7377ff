// The Step-by-Step button of the main window, driven offscreen as a user would.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>
#include <string>

#include "cas/step_by_step.h"
#include "workspace/equation_solver.h"

namespace {

// The text of the log's paragraphs as a user reads them: line breaks as line feeds,
// non-breaking spaces as blanks.
QStringList log_paragraphs(const QTextEdit& log) {
    // Qt ends a block at a paragraph break only. A line break inside an entry stays in the block's
    // text as U+2028, so an entry of several lines still counts as one paragraph here.
    QStringList paragraphs;
    for (QTextBlock block = log.document()->begin(); block.isValid(); block = block.next()) {
        QString text = block.text();
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::Nbsp, QLatin1Char(' '));
        paragraphs << text;
    }
    return paragraphs;
}

class StepByStepButton : public testing::Test {
  protected:
    // Each test gets its own fixture object and so its own window, which means no log entries
    // carry over from one test to the next.
    void SetUp() override { window = std::make_unique<EquationSolver>(1920, 1080); }

    // Types the text and presses the button.
    QStringList press(const QString& text) {
        // setText replaces what an earlier press typed. The returned list is the whole log, not
        // just the newest entry, so tests that press repeatedly must clear the log or count the
        // earlier entries.
        window->equation_input->setText(text);
        window->step_button->click();
        return log_paragraphs(*window->result_display);
    }

    std::unique_ptr<EquationSolver> window;
};

TEST_F(StepByStepButton, AddsTheExplanationAsOneEntryWithOneLinePerStep) {
    const cas::StepOutcome outcome = cas::step_by_step("x**2 - 5*x + 6");
    ASSERT_EQ(outcome.kind, cas::StepOutcome::Kind::Explained) << outcome.message;

    // The direct call above gets the bare text, while the field gets two blanks on either side.
    // Equal steps show that the padding does not reach the explanation.
    const QStringList paragraphs = press(QStringLiteral("  x**2 - 5*x + 6  "));
    ASSERT_EQ(paragraphs.size(), 1);
    const QStringList lines = paragraphs[0].split(QLatin1Char('\n'));
    // The extra line is the heading, so step i of the outcome is found at lines[i + 1].
    ASSERT_EQ(lines.size(), static_cast<int>(outcome.lines.size()) + 1);
    EXPECT_EQ(lines[0], QStringLiteral("Step-by-Step Solution:"));
    for (std::size_t i = 0; i < outcome.lines.size(); ++i) {
        // Leading blanks and the empty line survive, and so do the signs beyond ASCII.
        EXPECT_EQ(lines[static_cast<int>(i) + 1].toStdString(), outcome.lines[i]) << i;
    }
    EXPECT_EQ(window->equation_input->text(), QStringLiteral("  x**2 - 5*x + 6  "));
}

TEST_F(StepByStepButton, BlankInputAddsTheNoEquationEntry) {
    for (const char* text : {"", "   "}) {
        // Both passes share one window. Without clearing, the second pass would find two entries
        // and fail the comparison with a one-entry list.
        window->result_display->clear();
        EXPECT_EQ(press(QString::fromUtf8(text)),
                  QStringList{QStringLiteral("Error: No equation entered.")})
            << '"' << text << '"';
    }
}

TEST_F(StepByStepButton, FailureAddsOnlyTheFailureEntry) {
    const cas::StepOutcome outcome = cas::step_by_step("x**2 + a*x + 1");
    ASSERT_EQ(outcome.kind, cas::StepOutcome::Kind::Failed);
    EXPECT_EQ(press(QStringLiteral("x**2 + a*x + 1")),
              QStringList{QStringLiteral("Error in step-by-step solution: ") +
                          QString::fromStdString(outcome.message)});
}

// Markup in a failure's text is shown as typed, not interpreted.
TEST_F(StepByStepButton, FailureTextIsShownAsTyped) {
    const cas::StepOutcome outcome = cas::step_by_step("x <b> 1");
    ASSERT_EQ(outcome.kind, cas::StepOutcome::Kind::Failed);
    // Guards the premise: without a '<' in the message, the comparison below would hold even if
    // the log interpreted markup. Interpreted as HTML, the <b> would vanish from the block's text.
    ASSERT_NE(outcome.message.find('<'), std::string::npos) << outcome.message;
    const QStringList paragraphs = press(QStringLiteral("x <b> 1"));
    ASSERT_EQ(paragraphs.size(), 1);
    EXPECT_EQ(paragraphs[0].toStdString(), "Error in step-by-step solution: " + outcome.message);
}

TEST_F(StepByStepButton, EachPressAddsOneEntryAfterTheOthers) {
    press(QStringLiteral("2*x + 4"));
    // A null QString empties the field, so this press adds the error entry between two
    // explanations, at index 1.
    press(QString());
    const QStringList paragraphs = press(QStringLiteral("5"));
    ASSERT_EQ(paragraphs.size(), 3);
    EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("Step-by-Step Solution:\nStep 1: ")));
    // 2*x + 4 is solved as equal to zero: 2*x = -4, so x = -2.
    EXPECT_TRUE(paragraphs[0].endsWith(QStringLiteral("\n    ⇒ Solution: x = -2")));
    EXPECT_EQ(paragraphs[1], QStringLiteral("Error: No equation entered."));
    EXPECT_TRUE(paragraphs[2].endsWith(QStringLiteral("Constant equation.\n    No solution.")));
}

}  // namespace
