/*
 * Checks the text a log entry is built from and how a QTextEdit shows it. The first tables compare
 * the rich text strings: a coloured label, then the value, and the escaping that keeps typed
 * characters and blanks visible. The later tests append entries to a real log and read them back
 * as plain lines, as paragraphs and as runs of formatting, so they also catch a string that looks
 * right but is displayed differently.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QTextBlock>
#include <QTextEdit>

#include <vector>

#include "workspace/result_log.h"

namespace {

using workspace::EntryKind;

struct EntryFormat {
    EntryKind kind;
    const char* value;
    const char* rich_text;
};

// Names the case by its rich text in the test output, where the default could print the raw bytes
// of the struct.
void PrintTo(const EntryFormat& c, std::ostream* out) {
    *out << c.rich_text;
}

class EntryFormats : public testing::TestWithParam<EntryFormat> {};

// The four one-line kinds put a blank between label and value; the step-by-step kind puts a line
// break there, so its text starts on a new line.
TEST_P(EntryFormats, LabelThenValue) {
    EXPECT_EQ(workspace::format_entry(GetParam().kind, GetParam().value), GetParam().rich_text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EntryFormats,
    testing::Values(
        EntryFormat{EntryKind::Result, "9.0", "<span style='color:#6C8CD5'>Result:</span> 9.0"},
        EntryFormat{EntryKind::Solutions, "[2, 3]",
                    "<span style='color:#6C8CD5'>Solutions:</span> [2, 3]"},
        EntryFormat{EntryKind::Error, "No equation entered.",
                    "<span style='color:#FF6B6B'>Error:</span> No equation entered."},
        EntryFormat{EntryKind::StepByStep, "Step 1: a",
                    "<span style='color:#8EB5FF'>Step-by-Step Solution:</span><br>Step 1: a"},
        EntryFormat{EntryKind::StepByStepError, "bad",
                    "<span style='color:#FF6B6B'>Error in step-by-step solution:</span> bad"}));

struct Escape {
    const char* text;
    const char* rich_text;
};

void PrintTo(const Escape& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class Escaping : public testing::TestWithParam<Escape> {};

TEST_P(Escaping, ValueShowsAsTyped) {
    // Both sides are decoded as UTF-8 because one of the cases contains an arrow outside ASCII.
    EXPECT_EQ(workspace::escape_log_text(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().rich_text));
}

// Rich text collapses runs of blanks and can lose those at the ends of a line, so these become
// non-breaking, while a single blank between words stays ordinary and lets the line wrap. Two line
// feeds give two breaks, which keeps the empty line.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escaping,
    testing::Values(Escape{"x**2 - 5*x + 6", "x**2 - 5*x + 6"},
                    Escape{"<b>x</b> & \"y\"", "&lt;b&gt;x&lt;/b&gt; &amp; &quot;y&quot;"},
                    Escape{"a\nb", "a<br>b"}, Escape{"a\n\nb", "a<br><br>b"},
                    Escape{"    x = 2", "&nbsp;&nbsp;&nbsp;&nbsp;x = 2"},
                    Escape{"f = 0  ⇒  x = 2", "f = 0&nbsp;&nbsp;⇒&nbsp;&nbsp;x = 2"},
                    Escape{"end ", "end&nbsp;"}, Escape{"", ""}));

// The log as a person reads it: one string per shown line, non-breaking spaces as blanks.
std::vector<QString> shown_lines(const QTextEdit& log) {
    // Plain text has a line feed both for a break inside an entry and for the end of a paragraph.
    // The lines alone therefore cannot tell one long entry from several, and the tests check
    // blockCount as well.
    QString text = log.toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    const QStringList lines = text.split('\n');
    return {lines.begin(), lines.end()};
}

TEST(ResultLog, MultiLineEntryShowsEachLineWithItsBlanks) {
    QTextEdit log;
    workspace::append_entry(log, EntryKind::StepByStep,
                            QString::fromUtf8("Step 1: Write the equation as f(x) = 0:\n"
                                              "    x**2 - 4 = 0\n"
                                              "\n"
                                              "    ⇒ Solutions: x = [-2, 2]"));
    const std::vector<QString> expected{
        "Step-by-Step Solution:", "Step 1: Write the equation as f(x) = 0:", "    x**2 - 4 = 0", "",
        QString::fromUtf8("    ⇒ Solutions: x = [-2, 2]")};
    EXPECT_EQ(shown_lines(log), expected);
    // One entry is one paragraph; its lines are line breaks inside it.
    EXPECT_EQ(log.document()->blockCount(), 1);
}

TEST(ResultLog, EntriesAreParagraphsInOrder) {
    QTextEdit log;
    workspace::append_entry(log, EntryKind::Result, "1");
    workspace::append_entry(log, EntryKind::Error, "<i>bad</i>");
    workspace::append_entry(log, EntryKind::Solutions, "[]");
    EXPECT_EQ(log.document()->blockCount(), 3);
    // The italic tags are shown as typed, which proves that the value was escaped before it
    // reached the log.
    const std::vector<QString> expected{"Result: 1", "Error: <i>bad</i>", "Solutions: []"};
    EXPECT_EQ(shown_lines(log), expected);
}

struct LabelColour {
    EntryKind kind;
    const char* label;
    const char* colour;
};

void PrintTo(const LabelColour& c, std::ostream* out) {
    *out << c.label << " " << c.colour;
}

class LabelColours : public testing::TestWithParam<LabelColour> {};

// Only the label is coloured; the value, even with markup in it, carries no format of its own.
TEST_P(LabelColours, OnlyTheLabelIsStyled) {
    QTextEdit log;
    // The value contains tags on purpose: if they were taken as markup, the text would lose them
    // and turn bold.
    workspace::append_entry(log, GetParam().kind, "<b>v</b>");
    const QTextBlock block = log.document()->firstBlock();
    std::vector<QTextFragment> fragments;
    // A fragment is a run of text with one format, so a label and a plain value make two. A value
    // with formatting of its own would split or change the second run.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        fragments.push_back(it.fragment());
    }
    // Has to stop the test on failure, because the checks below index both fragments.
    ASSERT_EQ(fragments.size(), 2u);
    EXPECT_EQ(fragments[0].text(), GetParam().label);
    EXPECT_EQ(fragments[0].charFormat().foreground().color(), QColor(GetParam().colour));
    // Tests the end only, since the second run begins with the separator: a blank, or a line break
    // for the step-by-step kind.
    EXPECT_TRUE(fragments[1].text().endsWith("<b>v</b>"));
    // Asks whether a colour is set at all and not which one. A value without its own colour
    // follows the widget's text colour and so stays readable when the theme changes.
    EXPECT_FALSE(fragments[1].charFormat().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_NE(fragments[1].charFormat().fontWeight(), QFont::Bold);
}

// Covers all five kinds used in the format table, with the same labels and colours, here read from
// the document and not from the string.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LabelColours,
    testing::Values(LabelColour{EntryKind::Result, "Result:", "#6C8CD5"},
                    LabelColour{EntryKind::Solutions, "Solutions:", "#6C8CD5"},
                    LabelColour{EntryKind::Error, "Error:", "#FF6B6B"},
                    LabelColour{EntryKind::StepByStep, "Step-by-Step Solution:", "#8EB5FF"},
                    LabelColour{EntryKind::StepByStepError,
                                "Error in step-by-step solution:", "#FF6B6B"}));

}  // namespace
