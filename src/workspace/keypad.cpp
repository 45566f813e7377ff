/*
 * Fills the grid from KEYPAD_KEYS and keeps the buttons in keys_ in the same order, where key()
 * searches one by one for an exact, case-sensitive label.
 */
#include "workspace/keypad.h"

#include <QPushButton>

namespace workspace {

Keypad::Keypad() {
    for (int row = 0; row < KEYPAD_ROWS; ++row) {
        for (int column = 0; column < KEYPAD_COLUMNS; ++column) {
            auto* button = new QPushButton(QString::fromUtf8(KEYPAD_KEYS[row][column]));
            addWidget(button, row, column);
            keys_.append(button);
        }
    }
}

QPushButton* Keypad::key(const QString& text) const {
    for (QPushButton* button : keys_) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace workspace
