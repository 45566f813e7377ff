#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <string>

#include "app/styles.h"
#include "settings/settings_window.h"
#include "workspace/equation_solver.h"
#include "workspace/keypad.h"

namespace {

// The main window and its settings window, switched between the themes as a user does.
class ThemeSwitch : public testing::Test {
  protected:
    ThemeSwitch() : window(1600, 1000) {
        window.show();
        window.keypad->key("Settings")->click();
        settings = window.settings_window;
    }
    ~ThemeSwitch() override {
        qApp->setStyleSheet(QString());
        delete window.settings_window;
    }
    // The colour a key is painted with, read inside its left padding.
    std::string key_colour(const char* text) {
        QPushButton* key = window.keypad->key(text);
        const QImage image = key->grab().toImage();
        return image.pixelColor(8, image.height() / 2).name().toStdString();
    }
    void choose(void (SettingsWindow::*select)()) {
        (settings->*select)();
        settings->apply_button->click();
    }

    EquationSolver window;
    SettingsWindow* settings = nullptr;
};

struct KeyColour {
    const char* key;
    const char* dark;
};

const KeyColour KEY_COLOURS[] = {
    {"sin", "#5D4A7D"}, {"sqrt", "#5D4A7D"}, {"(", "#4D7D4A"},    {"+", "#7D4A4A"},
    {"x^y", "#4A7D6C"}, {"7", "#4A5B7D"},    {"Eval", "#4A5B7D"},
};

TEST_F(ThemeSwitch, KeysAreColouredInTheDarkTheme) {
    for (const KeyColour& k : KEY_COLOURS) {
        EXPECT_EQ(key_colour(k.key), QColor(k.dark).name().toStdString()) << k.key;
    }
}

TEST_F(ThemeSwitch, LightThenDarkRestoresTheColouredKeys) {
    choose(&SettingsWindow::select_light_mode);
    for (const KeyColour& k : KEY_COLOURS) {
        EXPECT_EQ(key_colour(k.key), "#007acc") << k.key;
    }
    EXPECT_EQ(window.keypad->key("sin")->window()->styleSheet(), app::LIGHT_STYLE);

    choose(&SettingsWindow::select_dark_mode);
    EXPECT_EQ(window.keypad->key("sin")->window()->styleSheet(), app::COMMON_STYLE);
    EXPECT_EQ(qApp->styleSheet(), app::COMMON_STYLE);
    for (const KeyColour& k : KEY_COLOURS) {
        EXPECT_EQ(key_colour(k.key), QColor(k.dark).name().toStdString()) << k.key;
    }
    EXPECT_EQ(settings->info_label->text(), "Style applied!");
}

TEST_F(ThemeSwitch, ApplyReachesHiddenWindowsAndTheLog) {
    // A tool window that exists but is not shown, dark as every window builds itself.
    QWidget hidden_tool;
    hidden_tool.setStyleSheet(app::COMMON_STYLE);
    auto* tool_button = new QPushButton("Plot", &hidden_tool);
    tool_button->setGeometry(0, 0, 200, 60);
    choose(&SettingsWindow::select_light_mode);
    EXPECT_EQ(hidden_tool.styleSheet(), app::LIGHT_STYLE);
    EXPECT_FALSE(hidden_tool.isVisible());
    EXPECT_EQ(window.styleSheet(), app::LIGHT_STYLE);
    EXPECT_EQ(settings->styleSheet(), app::LIGHT_STYLE);
    // The log is painted white in the light theme.
    const QImage log = window.result_display->grab().toImage();
    EXPECT_EQ(log.pixelColor(log.width() / 2, log.height() / 2).name().toStdString(), "#ffffff");
    // Shown later, the tool window comes up light.
    hidden_tool.show();
    const QImage button = tool_button->grab().toImage();
    EXPECT_EQ(button.pixelColor(8, button.height() / 2).name().toStdString(), "#007acc");
}

}  // namespace
