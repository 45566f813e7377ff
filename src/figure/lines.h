#pragma once
#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <optional>
#include <vector>

#include "figure/artist.h"

namespace figure {

class Axes2D;

// Maps "-", "--", ":" and "-." to pen styles; anything else is a solid line.
Qt::PenStyle line_style(const char* style);

// Default stacking orders (the grid is drawn below every artist): markers at 1, curves and
// reference lines at 2 (give markers 3 to put them above curves), annotations at 3, the legend
// at 5. The axes frame and ticks come between 2 and 3.
inline constexpr double MARKERS_ZORDER = 1;
inline constexpr double LINE_ZORDER = 2;
inline constexpr double TEXT_ZORDER = 3;
inline constexpr double LEGEND_ZORDER = 5;

// A curve through points in data coordinates. A NaN or an infinity in x or y breaks the line:
// the finite runs are drawn as separate pieces.
class Line2D : public Artist {
  public:
    Line2D(Axes2D& axes, std::vector<double> x, std::vector<double> y, QColor color, QString label);

    void draw(Renderer& renderer) const override;
    DataLimits data_limits() const override;
    std::vector<LegendEntry> legend_entries() const override;

    const std::vector<double>& x() const { return x_; }
    const std::vector<double>& y() const { return y_; }
    void set_data(std::vector<double> x, std::vector<double> y);

    QColor color() const { return color_; }
    void set_color(QColor color);
    const QString& label() const { return label_; }
    void set_label(QString label);
    double width() const { return width_; }  // points
    void set_width(double points);
    Qt::PenStyle style() const { return style_; }
    void set_style(Qt::PenStyle style);

    // The finite runs of at least one point, in data coordinates.
    std::vector<QPolygonF> pieces() const;

    // Also break the line where the samples jump across a pole (1/x at 0, tan x at π/2):
    // y changes sign between two samples, grows in size towards them from both sides, and the
    // jump spans more than half of the curve's y range. Off by default: the samples are drawn
    // as given.
    void set_break_at_poles(bool on);
    bool break_at_poles() const { return break_at_poles_; }

  private:
    Axes2D& axes_;
    std::vector<double> x_, y_;
    QColor color_;
    QString label_;
    double width_;
    Qt::PenStyle style_ = Qt::SolidLine;
    bool break_at_poles_ = false;
};

// Round point markers at data positions (non-finite positions are skipped).
class Markers : public Artist {
  public:
    Markers(Axes2D& axes, std::vector<double> x, std::vector<double> y, QColor color,
            double zorder);

    void draw(Renderer& renderer) const override;
    DataLimits data_limits() const override;
    std::vector<LegendEntry> legend_entries() const override;

    const std::vector<double>& x() const { return x_; }
    const std::vector<double>& y() const { return y_; }
    // New positions; `hover_texts` one per position, or none.
    void set_data(std::vector<double> x, std::vector<double> y,
                  std::vector<QString> hover_texts = {});
    std::vector<QPointF> positions() const;
    // What the window shows while the pointer rests on the marker at index i.
    void set_hover_texts(std::vector<QString> texts);
    const std::vector<QString>& hover_texts() const { return hover_texts_; }
    // The index (into x() and y()) of the drawn marker nearest to `pixel`, if its centre lies
    // within `radius_px` pixels.
    std::optional<std::size_t> marker_near(QPointF pixel, double radius_px) const;
    // The hover text of the marker under `pixel` (within a few pixels of its edge).
    std::optional<HoverInfo> hover(QPointF pixel) const override;
    QColor color() const { return color_; }
    void set_color(QColor color);
    double size() const { return size_; }  // diameter in points
    void set_size(double points);
    const QString& label() const { return label_; }
    void set_label(QString label);

  private:
    Axes2D& axes_;
    std::vector<double> x_, y_;
    QColor color_;
    double size_;
    QString label_;
    std::vector<QString> hover_texts_;
};

// A line across the whole axes at a fixed data value of one axis.
class ReferenceLine : public Artist {
  public:
    enum class Orientation { horizontal, vertical };
    ReferenceLine(Axes2D& axes, Orientation orientation, double value, QColor color, double width,
                  Qt::PenStyle style, double alpha);

    void draw(Renderer& renderer) const override;
    DataLimits data_limits() const override;

    Orientation orientation() const { return orientation_; }
    double value() const { return value_; }
    QColor color() const { return color_; }
    double width() const { return width_; }  // points
    Qt::PenStyle style() const { return style_; }
    double alpha() const { return alpha_; }

  private:
    Axes2D& axes_;
    Orientation orientation_;
    double value_;
    QColor color_;
    double width_;
    Qt::PenStyle style_;
    double alpha_;
};

}  // namespace figure
