#include "settings/settings_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/styles.h"

SettingsWindow::SettingsWindow() {
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(400, 300);
    init_ui();
    chosen_style.reset();
}

void SettingsWindow::init_ui() {
    auto* layout = new QVBoxLayout(this);
    light_mode_button = new QPushButton(QStringLiteral("Select Light Mode"));
    dark_mode_button = new QPushButton(QStringLiteral("Select Dark Mode"));
    apply_button = new QPushButton(QStringLiteral("Apply"));
    info_label = new QLabel(QStringLiteral("Customize your app appearance."));
    connect(light_mode_button, &QPushButton::clicked, this, &SettingsWindow::select_light_mode);
    connect(dark_mode_button, &QPushButton::clicked, this, &SettingsWindow::select_dark_mode);
    connect(apply_button, &QPushButton::clicked, this, &SettingsWindow::apply_style);
    layout->addWidget(light_mode_button);
    layout->addWidget(dark_mode_button);
    layout->addWidget(apply_button);
    layout->addWidget(info_label);
    setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
}

void SettingsWindow::select_light_mode() {
    chosen_style = QString::fromUtf8(app::LIGHT_STYLE);
    info_label->setText(QStringLiteral("Light Mode selected. Click Apply to change."));
}

void SettingsWindow::select_dark_mode() {
    chosen_style = QString::fromUtf8(app::COMMON_STYLE);
    info_label->setText(QStringLiteral("Dark Mode selected. Click Apply to change."));
}

void SettingsWindow::apply_style() {
    if (!chosen_style) {
        info_label->setText(QStringLiteral("No style selected. Please choose a mode."));
        return;
    }
    qApp->setStyleSheet(*chosen_style);
    // A window's own sheet wins over the application's, so each top-level widget (shown or
    // hidden, figure windows included) gets the chosen sheet as well. A window that was never
    // shown is polished first: the toolkit passes a new sheet on to the children only of a
    // polished window, and would leave its keys in the old theme when it is shown later.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        window->ensurePolished();
        window->setStyleSheet(*chosen_style);
    }
    info_label->setText(QStringLiteral("Style applied!"));
}
