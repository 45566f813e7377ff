/*
 * Tests the two style sheets in two ways, as text and as painted buttons. For the text,
 * parse_sheet cuts a sheet into selectors and declarations, and expect_rules compares them, in
 * order, with the tables in dark_rules and light_rules. For the painting, KeyColours puts a real
 * button under a sheet, and painted_background brings it into the wanted state and reads one
 * pixel. A deliberate change to a sheet therefore needs the matching table changed too, and for
 * button backgrounds perhaps the KeyLook rows.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <vector>

#include "app/styles.h"

namespace {

struct Rule {
    QString selector;
    QStringList declarations;
};

// Splits a style sheet into its rules; selectors with blanks simplified, declarations trimmed.
std::vector<Rule> parse_sheet(const QString& sheet) {
    std::vector<Rule> rules;
    int at = 0;
    while (true) {
        // In "A { b: c; } D { e: f; }" the first pass takes A and its body, and the next search
        // starts just after the first closing brace, so " D " becomes the second selector.
        const int open = sheet.indexOf('{', at);
        if (open < 0) {
            EXPECT_TRUE(sheet.mid(at).trimmed().isEmpty()) << "text after the last rule";
            break;
        }
        // The search starts at the opening brace, so close is either -1 or greater than open. The
        // expectation reports -1 but does not stop the function; the break below does.
        const int close = sheet.indexOf('}', open);
        EXPECT_GT(close, open) << "unclosed rule";
        if (close < 0) {
            break;
        }
        Rule rule;
        rule.selector = sheet.mid(at, open - at).simplified();
        for (const QString& part : sheet.mid(open + 1, close - open - 1).split(';')) {
            // The body " b: c; e: f; " splits into three parts, the last one blank because it
            // follows the final semicolon. Blank parts are dropped, which leaves two declarations.
            if (!part.trimmed().isEmpty()) {
                rule.declarations << part.simplified();
            }
        }
        // Every declaration ends with its semicolon.
        EXPECT_TRUE(sheet.mid(open + 1, close - open - 1).trimmed().endsWith(';'))
            << rule.selector.toStdString();
        rules.push_back(rule);
        at = close + 1;
    }
    return rules;
}

// The rules that select keys by text stand after QPushButton:hover and QPushButton:pressed. An
// attribute selector and a pseudo-state weigh the same in a style sheet, so the later rule wins
// and the coloured keys keep their background. Moving these rules up would let the hover and
// pressed colours through.
const std::vector<Rule>& dark_rules() {
    static const std::vector<Rule> rules{
        {"QWidget",
         {"background-color: #2D2D30", "color: #DCDCDC", "font-family: 'Segoe UI', sans-serif",
          "font-size: 16px"}},
        {"QLabel", {"color: #8EB5FF", "font-size: 18px", "padding: 5px"}},
        {"QLineEdit",
         {"background-color: #252526", "border: 2px solid #3F3F46", "border-radius: 5px",
          "padding: 8px", "font-size: 16px", "selection-background-color: #3F3F46"}},
        {"QLineEdit:focus", {"border: 2px solid #6C8CD5", "background-color: #2D2D30"}},
        {"QPushButton",
         {"background-color: #4A5B7D", "border: none", "border-radius: 5px", "padding: 10px 20px",
          "font-weight: bold", "min-width: 100px", "color: #DCDCDC"}},
        {"QPushButton:hover", {"background-color: #5C6D8F"}},
        {"QPushButton:pressed", {"background-color: #3A4B6D"}},
        {"QTextEdit",
         {"background-color: #252526", "border: 2px solid #3F3F46", "border-radius: 5px",
          "padding: 10px", "font-family: 'Consolas', monospace", "font-size: 14px",
          "color: #DCDCDC"}},
        {"QTextEdit:focus", {"border: 2px solid #6C8CD5"}},
        {"QPushButton[text=\"sin\"], QPushButton[text=\"cos\"], QPushButton[text=\"tan\"], "
         "QPushButton[text=\"pi\"], QPushButton[text=\"exp\"], QPushButton[text=\"sqrt\"]",
         {"background-color: #5D4A7D"}},
        {"QPushButton[text=\"(\"], QPushButton[text=\")\"]", {"background-color: #4D7D4A"}},
        {"QPushButton[text=\"/\"], QPushButton[text=\"*\"], QPushButton[text=\"-\"], "
         "QPushButton[text=\"+\"]",
         {"background-color: #7D4A4A"}},
        {"QPushButton[text=\"x^y\"]", {"background-color: #4A7D6C"}},
    };
    return rules;
}

// Nine rules against thirteen in the dark table: the four that select buttons by text have no
// counterpart here, and a light sheet that gained one would fail the size comparison.
const std::vector<Rule>& light_rules() {
    static const std::vector<Rule> rules{
        {"QWidget",
         {"background-color: #f9f9f9", "color: #333333", "font-family: 'Segoe UI', sans-serif",
          "font-size: 16px"}},
        {"QLabel", {"color: #333333", "font-size: 18px", "padding: 5px"}},
        {"QLineEdit",
         {"background-color: #ffffff", "border: 2px solid #cccccc", "border-radius: 5px",
          "padding: 8px", "font-size: 16px", "selection-background-color: #cccccc"}},
        {"QLineEdit:focus", {"border: 2px solid #007acc", "background-color: #ffffff"}},
        {"QPushButton",
         {"background-color: #007acc", "border: none", "border-radius: 5px", "padding: 10px 20px",
          "font-weight: bold", "min-width: 100px", "color: #ffffff"}},
        {"QPushButton:hover", {"background-color: #005a9e"}},
        {"QPushButton:pressed", {"background-color: #004578"}},
        {"QTextEdit",
         {"background-color: #ffffff", "border: 2px solid #cccccc", "border-radius: 5px",
          "padding: 10px", "font-family: 'Consolas', monospace", "font-size: 14px",
          "color: #333333"}},
        {"QTextEdit:focus", {"border: 2px solid #007acc"}},
    };
    return rules;
}

void expect_rules(const QString& sheet, const std::vector<Rule>& expected) {
    const std::vector<Rule> rules = parse_sheet(sheet);
    // A size mismatch ends the function here, so the loop can index both lists with i.
    ASSERT_EQ(rules.size(), expected.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        SCOPED_TRACE("rule " + std::to_string(i + 1));
        EXPECT_EQ(rules[i].selector, expected[i].selector);
        EXPECT_EQ(rules[i].declarations, expected[i].declarations);
    }
}

TEST(StyleSheets, DarkSheetRulesInOrder) {
    expect_rules(app::COMMON_STYLE, dark_rules());
}

TEST(StyleSheets, LightSheetRulesInOrder) {
    expect_rules(app::LIGHT_STYLE, light_rules());
}

TEST(StyleSheets, ColourCaseFollowsTheTheme) {
    // Only six-digit colours match; the word boundary rejects a longer run of letters or digits.
    const QRegularExpression colour(QStringLiteral("#[0-9A-Fa-f]{6}\\b"));
    struct Case {
        const char* sheet;
        bool upper;
    };
    for (const Case& c : {Case{app::COMMON_STYLE, true}, Case{app::LIGHT_STYLE, false}}) {
        int count = 0;
        for (auto it = colour.globalMatch(c.sheet); it.hasNext(); ++count) {
            const QString value = it.next().captured();
            // Digits have no case, so a value such as #252526 passes under either theme.
            EXPECT_EQ(value, c.upper ? value.toUpper() : value.toLower()) << value.toStdString();
        }
        // Without this bound, a pattern that matched nothing would let the loop pass with no
        // comparison made.
        EXPECT_GT(count, 10);
    }
}

// The colour a button is painted with, read inside its left padding. Hovering is a real
// pointer move over the shown button, so the toolkit sets the hover state itself.
QColor painted_background(const char* sheet, const QString& text, bool hovered, bool pressed) {
    QWidget host;
    host.setStyleSheet(QString::fromUtf8(sheet));
    auto* button = new QPushButton(text, &host);
    host.resize(240, 80);
    button->setGeometry(0, 0, 200, 60);
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    // The button covers x 0 to 199 and y 0 to 59 of the 240 by 80 host, so (100, 30) lies on it
    // and (230, 75) in the free corner. The move away is explicit because the pointer may still
    // rest where an earlier case left it.
    QTest::mouseMove(&host, hovered ? QPoint(100, 30) : QPoint(230, 75));
    button->setDown(pressed);
    // Confirms that the toolkit noticed the move, so that a missed hover is not mistaken for a
    // wrong colour in the sheet.
    EXPECT_EQ(button->underMouse(), hovered);
    const QImage image = button->grab().toImage();
    // Column 8 at half height is clear of the 5px rounded corners and, inside the 20px left
    // padding, stops short of the text.
    return image.pixelColor(8, image.height() / 2);
}

struct KeyLook {
    const char* sheet_name;
    const char* key;
    bool hovered;
    bool pressed;
    const char* colour;
};

// GoogleTest finds this overload by argument-dependent lookup; a row then reads like: dark "sin"
// hovered #5D4A7D.
void PrintTo(const KeyLook& look, std::ostream* out) {
    *out << look.sheet_name << " \"" << look.key << "\"" << (look.hovered ? " hovered" : "")
         << (look.pressed ? " pressed" : "") << " " << look.colour;
}

class KeyColours : public testing::TestWithParam<KeyLook> {};

// The "sine" row shows that the selectors match a whole label: it begins with "sin" yet is
// expected in the plain #4A5B7D.
TEST_P(KeyColours, ButtonIsPaintedInItsThemeColour) {
    const KeyLook& look = GetParam();
    // Every sheet_name other than "dark" selects the light sheet, so a misspelt name would
    // silently test the light theme.
    const char* sheet = QString(look.sheet_name) == "dark" ? app::COMMON_STYLE : app::LIGHT_STYLE;
    const QColor painted = painted_background(sheet, look.key, look.hovered, look.pressed);
    // Both sides go through name(), which writes lower-case #rrggbb, so #5D4A7D from the table is
    // compared as #5d4a7d.
    EXPECT_EQ(painted.name(), QColor(look.colour).name())
        << look.sheet_name << " " << look.key << (look.hovered ? " hovered" : "")
        << (look.pressed ? " pressed" : "");
}

// Coloured keys keep their colour when hovered or pressed in the dark theme; plain keys change;
// in the light theme every key looks alike.
INSTANTIATE_TEST_SUITE_P(Themes, KeyColours,
                         testing::Values(KeyLook{"dark", "sin", false, false, "#5D4A7D"},
                                         KeyLook{"dark", "sin", true, false, "#5D4A7D"},
                                         KeyLook{"dark", "sqrt", false, true, "#5D4A7D"},
                                         KeyLook{"dark", "(", false, false, "#4D7D4A"},
                                         KeyLook{"dark", "*", true, false, "#7D4A4A"},
                                         KeyLook{"dark", "x^y", false, false, "#4A7D6C"},
                                         KeyLook{"dark", "7", false, false, "#4A5B7D"},
                                         KeyLook{"dark", "7", true, false, "#5C6D8F"},
                                         KeyLook{"dark", "Eval", false, true, "#3A4B6D"},
                                         KeyLook{"dark", "sine", false, false, "#4A5B7D"},
                                         KeyLook{"light", "sin", false, false, "#007acc"},
                                         KeyLook{"light", "7", false, false, "#007acc"},
                                         KeyLook{"light", "sin", true, false, "#005a9e"},
                                         KeyLook{"light", "+", false, true, "#004578"}));

}  // namespace
