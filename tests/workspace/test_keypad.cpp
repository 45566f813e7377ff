/*
 * Checks that the keypad and the dark style sheet agree, and that the keys sit in a fixed grid.
 * The sheet picks keys by their text, so a renamed key would lose its colour without a build
 * error; the first test compares the texts parsed from the sheet with those of a real keypad. The
 * second walks the keys in order and asks the layout for each cell.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QWidget>

#include "app/styles.h"
#include "workspace/keypad.h"

namespace {

// The texts that the dark sheet's key rules select, rule by rule (rules 10 to 13 are the only
// ones with attribute selectors).
QList<QStringList> key_rule_texts() {
    QList<QStringList> rules;
    const QString sheet = QString::fromUtf8(app::COMMON_STYLE);
    const QRegularExpression attribute(QStringLiteral("QPushButton\\[text=\"([^\"]*)\"\\]"));
    // Each piece between closing braces is one rule: its selector, an opening brace and the body.
    // Only the selector part is searched for key texts.
    for (const QString& rule : sheet.split('}', Qt::SkipEmptyParts)) {
        const QString selector = rule.section('{', 0, 0);
        QStringList texts;
        for (auto it = attribute.globalMatch(selector); it.hasNext();) {
            texts << it.next().captured(1);
        }
        // Rules without a text selector add no entry, so the result keeps just the key rules, in
        // sheet order.
        if (!texts.isEmpty()) {
            rules << texts;
        }
    }
    return rules;
}

TEST(KeypadSelectors, EveryKeyRuleSelectsAKeypadKey) {
    QWidget host;
    // The keypad is a layout, and setLayout gives it to the host, which deletes it.
    auto& keypad = *new workspace::Keypad;
    host.setLayout(&keypad);
    QSet<QString> key_texts;
    for (const QPushButton* key : keypad.keys()) {
        key_texts.insert(key->text());
    }
    const QList<QStringList> rules = key_rule_texts();
    ASSERT_EQ(rules.size(), 4);
    const QList<QStringList> expected{
        {"sin", "cos", "tan", "pi", "exp", "sqrt"}, {"(", ")"}, {"/", "*", "-", "+"}, {"x^y"}};
    EXPECT_EQ(rules, expected);
    for (const QStringList& rule : rules) {
        for (const QString& text : rule) {
            EXPECT_TRUE(key_texts.contains(text)) << text.toStdString();
            EXPECT_NE(keypad.key(text), nullptr) << text.toStdString();
        }
    }
}

TEST(Keypad, TwentyEightDistinctKeysInGridOrder) {
    QWidget host;
    auto& keypad = *new workspace::Keypad;
    host.setLayout(&keypad);
    ASSERT_EQ(keypad.keys().size(), 28);
    QSet<QString> seen;
    for (int i = 0; i < keypad.keys().size(); ++i) {
        QPushButton* key = keypad.keys()[i];
        EXPECT_FALSE(seen.contains(key->text())) << key->text().toStdString();
        seen.insert(key->text());
        int row = -1, column = -1, row_span = 0, column_span = 0;
        keypad.getItemPosition(keypad.indexOf(key), &row, &column, &row_span, &column_span);
        // Keys fill rows of four: index 27 belongs in row 6, column 3.
        EXPECT_EQ(row, i / 4);
        EXPECT_EQ(column, i % 4);
        EXPECT_EQ(row_span, 1);
        EXPECT_EQ(column_span, 1);
    }
    EXPECT_EQ(keypad.key("Settings"), keypad.keys().back());
    EXPECT_EQ(keypad.key("no such key"), nullptr);
}

}  // namespace
