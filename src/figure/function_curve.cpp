/*
 * Keeps a curve's samples and root markers matched to the axes' view. follow_view compares the
 * current limits and box size with the view last sampled; when they differ it samples the function
 * again and passes the points to the base line and the roots to the markers. While x is autoscaled
 * it puts the first samples back instead. Hover evaluates the function at the pointer's x, so its
 * readout does not depend on sample spacing.
 */
#include "figure/function_curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figure/axes2d.h"
#include "figure/ticks.h"

namespace figure {

namespace {

// Samples taken to judge the y range when y follows the data.
constexpr int Y_PROBE_SAMPLES = 101;
// How far from the curve (vertically, in pixels) the pointer still tracks it.
constexpr double HOVER_PX = 8;

// f(x) with ten significant digits and "−" for negatives.
QString value_text(double y) {
    QString text = QString::number(std::abs(y), 'g', 10);
    if (y < 0)
        text.prepend(QChar(0x2212));
    return text;
}

}  // namespace

// The base is built before the members, so x and y are copied into it here and can still be moved
// into first_x_ and first_y_ below.
FunctionCurve::FunctionCurve(Axes2D& axes, std::vector<double> x, std::vector<double> y,
                             QColor color, QString label, SampleFunction sample, RootFinder roots)
    : Line2D(axes, x, y, color, std::move(label)),
      owner_(axes),
      sample_(std::move(sample)),
      roots_(std::move(roots)),
      first_x_(std::move(x)),
      first_y_(std::move(y)) {}

// Records what the markers hold at this moment as the set to restore later, so they must already
// carry their first roots and texts.
void FunctionCurve::set_root_markers(Markers* markers, QColor color, double zorder) {
    markers_ = markers;
    marker_color_ = color;
    marker_zorder_ = zorder;
    first_root_x_.clear();
    first_root_texts_.clear();
    if (markers) {
        first_root_x_ = markers->x();
        first_root_texts_ = markers->hover_texts();
    }
}

double FunctionCurve::value_at(double x) const {
    if (!sample_)
        return std::numeric_limits<double>::quiet_NaN();
    const double xs[] = {x};
    const std::vector<double> ys = sample_(xs);
    return ys.empty() ? std::numeric_limits<double>::quiet_NaN() : ys.front();
}

std::optional<HoverInfo> FunctionCurve::hover(QPointF pixel) const {
    if (!sample_ || !owner_.box().contains(pixel))
        return std::nullopt;
    const Transform t = owner_.data_to_pixels();
    // The x shown is rounded to what a pixel resolves, and f is taken at that x.
    const QString x_text = coordinate_text(t.inverted_map(pixel).x(), std::abs(1 / t.scale_x()));
    const double x = QString(x_text).replace(QChar(0x2212), '-').toDouble();
    const double y = value_at(x);
    if (!std::isfinite(y))
        return std::nullopt;
    const QPointF on_curve = t.map({x, y});
    if (std::abs(on_curve.y() - pixel.y()) > HOVER_PX)
        return std::nullopt;
    return HoverInfo{QString("x=%1  f(x)=%2").arg(x_text, value_text(y)), on_curve, color(), false};
}

std::optional<Interval> FunctionCurve::visible_y(const Interval& x) const {
    std::vector<double> xs(Y_PROBE_SAMPLES);
    for (int i = 0; i < Y_PROBE_SAMPLES; ++i)
        xs[i] = x.lo + x.span() * i / (Y_PROBE_SAMPLES - 1);
    double lo = INFINITY, hi = -INFINITY;
    for (double y : sample_(xs)) {
        if (std::isfinite(y)) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
    }
    // With no finite probe lo stays +inf and hi -inf, so this test also catches an undefined
    // range.
    if (!(lo <= hi))
        return std::nullopt;
    return padded_limits(lo, hi);
}

void FunctionCurve::show_roots(std::vector<double> x, std::vector<QString> texts) {
    if (!markers_) {
        // An empty list creates no markers, but it does clear existing ones.
        if (x.empty())
            return;
        markers_ = &owner_.scatter({}, {}, marker_color_, marker_zorder_);
    }
    std::vector<double> y(x.size(), 0.0);
    markers_->set_data(std::move(x), std::move(y), std::move(texts));
}

bool FunctionCurve::follow_view() {
    if (!sample_)
        return false;
    if (owner_.autoscale_x()) {
        // No recorded view means the first samples already show.
        if (!sampled_for_)
            return false;
        sampled_for_.reset();
        complete_ = true;
        set_data(first_x_, first_y_);
        if (markers_)
            show_roots(first_root_x_, first_root_texts_);
        return true;
    }
    // An autoscaled y stays out of the key, so y limits that move because of new samples do not
    // trigger another sampling.
    View view{owner_.xlim(), std::nullopt, owner_.box().size()};
    if (!owner_.autoscale_y())
        view.y = owner_.ylim();
    if (sampled_for_ && *sampled_for_ == view)
        return false;
    sampled_for_ = view;

    // Limits may run backwards on an inverted axis; the sampler and the root finder get them
    // ascending.
    const Interval x{std::min(view.x.lo, view.x.hi), std::max(view.x.lo, view.x.hi)};
    Interval y = view.y ? *view.y : visible_y(x).value_or(Interval{-1, 1});
    if (y.lo > y.hi)
        std::swap(y.lo, y.hi);
    const detail::SampledCurve curve = detail::sample_adaptively(
        sample_, {x.lo, x.hi, y.lo, y.hi, view.box.width(), view.box.height()}, budget_);
    complete_ = curve.complete;
    set_data(curve.x, curve.y);

    if (roots_) {
        std::vector<double> root_x;
        std::vector<QString> texts;
        for (RootMark& mark : roots_(x.lo, x.hi)) {
            root_x.push_back(mark.x);
            texts.push_back(std::move(mark.text));
        }
        show_roots(std::move(root_x), std::move(texts));
    }
    return true;
}

}  // namespace figure
