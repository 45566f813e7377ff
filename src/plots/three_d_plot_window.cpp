/*
 * Lets the user type a function, a domain and a resolution and opens the plot they ask for.
 * init_ui builds the fields and connects the two buttons; either click goes through
 * create_surface, which reads the other fields afresh, and a successful sample is made into a
 * figure and shown. Nothing sampled is kept between clicks.
 */
#include "plots/three_d_plot_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/styles.h"
#include "app/window.h"
#include "figure/figure_window.h"
#include "plots/surface_figures.h"

ThreeDPlotWindow::ThreeDPlotWindow() : QWidget(nullptr) {
    init_ui();
    // Sized before it is centred, since the centred position depends on the size.
    setFixedSize(600, 400);
    app::center_window(*this);
}

void ThreeDPlotWindow::init_ui() {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    function_input = new QLineEdit;
    function_input->setPlaceholderText(
        QStringLiteral("Enter z = f(x, y) (e.g., sin(x)*cos(y), sqrt(x**2 + y**2))"));
    domain_start = new QLineEdit(QStringLiteral("-5"));
    domain_end = new QLineEdit(QStringLiteral("5"));
    resolution = new QLineEdit(QStringLiteral("100"));

    grid->addWidget(new QLabel(QStringLiteral("Function z =")), 0, 0);
    // Spans three columns, to line up with the start, "to" and end of the domain row.
    grid->addWidget(function_input, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Domain:")), 1, 0);
    grid->addWidget(domain_start, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("to")), 1, 2);
    grid->addWidget(domain_end, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Resolution:")), 2, 0);
    grid->addWidget(resolution, 2, 1);

    auto* buttons = new QHBoxLayout;
    auto* plot_button = new QPushButton(QStringLiteral("Plot 3D Graph"));
    auto* contour_button = new QPushButton(QStringLiteral("Contour Plot"));
    connect(plot_button, &QPushButton::clicked, this, &ThreeDPlotWindow::plot_3d_graph);
    connect(contour_button, &QPushButton::clicked, this, &ThreeDPlotWindow::plot_contour);
    buttons->addWidget(plot_button);
    buttons->addWidget(contour_button);

    // Adding the nested layouts to the window's own gives their widgets this window as parent,
    // which then deletes them.
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
}

std::optional<plots::SampledSurface> ThreeDPlotWindow::create_surface(const QString& expr) {
    auto sampled =
        plots::sample_surface(expr, domain_start->text(), domain_end->text(), resolution->text());
    if (auto* failure = std::get_if<plots::SamplingFailure>(&sampled)) {
        QMessageBox::warning(this, QStringLiteral("Error"),
                             QStringLiteral("Invalid function: ") + failure->message);
        return std::nullopt;
    }
    // Moved out of the variant, not copied: at resolution 1000 the grid holds three arrays of a
    // million values.
    return std::get<plots::SampledSurface>(std::move(sampled));
}

void ThreeDPlotWindow::plot_3d_graph() {
    const std::optional<plots::SampledSurface> surface = create_surface(function_input->text());
    // create_surface has already shown the warning.
    if (!surface)
        return;
    figure::show(plots::make_surface_figure(*surface));
}

void ThreeDPlotWindow::plot_contour() {
    const std::optional<plots::SampledSurface> surface = create_surface(function_input->text());
    if (!surface)
        return;
    figure::show(plots::make_contour_figure(*surface));
}
