/*
 * Turns a centre and radius into a finished figure: it samples the circle into x and y arrays,
 * draws curve, centre and annotation, and leaves showing the result to the caller. The order
 * matters at the start, because a figure takes its preset when it is made, so the dark preset is
 * selected before that.
 */
#include "plots/circle_figure.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "cas/numeric_function.h"
#include "figure/figure.h"
#include "plots/dark_figure_style.h"
#include "plots/figure_preset.h"
#include "plots/float_text.h"

namespace plots {

namespace {

QString number(double value) {
    return QString::fromStdString(float_text(value));
}

constexpr int CIRCLE_SAMPLES = 300;
constexpr double ANNOTATION_OFFSET = 0.5;
constexpr double ANNOTATION_FONT_SIZE = 12;

}  // namespace

// The right side is the squared radius, so r = 3 prints "9.0" and r = 2.5 prints "6.25". A
// negative centre keeps its own sign: h = -1 gives "(x - -1.0)²".
QString circle_legend_text(double h, double k, double r) {
    return QStringLiteral("(x - %1)² + (y - %2)² = %3").arg(number(h), number(k), number(r * r));
}

QString circle_center_text(double h, double k) {
    return QStringLiteral("Center (%1, %2)").arg(number(h), number(k));
}

std::unique_ptr<figure::Figure> make_circle_figure(double h, double k, double r) {
    use_dark_background();
    auto fig = make_figure(6, 6);
    figure::Axes2D& axes = fig->add_axes();
    DarkFigureStyle::apply_frame(*fig, axes);

    const std::vector<double> theta = cas::linspace(0, 2 * std::numbers::pi, CIRCLE_SAMPLES);
    std::vector<double> x(theta.size()), y(theta.size());
    for (std::size_t i = 0; i < theta.size(); ++i) {
        x[i] = h + r * std::cos(theta[i]);
        y[i] = k + r * std::sin(theta[i]);
    }
    const QColor highlight(HIGHLIGHT_COLOR);
    axes.plot(std::move(x), std::move(y), QColor(CURVE_COLOR), circle_legend_text(h, k, r));
    axes.scatter({h}, {k}, highlight, POINT_ZORDER);
    figure::ArrowProps arrow;
    arrow.arrowstyle = QStringLiteral("->");
    arrow.color = highlight;
    // The offset is fixed and does not scale with r: a centre at (1, 2) pairs with the position
    // (1.5, 2.5).
    axes.annotate(circle_center_text(h, k), QPointF(h, k),
                  QPointF(h + ANNOTATION_OFFSET, k + ANNOTATION_OFFSET), highlight,
                  ANNOTATION_FONT_SIZE, arrow);

    DarkFigureStyle::apply_finish(axes);
    axes.legend();
    axes.set_aspect_equal(true);
    return fig;
}

}  // namespace plots
