/*
 * Turns an already sampled surface into one of two figure models, a 3-D surface or a flat filled
 * contour map, and returns it to the caller as sole owner. Both builders select the dark preset,
 * make the figure, add axes, draw the grid, then attach a colour bar and labels. One mappable is
 * shared by the drawing and its bar, so colours and scale come from the same object. Titles are
 * LaTeX made from the parsed expression.
 */
#include "plots/surface_figures.h"

#include <algorithm>
#include <cmath>

#include "cas/printer.h"
#include "figure/axes3d.h"
#include "figure/colorbar.h"
#include "figure/contour3d.h"
#include "figure/figure.h"
#include "figure/filled_contour.h"
#include "figure/surface3d.h"
#include "plots/dark_figure_style.h"
#include "plots/figure_preset.h"

namespace plots {

namespace {

constexpr int SURFACE_STRIDE = 2;
constexpr double SURFACE_ALPHA = 0.8;
constexpr double PROJECTION_ALPHA = 0.5;
constexpr double COLORBAR_SHRINK = 0.5;
constexpr double COLORBAR_ASPECT = 5;
constexpr double LABEL_SIZE = 12;
constexpr double LABEL_PAD = 15;
constexpr double TICK_LABEL_SIZE = 10;
constexpr double GRID_WIDTH = 0.5;
constexpr double VIEW_ELEVATION = 25;
constexpr double VIEW_AZIMUTH = 45;
constexpr double TITLE_SIZE = 14;
constexpr double TITLE_PAD = 20;
constexpr int CONTOUR_LEVELS = 20;

QString latex_of(const SampledSurface& surface) {
    return QString::fromStdString(cas::latex(surface.expression));
}

}  // namespace

QString surface_title(const SampledSurface& surface) {
    return QStringLiteral("$z = %1$").arg(latex_of(surface));
}

QString contour_title(const SampledSurface& surface) {
    return QStringLiteral("Contour Plot of $z = %1$").arg(latex_of(surface));
}

// Subtracting a share of the absolute value moves the plane down for either sign: a minimum of 5
// gives 4.5, and -2 gives -2.2. A minimum of 0 gives 0, so the plane then touches the lowest
// point.
double projection_offset(const SampledSurface& surface) {
    const auto& z = surface.grid.z;
    // An empty grid counts as 0, since the end iterator must not be dereferenced.
    const double lowest = z.empty() ? 0.0 : *std::min_element(z.begin(), z.end());
    return lowest - 0.1 * std::abs(lowest);
}

std::unique_ptr<figure::Figure> make_surface_figure(const SampledSurface& surface) {
    // Must come before make_figure, which reads the current preset. The choice outlasts this call
    // and applies to later figures too.
    use_dark_background();
    auto fig = make_figure(10, 8);
    auto& axes = fig->add_axes_of<figure::Axes3D>();
    const figure::Colormap& viridis = figure::Colormap::viridis();
    auto mappable = std::make_shared<figure::ScalarMappable>(viridis);

    axes.plot_surface(surface.grid, SURFACE_STRIDE, SURFACE_STRIDE, mappable, SURFACE_ALPHA, true);
    // The contour lines get the colour map itself, not the mappable that the surface and bar
    // share.
    axes.contour(surface.grid, projection_offset(surface), viridis, PROJECTION_ALPHA);

    figure::ColorBar::Options bar;
    bar.shrink = COLORBAR_SHRINK;
    bar.aspect = COLORBAR_ASPECT;
    bar.tick_color = Qt::white;
    // Same opacity as the surface, so the bar's colours correspond to the drawn ones.
    bar.alpha = SURFACE_ALPHA;
    axes.set_side_bar(std::make_unique<figure::ColorBar>(fig->style(), mappable, bar));

    const QColor highlight(HIGHLIGHT_COLOR);
    const char* names[] = {"X", "Y", "Z"};
    // Axis indices 0, 1 and 2 follow the order of names.
    for (int axis = 0; axis < 3; ++axis)
        axes.set_axis_label(axis, QString::fromLatin1(names[axis]), highlight, LABEL_SIZE,
                            LABEL_PAD);
    axes.tick_params(TICK_LABEL_SIZE, QColor(TICK_COLOR));
    axes.set_pane_colors(Qt::transparent, QColor(GRID_COLOR));
    axes.view_init(VIEW_ELEVATION, VIEW_AZIMUTH);
    axes.grid(true, QColor(GRID_COLOR), GRID_WIDTH, Qt::DashLine);
    axes.set_title(surface_title(surface), highlight);
    axes.set_title_font(TITLE_SIZE, TITLE_PAD);
    fig->tight_layout();
    return fig;
}

std::unique_ptr<figure::Figure> make_contour_figure(const SampledSurface& surface) {
    use_dark_background();
    auto fig = make_figure(8, 6);
    figure::Axes2D& axes = fig->add_axes();
    auto mappable = std::make_shared<figure::ScalarMappable>(figure::Colormap::viridis());
    axes.add<figure::FilledContour>(surface.grid, CONTOUR_LEVELS, mappable);
    axes.set_tight_autoscale(true);
    // Default options here, unlike the shrunken, translucent bar of the 3-D figure.
    axes.set_side_bar(
        std::make_unique<figure::ColorBar>(fig->style(), mappable, figure::ColorBar::Options{}));

    const QColor highlight(HIGHLIGHT_COLOR);
    axes.set_title(contour_title(surface), highlight);
    axes.set_xlabel(QStringLiteral("X"), highlight);
    axes.set_ylabel(QStringLiteral("Y"), highlight);
    axes.set_facecolor(QColor(AXES_BACKGROUND));
    return fig;
}

}  // namespace plots
