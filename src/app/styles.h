#pragma once
// The two theme style sheets. COMMON_STYLE (dark) is the default and every window sets it on
// itself while it is built; LIGHT_STYLE is applied only from the settings window.

namespace app {

// clang-format off
// Rules 10 to 13 colour single keypad keys by their exact text; they follow the hover and
// pressed rules with the same specificity, so a coloured key keeps its colour under the mouse.
inline constexpr char COMMON_STYLE[] = R"sheet(QWidget {
    background-color: #2D2D30;
    color: #DCDCDC;
    font-family: 'Segoe UI', sans-serif;
    font-size: 16px;
}
QLabel {
    color: #8EB5FF;
    font-size: 18px;
    padding: 5px;
}
QLineEdit {
    background-color: #252526;
    border: 2px solid #3F3F46;
    border-radius: 5px;
    padding: 8px;
    font-size: 16px;
    selection-background-color: #3F3F46;
}
QLineEdit:focus {
    border: 2px solid #6C8CD5;
    background-color: #2D2D30;
}
QPushButton {
    background-color: #4A5B7D;
    border: none;
    border-radius: 5px;
    padding: 10px 20px;
    font-weight: bold;
    min-width: 100px;
    color: #DCDCDC;
}
QPushButton:hover {
    background-color: #5C6D8F;
}
QPushButton:pressed {
    background-color: #3A4B6D;
}
QTextEdit {
    background-color: #252526;
    border: 2px solid #3F3F46;
    border-radius: 5px;
    padding: 10px;
    font-family: 'Consolas', monospace;
    font-size: 14px;
    color: #DCDCDC;
}
QTextEdit:focus {
    border: 2px solid #6C8CD5;
}
QPushButton[text="sin"], QPushButton[text="cos"], QPushButton[text="tan"],
QPushButton[text="pi"], QPushButton[text="exp"], QPushButton[text="sqrt"] {
    background-color: #5D4A7D;
}
QPushButton[text="("], QPushButton[text=")"] {
    background-color: #4D7D4A;
}
QPushButton[text="/"], QPushButton[text="*"], QPushButton[text="-"], QPushButton[text="+"] {
    background-color: #7D4A4A;
}
QPushButton[text="x^y"] {
    background-color: #4A7D6C;
}
)sheet";

inline constexpr char LIGHT_STYLE[] = R"sheet(QWidget {
    background-color: #f9f9f9;
    color: #333333;
    font-family: 'Segoe UI', sans-serif;
    font-size: 16px;
}
QLabel {
    color: #333333;
    font-size: 18px;
    padding: 5px;
}
QLineEdit {
    background-color: #ffffff;
    border: 2px solid #cccccc;
    border-radius: 5px;
    padding: 8px;
    font-size: 16px;
    selection-background-color: #cccccc;
}
QLineEdit:focus {
    border: 2px solid #007acc;
    background-color: #ffffff;
}
QPushButton {
    background-color: #007acc;
    border: none;
    border-radius: 5px;
    padding: 10px 20px;
    font-weight: bold;
    min-width: 100px;
    color: #ffffff;
}
QPushButton:hover {
    background-color: #005a9e;
}
QPushButton:pressed {
    background-color: #004578;
}
QTextEdit {
    background-color: #ffffff;
    border: 2px solid #cccccc;
    border-radius: 5px;
    padding: 10px;
    font-family: 'Consolas', monospace;
    font-size: 14px;
    color: #333333;
}
QTextEdit:focus {
    border: 2px solid #007acc;
}
)sheet";
// clang-format on

}  // namespace app
