#pragma once
#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "figure/axes.h"
#include "figure/legend.h"
#include "figure/lines.h"
#include "figure/style.h"
#include "figure/text.h"
#include "figure/transform.h"

namespace figure {

// One set of 2-D axes: view limits, the artists drawn inside, ticks, grid and axis labels.
// Coordinates chain data -> axes fraction (by the view limits) -> pixels (by the box); artists
// keep data coordinates only, so pan and zoom change nothing but limits.
class Axes2D : public Axes {
  public:
    explicit Axes2D(const Style& style);
    ~Axes2D() override;

    // --- artists ---
    // A curve; NaN or infinity breaks it. An invalid colour takes the next of the style's cycle.
    Line2D& plot(std::vector<double> x, std::vector<double> y, QColor color = {},
                 QString label = {});
    // Point markers; `zorder` 3 puts them above curves (which sit at 2).
    Markers& scatter(std::vector<double> x, std::vector<double> y, QColor color,
                     double zorder = MARKERS_ZORDER);
    // Lines across the whole axes. `width` in points, `alpha` the opacity from 0 to 1.
    ReferenceLine& axhline(double y, QColor color, double width = 1.0,
                           Qt::PenStyle style = Qt::SolidLine, double alpha = 1.0);
    ReferenceLine& axvline(double x, QColor color, double width = 1.0,
                           Qt::PenStyle style = Qt::SolidLine, double alpha = 1.0);
    // Text anchored at `xytext` with an arrow to `xy` (data coordinates); `fontsize` in points.
    Annotation& annotate(QString text, QPointF xy, QPointF xytext, QColor color,
                         double fontsize = 10, ArrowProps arrow = {});
    // Any artist made for these axes (its constructor takes the axes first).
    template <class T, class... Args>
    T& add(Args&&... args) {
        return adopt_artist(std::make_unique<T>(*this, std::forward<Args>(args)...));
    }
    // Shows a legend of the labelled curves and markers (replacing an earlier one).
    Legend& legend(LegendLocation location = LegendLocation::best);
    const Legend* legend_artist() const { return legend_.get(); }

    // --- decoration ---
    void set_xlabel(QString text, QColor color = {});
    void set_ylabel(QString text, QColor color = {});
    const QString& xlabel() const { return xlabel_; }
    QColor xlabel_color() const { return xlabel_color_; }
    const QString& ylabel() const { return ylabel_; }
    QColor ylabel_color() const { return ylabel_color_; }

    // Colour of tick marks and tick labels on both axes.
    void tick_params(QColor color);
    QColor tick_color() const { return tick_color_; }
    void grid(bool on, QColor color = {});
    bool grid_on() const { return grid_on_; }
    QColor grid_color() const { return grid_color_; }

    // One data unit has the same length on screen on both axes: the view limits widen on the
    // axis that has room to spare, so the box keeps filling its place in the figure.
    void set_aspect_equal(bool on = true);
    bool aspect_equal() const { return aspect_equal_; }

    // --- limits ---
    // Fixed limits; autoscale() returns the axes it names to the data limits with a 5% margin.
    void set_xlim(double lo, double hi);
    void set_ylim(double lo, double hi);
    void autoscale(bool x = true, bool y = true);
    bool autoscale_x() const { return !xlim_; }
    bool autoscale_y() const { return !ylim_; }
    // Data limits without margins (filled contours fill the box edge to edge).
    void set_tight_autoscale(bool on);
    // The limits asked for (fixed, or from the data), before equal scaling widens them.
    Interval requested_xlim() const;
    Interval requested_ylim() const;
    // The limits drawn in the current box (equal scaling applied).
    Interval xlim() const;
    Interval ylim() const;
    // The extent of the data: curves, markers and the values of reference lines. Empty axes or
    // all-NaN data give nothing.
    std::optional<Interval> data_xrange() const;
    std::optional<Interval> data_yrange() const;

    // --- view changes (from a window's mouse) ---
    // Moves the view so that the data under `from_px` comes under `to_px`.
    void pan_pixels(QPointF from_px, QPointF to_px);
    void drag_view(QPointF from_px, QPointF to_px) override { pan_pixels(from_px, to_px); }
    // Scales the view around the data point under `centre_px`; factor < 1 zooms in.
    void zoom_at(QPointF centre_px, double factor) override;
    // Shows the data inside the pixel rectangle `rect_px` (ignored if it is degenerate).
    void zoom_to_pixel_rect(const QRectF& rect_px) override;
    // "x=…  y=…" to the precision one pixel resolves.
    QString cursor_text(QPointF pixel) const override;
    // The limits; automatic ones stay automatic.
    std::any saved_view() const override;
    void restore_view(const std::any& view) override;

    // --- layout and transforms ---
    Transform data_to_axes() const;
    Transform axes_to_pixels() const;
    Transform data_to_pixels() const;
    QPointF to_pixels(QPointF data) const { return data_to_pixels().map(data); }
    QPointF to_data(QPointF pixel) const { return data_to_pixels().inverted_map(pixel); }
    QMarginsF decoration_margins() const override;

  protected:
    void draw_background(Renderer& renderer) const override;
    void draw_decoration(Renderer& renderer) const override;
    void draw_labels(Renderer& renderer) const override;
    double decoration_zorder() const override;
    std::vector<Artist*> extra_artists() const override;

  private:
    QColor next_cycle_color();
    void draw_ticks_and_grid(Renderer& renderer, bool grid_pass) const;
    void draw_frame(Renderer& renderer) const;

    std::unique_ptr<Legend> legend_;
    std::optional<Interval> xlim_, ylim_;
    bool aspect_equal_ = false;
    bool tight_autoscale_ = false;
    std::size_t cycle_index_ = 0;

    QString xlabel_, ylabel_;
    QColor xlabel_color_, ylabel_color_;
    QColor tick_color_, grid_color_;
    bool grid_on_ = false;
};

}  // namespace figure
