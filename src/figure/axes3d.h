#pragma once
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "figure/axes.h"
#include "figure/grid_data.h"
#include "figure/projection3d.h"
#include "figure/scalar_mappable.h"
#include "figure/transform.h"

namespace figure {

class ContourLines3D;
class Surface3D;

// One set of 3-D axes: a data box seen from view angles (z up, aspect 4 : 4 : 3), the three
// panes behind the data with grid lines, ticks and labels on three edges chosen by the view,
// and artists drawn in the projection. Dragging turns the view; the wheel zooms.
class Axes3D : public Axes {
  public:
    explicit Axes3D(const Style& style);
    ~Axes3D() override;

    // --- artists ---
    // A shaded surface of patches between every `rstride`-th row and `cstride`-th column (the
    // last row and column always kept), coloured by `mappable` at their mean height.
    Surface3D& plot_surface(const GridData& grid, int rstride, int cstride,
                            std::shared_ptr<ScalarMappable> mappable, double alpha = 1.0,
                            bool antialiased = true);
    // Contour lines of the grid at automatic levels, drawn on the plane z = `offset`.
    ContourLines3D& contour(const GridData& grid, double offset, const Colormap& cmap,
                            double alpha = 1.0);

    // --- view ---
    void view_init(double elev_deg, double azim_deg);
    const proj3d::ViewAngles& view() const { return view_; }
    double zoom() const { return zoom_; }
    // The data box drawn (the data with a small margin).
    proj3d::DataBox data_box() const;
    proj3d::Projection projection() const;
    // A data point in pixels of the current box, and its depth (larger is farther).
    QPointF to_pixels(proj3d::Vec3 data) const;
    // Maps normalised screen coordinates of projection() into the box.
    Transform screen_to_pixels() const;

    // --- decoration ---
    // Label of one axis (0 x, 1 y, 2 z); size in points, pad in points away from the ticks.
    void set_axis_label(int axis, QString text, QColor color = {}, double size = 0,
                        double pad = -1);
    const QString& axis_label(int axis) const { return labels_[axis].text; }
    QColor axis_label_color(int axis) const { return labels_[axis].color; }
    double axis_label_size(int axis) const { return labels_[axis].size; }
    double axis_label_pad(int axis) const { return labels_[axis].pad; }
    // Tick labels of all three axes.
    void tick_params(double label_size, QColor label_color);
    double tick_label_size() const { return tick_size_; }
    QColor tick_label_color() const { return tick_color_; }
    // Pane fill (transparent to leave them unfilled) and pane edges.
    void set_pane_colors(QColor fill, QColor edge);
    QColor pane_fill() const { return pane_fill_; }
    QColor pane_edge() const { return pane_edge_; }
    void grid(bool on, QColor color = {}, double width = 0.8, Qt::PenStyle style = Qt::SolidLine);
    bool grid_on() const { return grid_on_; }
    QColor grid_color() const { return grid_color_; }
    double grid_width() const { return grid_width_; }
    Qt::PenStyle grid_style() const { return grid_style_; }

    // --- view changes ---
    // Turns the view: a drag across the box's width turns the azimuth by 180 degrees, across
    // its height the elevation by 180 degrees.
    void drag_view(QPointF from_px, QPointF to_px) override;
    bool drags_without_mode() const override { return true; }
    void zoom_at(QPointF centre_px, double factor) override;
    // "azimuth=45°, elevation=25°"
    QString cursor_text(QPointF pixel) const override;
    std::any saved_view() const override;
    void restore_view(const std::any& view) override;

    QMarginsF decoration_margins() const override;

    // Where one axis' ticks and labels go under the current view (for drawing and tests).
    struct AxisLayout {
        std::array<proj3d::Vec3, 2> edge;  // data coordinates of the edge's ends
        QPointF outward;                   // unit vector in pixels, away from the box
        std::vector<double> ticks;
        std::vector<QString> labels;
        std::vector<QRectF> label_boxes;
        QRectF axis_label_box;
    };
    std::array<AxisLayout, 3> axis_layouts() const;

  protected:
    void draw_background(Renderer& renderer) const override;
    void draw_decoration(Renderer&) const override {}
    void draw_labels(Renderer& renderer) const override;
    double decoration_zorder() const override { return 1e300; }
    // Contour planes seen from below lie in front of the surfaces above them.
    void arrange(std::vector<const Artist*>& order) const override;

  private:
    // The projection of one drawing, computed once and shared by the panes, grid and axes.
    struct Frame {
        proj3d::Projection proj;
        Transform screen;
        std::array<double, 3> lo, hi;
        std::array<bool, 3> back_at_max;
        QPointF px(proj3d::Vec3 v) const;
    };
    Frame frame() const;
    std::array<AxisLayout, 3> axis_layouts(const Frame& f) const;

    struct Label {
        QString text;
        QColor color;
        double size;
        double pad;
    };
    std::array<Label, 3> labels_;
    proj3d::ViewAngles view_{30, -60, 0};
    double zoom_ = 1.0;
    double tick_size_;
    QColor tick_color_;
    QColor pane_fill_, pane_edge_;
    bool grid_on_ = true;
    QColor grid_color_;
    double grid_width_ = 0.8;
    Qt::PenStyle grid_style_ = Qt::SolidLine;
};

}  // namespace figure
