/*
 * Checks the settings window through its own widgets: a mode button records a style sheet in
 * chosen_style, and Apply then sets that sheet on the application and its top-level windows. The
 * fixture starts with the dark sheet on all of them, so a later difference comes from the clicks.
 * Tests that hold for both modes run on a parameterised fixture, fed one Choice for light and one
 * for dark.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "app/styles.h"
#include "settings/settings_window.h"

namespace {

// A settings window beside two other top-level windows, one of them never shown.
class Settings : public testing::Test {
  protected:
    Settings() {
        qApp->setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
        shown_window.setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
        shown_window.show();
        // Made without show(), yet still a top-level widget because it has no parent.
        hidden_window = std::make_unique<QWidget>();
        hidden_window->setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
        settings.show();
    }
    // qApp outlives the test, so a sheet left on it would leak into tests that run later.
    ~Settings() override { qApp->setStyleSheet(QString()); }

    // topLevelWidgets() lists hidden windows too, so the loop also covers hidden_window; the
    // checks after it show that restyling reached that window without making it visible.
    void expect_every_sheet(const char* sheet) {
        EXPECT_EQ(qApp->styleSheet(), sheet);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            EXPECT_EQ(top->styleSheet(), sheet) << top->metaObject()->className();
        }
        EXPECT_EQ(hidden_window->styleSheet(), sheet);
        EXPECT_FALSE(hidden_window->isVisible());
    }

    QWidget shown_window;
    std::unique_ptr<QWidget> hidden_window;
    SettingsWindow settings;
};

TEST_F(Settings, WindowStartsAsDescribed) {
    EXPECT_EQ(settings.windowTitle(), "Settings");
    EXPECT_EQ(settings.minimumSize(), QSize(400, 300));
    EXPECT_EQ(settings.maximumSize(), QSize(400, 300));
    EXPECT_EQ(settings.size(), QSize(400, 300));
    EXPECT_EQ(settings.parentWidget(), nullptr);
    EXPECT_EQ(settings.styleSheet(), app::COMMON_STYLE);
    EXPECT_EQ(settings.info_label->text(), "Customize your app appearance.");
    EXPECT_FALSE(settings.chosen_style.has_value());

    auto* layout = qobject_cast<QVBoxLayout*>(settings.layout());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->count(), 4);
    const QWidget* expected[] = {settings.light_mode_button, settings.dark_mode_button,
                                 settings.apply_button, settings.info_label};
    const char* texts[] = {"Select Light Mode", "Select Dark Mode", "Apply"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layout->itemAt(i)->widget(), expected[i]) << i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<const QPushButton*>(expected[i])->text(), texts[i]);
    }
}

TEST_F(Settings, ApplyBeforeAnyChoiceChangesNothing) {
    settings.apply_button->click();
    EXPECT_EQ(settings.info_label->text(), "No style selected. Please choose a mode.");
    EXPECT_FALSE(settings.chosen_style.has_value());
    expect_every_sheet(app::COMMON_STYLE);
}

// The button is a pointer to member because the parameters are built before a SettingsWindow
// exists; the test binds it to its own window with settings.*.
struct Choice {
    QPushButton* SettingsWindow::*button;
    const char* sheet;
    const char* selected_text;
};

void PrintTo(const Choice& c, std::ostream* out) {
    *out << c.selected_text;
}

// Settings already derives from testing::Test, so only WithParamInterface is added; TestWithParam
// would bring in a second Test base.
class Choosing : public Settings, public testing::WithParamInterface<Choice> {};

TEST_P(Choosing, SelectingOnlyRecordsTheChoice) {
    (settings.*GetParam().button)->click();
    EXPECT_EQ(settings.info_label->text(), GetParam().selected_text);
    ASSERT_TRUE(settings.chosen_style.has_value());
    EXPECT_EQ(*settings.chosen_style, GetParam().sheet);
    expect_every_sheet(app::COMMON_STYLE);
}

// Light is applied first because the dark sheet equals the starting one: without that step the
// dark case's sheet check would pass even if Apply set nothing.
TEST_P(Choosing, ApplyRestylesTheApplicationAndEveryTopLevelWidget) {
    settings.light_mode_button->click();
    settings.apply_button->click();
    (settings.*GetParam().button)->click();
    settings.apply_button->click();
    EXPECT_EQ(settings.info_label->text(), "Style applied!");
    expect_every_sheet(GetParam().sheet);
    // Apply again re-applies the recorded choice.
    hidden_window->setStyleSheet(QString());
    settings.apply_button->click();
    expect_every_sheet(GetParam().sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Choosing,
    testing::Values(Choice{&SettingsWindow::light_mode_button, app::LIGHT_STYLE,
                           "Light Mode selected. Click Apply to change."},
                    Choice{&SettingsWindow::dark_mode_button, app::COMMON_STYLE,
                           "Dark Mode selected. Click Apply to change."}));

TEST_F(Settings, LightThemePaintsTheWindowsLight) {
    settings.light_mode_button->click();
    settings.apply_button->click();
    // Reads rendered pixels, so a sheet that is set but has no effect fails. The button is sampled
    // at x = 8, half-way down, to stay clear of its centred caption.
    const QImage image = settings.grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2).name(), "#f9f9f9");
    const QImage button = settings.apply_button->grab().toImage();
    EXPECT_EQ(button.pixelColor(8, button.height() / 2).name(), "#007acc");

    settings.dark_mode_button->click();
    settings.apply_button->click();
    EXPECT_EQ(settings.grab().toImage().pixelColor(2, 2).name(), "#2d2d30");
}

TEST_F(Settings, StatusAndChoiceSurviveClosing) {
    settings.dark_mode_button->click();
    settings.close();
    settings.show();
    EXPECT_EQ(settings.info_label->text(), "Dark Mode selected. Click Apply to change.");
    ASSERT_TRUE(settings.chosen_style.has_value());
    EXPECT_EQ(*settings.chosen_style, app::COMMON_STYLE);
}

}  // namespace
