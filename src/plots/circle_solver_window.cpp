/*
 * Reads three text fields as doubles and, when all of them parse, passes them to the circle figure
 * builder and shows the result. The button's click signal is the link between the form and the
 * plot.
 */
#include "plots/circle_solver_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "app/styles.h"
#include "app/window.h"
#include "figure/figure_window.h"
#include "plots/circle_figure.h"
#include "plots/float_text.h"

namespace {

// Empty text gives no value, as does a comma decimal such as "2,5"; the accepted grammar is that
// of parse_float.
std::optional<double> field_value(const QLineEdit& field) {
    return plots::parse_float(field.text().trimmed().toStdString());
}

}  // namespace

CircleSolverWindow::CircleSolverWindow() : QWidget(nullptr) {
    init_ui();
    // The size is settled before centring, so the window is placed with its final dimensions.
    setFixedSize(500, 350);
    app::center_window(*this);
}

void CircleSolverWindow::init_ui() {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Enter circle parameters:\n(x - h)² + (y - k)² = r²"));
    h_input = new QLineEdit;
    h_input->setPlaceholderText(QStringLiteral("Enter h (x-coordinate of center)"));
    k_input = new QLineEdit;
    k_input->setPlaceholderText(QStringLiteral("Enter k (y-coordinate of center)"));
    r_input = new QLineEdit;
    r_input->setPlaceholderText(QStringLiteral("Enter r (radius)"));
    auto* plot_button = new QPushButton(QStringLiteral("Plot Circle"));
    connect(plot_button, &QPushButton::clicked, this, &CircleSolverWindow::plot_circle);

    // The widgets were made without a parent; adding them to this window's layout makes the window
    // their owner, so they need no delete.
    layout->addWidget(label);
    layout->addWidget(h_input);
    layout->addWidget(k_input);
    layout->addWidget(r_input);
    layout->addWidget(plot_button);
    setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
}

void CircleSolverWindow::plot_circle() {
    const std::optional<double> h = field_value(*h_input);
    const std::optional<double> k = field_value(*k_input);
    const std::optional<double> r = field_value(*r_input);
    // One warning covers any number of bad fields. Only the parse is checked, so a zero or
    // negative r goes on to the plot.
    if (!h || !k || !r) {
        QMessageBox::warning(this, QStringLiteral("Error"),
                             QStringLiteral("Invalid numeric values"));
        return;
    }
    figure::show(plots::make_circle_figure(*h, *k, *r));
}
