#pragma once
#include <QColor>
#include <QSizeF>
#include <optional>

#include "figure/detail/adaptive_sampling.h"
#include "figure/function_source.h"
#include "figure/lines.h"
#include "figure/transform.h"

namespace figure {

// The curve of y = f(x), drawn from samples that follow the view: while the axes' x limits
// come from the data (the first view, and Home), the first samples it was given; once they
// are fixed (pan, zoom), samples taken afresh over the visible x range, densely where the curve
// bends and broken at poles. Its root markers follow the view in the same way, showing the
// roots the root finder reports for the visible range. Values and roots come from the owner's
// callables: the curve knows nothing of where they come from. The pointer near the curve gets
// a tracking dot on it and the point's coordinates.
class FunctionCurve : public Line2D {
  public:
    FunctionCurve(Axes2D& axes, std::vector<double> x, std::vector<double> y, QColor color,
                  QString label, SampleFunction sample, RootFinder roots = {});

    // The markers that show the roots: `markers` as the first view shows them, or none, in
    // which case they are made (in `color`, at `zorder`) once a root comes into view.
    void set_root_markers(Markers* markers, QColor color, double zorder);
    Markers* root_markers() const { return markers_; }

    // Brings samples and root markers up to date with the axes' view; true when they changed.
    bool follow_view() override;
    // Near the curve: a tracking dot on it at the pointer's x, and "x=…  f(x)=…".
    std::optional<HoverInfo> hover(QPointF pixel) const override;
    // Whether the last sampling finished within its budget.
    bool sampling_complete() const { return complete_; }
    void set_sampling_budget(const detail::SamplingBudget& budget) { budget_ = budget; }

    // f at one x (NaN where undefined).
    double value_at(double x) const;

  private:
    struct View {
        Interval x;
        std::optional<Interval> y;  // none: y follows the data
        QSizeF box;
        friend bool operator==(const View&, const View&) = default;
    };
    std::optional<Interval> visible_y(const Interval& x) const;
    void show_roots(std::vector<double> x, std::vector<QString> texts);

    Axes2D& owner_;
    SampleFunction sample_;
    RootFinder roots_;
    detail::SamplingBudget budget_;
    // The first samples and markers, shown again whenever x follows the data.
    std::vector<double> first_x_, first_y_;
    std::vector<double> first_root_x_;
    std::vector<QString> first_root_texts_;
    Markers* markers_ = nullptr;
    QColor marker_color_;
    double marker_zorder_ = MARKERS_ZORDER;
    // The view the samples were taken for; none while the first samples show.
    std::optional<View> sampled_for_;
    bool complete_ = true;
};

}  // namespace figure
