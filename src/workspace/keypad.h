#pragma once
// The calculator keypad: a 7 × 4 grid of keys. A key's text is its label, the command it gives
// and its style-sheet selector.
#include <QGridLayout>
#include <QList>

#include <array>

class QPushButton;

namespace workspace {

inline constexpr int KEYPAD_ROWS = 7;
inline constexpr int KEYPAD_COLUMNS = 4;
inline constexpr std::array<std::array<const char*, KEYPAD_COLUMNS>, KEYPAD_ROWS> KEYPAD_KEYS{{
    {"7", "8", "9", "/"},
    {"4", "5", "6", "*"},
    {"1", "2", "3", "-"},
    {"0", ".", "=", "+"},
    {"sin", "cos", "tan", "pi"},
    {"(", ")", "exp", "sqrt"},
    {"x", "x^y", "Eval", "Settings"},
}};

class Keypad : public QGridLayout {
    Q_OBJECT

  public:
    Keypad();

    // Every key, row by row.
    const QList<QPushButton*>& keys() const { return keys_; }
    // The key with this text, or nullptr.
    QPushButton* key(const QString& text) const;

  private:
    QList<QPushButton*> keys_;
};

}  // namespace workspace
