/*
 * Builds two style tables, each once on its first call in a function-local static, and returns
 * references that callers can keep until the program exits. The dark table starts as a copy of the
 * classic one, so what it does not set, such as the font family, follows the classic values.
 */
#include "figure/style.h"

namespace figure {

const Style& classic_style() {
    static const Style style = [] {
        Style s;
        s.name = "classic";
        s.figure_face = Qt::white;
        s.axes_face = Qt::white;
        s.text = Qt::black;
        s.tick = Qt::black;
        s.axis_edge = Qt::black;
        s.grid = QColor("#b0b0b0");
        // Left invalid so that legends take the axes' background, in the dark style as well.
        s.legend_face = QColor();
        s.legend_edge = QColor("#cccccc");
        s.color_cycle = {QColor("#1f77b4"), QColor("#ff7f0e"), QColor("#2ca02c"), QColor("#d62728"),
                         QColor("#9467bd"), QColor("#8c564b"), QColor("#e377c2"), QColor("#7f7f7f"),
                         QColor("#bcbd22"), QColor("#17becf")};
        s.font_family = "DejaVu Sans";
        return s;
    }();
    return style;
}

const Style& dark_background() {
    static const Style style = [] {
        // The copy has to come first, since the assignments below replace only some of its fields.
        Style s = classic_style();
        s.name = "dark_background";
        s.figure_face = Qt::black;
        s.axes_face = Qt::black;
        s.text = Qt::white;
        s.tick = Qt::white;
        s.axis_edge = Qt::white;
        s.grid = Qt::white;
        s.legend_edge = QColor("#cccccc");
        s.color_cycle = {QColor("#8dd3c7"), QColor("#feffb3"), QColor("#bfbbd9"), QColor("#fa8174"),
                         QColor("#81b1d2"), QColor("#fdb462"), QColor("#b3de69"), QColor("#bc82bd"),
                         QColor("#ccebc4"), QColor("#ffed6f")};
        return s;
    }();
    return style;
}

}  // namespace figure
