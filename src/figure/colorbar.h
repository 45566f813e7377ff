#pragma once
#include <QColor>
#include <QRectF>
#include <memory>
#include <vector>

#include "figure/axes.h"
#include "figure/scalar_mappable.h"

namespace figure {

// A vertical colour bar beside an axes that explains a shared colour mapping: a smooth
// gradient for a continuous one, one block per band for a banded one (filled contours), with
// ticks and labels at its right. It takes a strip of `fraction` of the axes' cell, `pad` of
// it as a gap; the bar is `shrink` times the axes' height and `aspect` times longer than wide,
// centred beside the axes.
class ColorBar : public AxesSideBar {
  public:
    struct Options {
        double shrink = 1.0;
        double aspect = 20;
        double fraction = 0.15;
        double pad = 0.05;
        QColor tick_color;   // marks and labels; invalid: the style's tick colour
        double alpha = 1.0;  // opacity of the colours
    };

    ColorBar(const Style& style, std::shared_ptr<const ScalarMappable> mappable, Options options);

    void draw(Renderer& renderer) const override;
    double fraction() const override { return options_.fraction; }
    double pad() const override { return options_.pad; }
    void place(const QRectF& strip, const QRectF& axes_box) override;
    QRectF bar_box() const override { return bar_; }
    QRectF outer_box() const override;

    const Options& options() const { return options_; }
    const ScalarMappable& mappable() const { return *mappable_; }
    // The values of the ticks along the bar and their labels.
    std::vector<double> ticks() const;
    std::vector<QString> tick_labels() const;
    // The value at a height in pixels along the bar.
    double value_at(double y_px) const;

  private:
    double y_of(double value) const;

    Style style_;
    std::shared_ptr<const ScalarMappable> mappable_;
    Options options_;
    QRectF bar_;
};

}  // namespace figure
