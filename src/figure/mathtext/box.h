#pragma once
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>
#include <vector>

namespace figure::mathtext {

// Characters of one font on one baseline. Math runs carry their glyphs, placed without
// shaping; plain runs (text outside dollars) are shaped when drawn.
struct Run {
    QString text;
    QFont font;
    QPointF origin;  // left end of the baseline
    double advance = 0;
    bool math = false;
    QRawFont raw;                // math runs
    QVector<quint32> glyphs;     // math runs
    QVector<QPointF> positions;  // math runs, relative to `origin`
    QRectF ink;                  // relative to `origin`
};

// A drawn outline: filled when `pen_width` is 0, else stroked with round ends.
struct Shape {
    QPainterPath path;
    double pen_width = 0;
};

// A laid-out piece of a formula in pixels. The origin is the left end of the baseline, y grows
// downwards; `height` reaches above the baseline and `depth` below it, as in TeX.
struct Box {
    double width = 0;
    double height = 0;
    double depth = 0;
    // The italic correction of a box ending in a slanted letter: superscripts move right by it.
    double italic = 0;
    std::vector<Run> runs;
    std::vector<QRectF> rules;
    std::vector<Shape> shapes;

    // Copies the contents of `b` with its origin moved to (x, y).
    void add(const Box& b, double x, double y) {
        const QPointF d(x, y);
        for (const Run& r : b.runs) {
            runs.push_back(r);
            runs.back().origin += d;
        }
        for (const QRectF& r : b.rules)
            rules.push_back(r.translated(d));
        for (const Shape& s : b.shapes)
            shapes.push_back({s.path.translated(d), s.pen_width});
    }
};

}  // namespace figure::mathtext
