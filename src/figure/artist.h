#pragma once
#include <QColor>
#include <QPointF>
#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "figure/transform.h"

namespace figure {

class Renderer;

// The extent of an artist's data on each axis; an axis the artist does not reach is empty.
struct DataLimits {
    std::optional<Interval> x, y, z;

    // Grows this to cover `other` too.
    void merge(const DataLimits& other);
    // Grows one axis to cover `v` (non-finite values are ignored).
    static void widen(std::optional<Interval>& range, double v);
    // The same for every value of a grid's row or column.
    static void widen(std::optional<Interval>& range, std::span<const double> values);
};

// One row of a legend: a label with a short line or a marker in the artist's colour.
struct LegendEntry {
    QString label;
    QColor color;
    bool is_marker = false;
    double width = 1.5;  // curve width in points
    Qt::PenStyle style = Qt::SolidLine;
};

// What the pointer resting on an artist shows: a text for the status line, a tooltip beside the
// pointer, and a tracking dot drawn by the window.
struct HoverInfo {
    QString text;
    std::optional<QPointF> dot;  // in pixels
    QColor dot_color;
    bool tooltip = false;
};

// Everything drawable. Setters mark the artist stale; staleness climbs through the parents to
// the figure, which tells its window to repaint.
class Artist {
  public:
    virtual ~Artist() = default;
    Artist() = default;
    Artist(const Artist&) = delete;
    Artist& operator=(const Artist&) = delete;

    virtual void draw(Renderer& renderer) const = 0;

    // The data this artist shows, for autoscaling; nothing by default.
    virtual DataLimits data_limits() const { return {}; }
    // The rows this artist adds to a legend; none by default.
    virtual std::vector<LegendEntry> legend_entries() const { return {}; }
    // Brings the artist up to date with its axes' view and box before drawing (a curve that
    // samples its function again for the visible range); true when it changed.
    virtual bool follow_view() { return false; }
    // What the pointer at `pixel` shows when it rests on this artist; nothing by default.
    virtual std::optional<HoverInfo> hover(QPointF /*pixel*/) const { return std::nullopt; }

    bool visible() const { return visible_; }
    void set_visible(bool visible);
    // Higher z-order draws later, above lower ones; equal orders keep their creation order.
    double zorder() const { return zorder_; }
    void set_zorder(double z);

    bool stale() const { return stale_; }
    virtual void set_stale();
    void clear_stale() { stale_ = false; }

    Artist* parent() const { return parent_; }
    void set_parent(Artist* parent) { parent_ = parent; }

  protected:
    explicit Artist(double zorder) : zorder_(zorder) {}
    // Called on the parent when one of its children became stale (before its own set_stale).
    virtual void child_changed() {}

  private:
    Artist* parent_ = nullptr;
    bool visible_ = true;
    bool stale_ = true;
    double zorder_ = 0;
};

// Whether a label belongs in a legend: not empty and not starting with '_'.
bool shows_in_legend(const QString& label);

}  // namespace figure
