#pragma once
// The theme switcher: a mode button records the choice, Apply restyles the whole application.
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

class SettingsWindow : public QWidget {
    Q_OBJECT

  public:
    SettingsWindow();

    void init_ui();

  public slots:
    void select_light_mode();
    void select_dark_mode();
    void apply_style();

  public:
    QPushButton* light_mode_button = nullptr;
    QPushButton* dark_mode_button = nullptr;
    QPushButton* apply_button = nullptr;
    QLabel* info_label = nullptr;
    // The recorded choice: LIGHT_STYLE or COMMON_STYLE, none until a mode is selected.
    std::optional<QString> chosen_style;
};
