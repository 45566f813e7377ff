/*
 * Applies the shared dark palette to a figure the caller already has, in two steps that keep no
 * state between them, so the caller decides what is drawn in between.
 */
#include "plots/dark_figure_style.h"

#include "figure/axes2d.h"
#include "figure/figure.h"
#include "figure/renderer.h"

namespace plots {

void DarkFigureStyle::apply_frame(figure::Figure& figure, figure::Axes2D& axes) {
    figure.set_facecolor(QColor(FIGURE_BACKGROUND));
    axes.set_facecolor(QColor(AXES_BACKGROUND));
}

void DarkFigureStyle::apply_finish(figure::Axes2D& axes) {
    const QColor highlight(HIGHLIGHT_COLOR);
    axes.axhline(0, highlight, 1.0, figure::line_style("--"), 0.7);
    axes.axvline(0, highlight, 1.0, figure::line_style("--"), 0.7);
    // Only the colours change; texts set earlier (or later) stay as they are.
    axes.set_xlabel(axes.xlabel(), highlight);
    // The setter takes text and colour together, hence the current text is read and handed back.
    axes.set_ylabel(axes.ylabel(), highlight);
    axes.set_title(axes.title(), highlight);
    axes.tick_params(QColor(TICK_COLOR));
    axes.grid(true, QColor(GRID_COLOR));
}

}  // namespace plots
