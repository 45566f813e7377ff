#pragma once
#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <any>
#include <memory>
#include <optional>
#include <vector>

#include "figure/artist.h"
#include "figure/style.h"

namespace figure {

// Something drawn beside an axes in a strip that the layout takes from the axes' cell (a colour
// bar). The layout tells it the strip; it tells the layout how far its labels reach beyond it.
class AxesSideBar : public Artist {
  public:
    // Fractions of the cell's width: the whole strip, and the gap between the axes and the bar.
    virtual double fraction() const = 0;
    virtual double pad() const = 0;
    // Places the bar in `strip`, which lies right of the axes box `axes_box`.
    virtual void place(const QRectF& strip, const QRectF& axes_box) = 0;
    // The bar's own rectangle, and everything it draws (bar, ticks and labels).
    virtual QRectF bar_box() const = 0;
    virtual QRectF outer_box() const = 0;

  protected:
    explicit AxesSideBar(double zorder) : Artist(zorder) {}
};

// What every kind of axes has: a place in the figure, a face and a frame, a title, the artists
// drawn inside, a z-ordered draw loop and the view changes a window's mouse asks for. Kinds
// differ in how data reaches pixels (2-D limits, 3-D projection) and what dragging does.
class Axes : public Artist {
  public:
    explicit Axes(const Style& style);
    ~Axes() override;

    // Background, artists in z-order with the frame and ticks at `decoration_zorder()`, then
    // labels, title and a side bar.
    void draw(Renderer& renderer) const final;

    // --- artists ---
    const std::vector<std::unique_ptr<Artist>>& artists() const { return artists_; }
    // The artists of one kind, in the order they were added.
    template <class T>
    std::vector<const T*> artists_of() const {
        std::vector<const T*> found;
        for (const auto& artist : artists_) {
            if (const auto* typed = dynamic_cast<const T*>(artist.get()))
                found.push_back(typed);
        }
        return found;
    }
    // The extent of all artists' data, kept until an artist changes.
    const DataLimits& artist_limits() const;
    // Lets every artist follow the current view and box; true when any changed. An artist may
    // add artists while it follows (markers for roots that came into view).
    bool follow_view() override;
    // What the topmost visible artist under `pixel` shows, if any.
    std::optional<HoverInfo> hover_at(QPointF pixel) const;
    // The legend rows of all artists, in the order they were added.
    std::vector<LegendEntry> artist_legend_entries() const;

    // --- decoration ---
    void set_title(QString text, QColor color = {});
    const QString& title() const { return title_; }
    QColor title_color() const { return title_color_; }
    // Title font size and its distance above the axes, in points; unset values follow the style.
    void set_title_font(double size_points, double pad_points);
    double title_size() const { return title_size_; }
    double title_pad() const { return title_pad_; }

    void set_facecolor(QColor color);
    QColor facecolor() const { return face_; }
    QColor edgecolor() const { return edge_; }
    void set_edgecolor(QColor color);

    // --- place in the figure ---
    // A cell as fractions of the figure: left, bottom, width, height. Unset: the single-cell
    // layout.
    void set_position(const QRectF& fractions);
    std::optional<QRectF> position() const { return position_; }
    // The box in pixels, set by the figure's layout.
    void set_box(const QRectF& box_px);
    QRectF box() const { return box_; }
    // Room that tick labels, axis labels and the title need around the box, in pixels
    // (left, top, right, bottom).
    virtual QMarginsF decoration_margins() const = 0;

    // A bar beside the axes (replacing an earlier one); the layout gives it part of the cell.
    AxesSideBar& set_side_bar(std::unique_ptr<AxesSideBar> bar);
    AxesSideBar* side_bar() const { return side_bar_.get(); }

    // --- view changes (from a window's mouse) ---
    // A drag from `from_px` to `to_px`: pans 2-D axes, turns 3-D ones.
    virtual void drag_view(QPointF from_px, QPointF to_px) = 0;
    // Whether a plain drag changes the view without a toolbar mode (3-D rotation does).
    virtual bool drags_without_mode() const { return false; }
    // Scales the view around the point under `centre_px`; factor < 1 zooms in.
    virtual void zoom_at(QPointF centre_px, double factor) = 0;
    // Shows what lies inside the pixel rectangle `rect_px`; kinds without it ignore it.
    virtual void zoom_to_pixel_rect(const QRectF& rect_px);
    // The status line for the cursor at `pixel` (inside the box).
    virtual QString cursor_text(QPointF pixel) const = 0;
    // The current view, to come back to with restore_view.
    virtual std::any saved_view() const = 0;
    virtual void restore_view(const std::any& view) = 0;

    // Marks the axes and everything in them as drawn.
    void clear_stale_all();
    const Style& style() const { return style_; }

  protected:
    // Takes an artist made for these axes into the draw list.
    template <class T>
    T& adopt_artist(std::unique_ptr<T> artist) {
        T& ref = *artist;
        ref.set_parent(this);
        artists_.push_back(std::move(artist));
        child_changed();
        set_stale();
        return ref;
    }
    void child_changed() override { limits_.reset(); }

    // Steps of the draw loop.
    virtual void draw_background(Renderer& renderer) const = 0;
    virtual void draw_decoration(Renderer& renderer) const = 0;
    virtual void draw_labels(Renderer& renderer) const = 0;
    virtual double decoration_zorder() const = 0;
    // Changes the drawing order after the sort by z-order (3-D axes put nearer things later).
    virtual void arrange(std::vector<const Artist*>&) const {}
    // Artists that are not data but stack with it (a legend).
    virtual std::vector<Artist*> extra_artists() const { return {}; }

  private:
    Style style_;
    std::vector<std::unique_ptr<Artist>> artists_;
    std::unique_ptr<AxesSideBar> side_bar_;
    mutable std::optional<DataLimits> limits_;
    std::optional<QRectF> position_;
    QRectF box_{0, 0, 640, 480};
    QString title_;
    QColor title_color_;
    double title_size_, title_pad_;
    QColor face_, edge_;
};

}  // namespace figure
