#pragma once
#include <QColor>
#include <QString>
#include <vector>

namespace figure {

// The defaults a figure takes when it is made: plain data, like a style sheet for plots.
// Sizes are in points (1/72 inch); one inch is 100 device-independent pixels.
struct Style {
    QString name;
    QColor figure_face;
    QColor axes_face;
    QColor text;       // titles, axis labels, legend and annotation text
    QColor tick;       // tick marks and tick labels
    QColor axis_edge;  // the frame around the axes
    QColor grid;
    QColor legend_face;  // invalid: the axes' background
    QColor legend_edge;
    double legend_alpha = 0.8;
    std::vector<QColor> color_cycle;  // colours of curves drawn without an explicit colour
    QString font_family;
    double font_size = 10;    // tick labels, axis labels, legend
    double title_size = 12;   // axes title
    double line_width = 1.5;  // curves
    double edge_width = 0.8;  // axes frame and tick marks
    double grid_width = 0.8;
    double tick_length = 3.5;
    double marker_size = 6;  // marker diameter
};

// The classic light style: white faces, black text and lines.
const Style& classic_style();
// Dark figure and axes backgrounds, light text, lines and ticks.
const Style& dark_background();

}  // namespace figure
