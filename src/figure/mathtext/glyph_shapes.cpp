/*
 * Builds outlines for delimiters and radical signs of a requested height. The proportions come
 * from the font's own glyphs, but stroke weights are kept or grow only slightly, so that tall
 * signs do not look bolder than the text. Callers give heights above the baseline; the code
 * negates them into painter coordinates, where y grows downwards. Closing signs are mostly mirror
 * images of the opening ones.
 */
#include "figure/mathtext/glyph_shapes.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace figure::mathtext {

namespace {

// The stem of a vertical bar: the stroke weight of the face.
double stem_width(const FontFace& face) {
    // A font without a visible bar gets 0.08 em instead.
    const Glyph bar = face.glyph("|");
    return bar.ink.width() > 0 ? bar.ink.width() : 0.08 * face.em();
}

// A symmetric cubic from (x_end, y0) to (x_end, y1) whose middle reaches x_mid.
void bow(QPainterPath& path, double x_end, double y0, double y1, double x_mid, double pull) {
    // At its middle a cubic lies at (2 * x_end + 6 * c) / 8, solved here for c. With x_end 10 and
    // x_mid 2, c is -2/3, and the curve reaches 2 exactly.
    const double c = (8 * x_mid - 2 * x_end) / 6;
    const double h = y1 - y0;
    path.cubicTo(c, y0 + pull * h, c, y1 - pull * h, x_end, y1);
}

QPainterPath parenthesis(const Glyph& g, double top, double bottom, double stem, double& width) {
    const double height = top - bottom;
    const double growth = height / std::max(1e-9, g.ink.height());
    const double left = g.ink.left();
    // The sign widens more slowly than it grows: at twice the glyph's height it is 1.3 times as
    // wide, and the factor stops at 2.
    const double ink = g.ink.width() * std::min(2.0, 1 + 0.3 * (growth - 1));
    // The glyph's side bearings are kept at their natural size; a negative one on the right counts
    // as zero.
    width = left + ink + std::max(0.0, g.advance - g.ink.right());
    const double mid = stem * std::min(1.5, 1.1 + 0.1 * (growth - 1));
    const double tip = stem * 0.7;
    const double pull = 0.22;
    const double right = left + ink;
    const double t = -top, b = -bottom;  // painter coordinates
    QPainterPath path;
    path.moveTo(right, t);
    bow(path, right, t, b, left, pull);
    // The inner edge, the tips cut square to the stroke.
    path.lineTo(right - tip * 0.35, b - tip);
    // This edge runs upwards, so the height inside bow() is negative and the control points still
    // fall between the ends. Together with the outer edge it encloses the stroke.
    bow(path, right - tip * 0.35, b - tip, t + tip, left + mid, pull);
    path.closeSubpath();
    return path;
}

QPainterPath bracket(const Glyph& g, double top, double bottom, double stem, bool upper,
                     bool lower) {
    const double t = -top, b = -bottom;
    const double arm = stem * 0.9;
    const double left = g.ink.left();
    const double length = g.ink.width();
    QPainterPath path;
    // The arms overlap the stem; with the odd-even rule the shared corners would be left unfilled.
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(left, t, stem, b - t));
    if (upper)
        path.addRect(QRectF(left, t, length, arm));
    if (lower)
        path.addRect(QRectF(left, b - arm, length, arm));
    return path;
}

// Maps x to width - x, so the side bearings change places: with width 10, ink from 2 to 5 moves to
// 5 to 8.
QPainterPath mirrored(const QPainterPath& path, double width) {
    return QTransform(-1, 0, 0, 1, width, 0).map(path);
}

}  // namespace

Box grown_delimiter(const QString& d, double top, double bottom, const FontFace& face) {
    const Glyph g = face.glyph(d);
    const double stem = stem_width(face);
    Box box;
    // A top of 20 and a bottom of -8 give height 20 and depth 8, drawn from y = -20 to y = 8.
    box.height = top;
    box.depth = -bottom;
    box.width = g.advance;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double t = -top, b = -bottom;
    if (d == "(" || d == ")") {
        const Glyph open = face.glyph("(");
        // Replaces the glyph's advance in box.width by the widened one, which the mirroring below
        // needs.
        path = parenthesis(open, top, bottom, stem, box.width);
        if (d == ")")
            path = mirrored(path, box.width);
    } else if (d == "[" || d == "⌊" || d == "⌈") {
        path = bracket(g, top, bottom, stem, d != "⌊", d != "⌈");
    } else if (d == "]" || d == "⌋" || d == "⌉") {
        const Glyph open = face.glyph(d == "]" ? "[" : d == "⌋" ? "⌊" : "⌈");
        path = mirrored(bracket(open, top, bottom, stem, d != "⌋", d != "⌉"), box.width);
    } else if (d == "|") {
        path.addRect(QRectF(g.ink.center().x() - stem / 2, t, stem, b - t));
    } else if (d == "‖") {
        path.addRect(QRectF(g.ink.left(), t, stem, b - t));
        path.addRect(QRectF(g.ink.right() - stem, t, stem, b - t));
    } else if (g.ink.height() > 0) {
        // The glyph itself, stretched to the height.
        const double scale = (b - t) / g.ink.height();
        // The steps apply to the glyph from the last to the first: its ink top moves to 0, it is
        // stretched, then moved to t. Only y is scaled, so upright strokes keep their thickness.
        path = QTransform::fromTranslate(0, t)
                   .scale(1, scale)
                   .translate(0, -g.ink.top())
                   .map(face.raw().pathForGlyph(g.index));
    }
    box.shapes.push_back({path, 0});
    return box;
}

RadicalSign radical_sign(double top, double bottom, const FontFace& face, double rule) {
    const Glyph surd = face.glyph(QString(QChar(0x221A)));
    const double em = face.em();
    const double natural = std::max(1e-9, surd.ink.height());
    const double height = top - bottom;
    // A sign twice the natural height is 1.2 times as wide; the factor stays between 1 and 1.5.
    const double width = surd.advance * std::clamp(0.8 + 0.2 * height / natural, 1.0, 1.5);
    const double stem = stem_width(face);
    const double thin = rule * 1.1;
    // Painter coordinates: the vertex at the bottom, the hook to its left part way up.
    const double y_top = -top + rule / 2;
    const double y_bottom = -bottom;
    // The hook stops growing at the natural height of the glyph; only the long stroke gets taller.
    const double hook_height = 0.42 * std::min(height, natural);
    const QPointF vertex(0.45 * width, y_bottom - stem / 3);
    const QPointF knee(0.18 * width, y_bottom - hook_height);
    const QPointF foot(knee.x() - 0.1 * em, knee.y() + 0.05 * em);
    const QPointF end(width, y_top);

    RadicalSign sign;
    QPainterPath tick(foot);
    tick.lineTo(knee);
    QPainterPath down(knee);
    down.lineTo(vertex);
    QPainterPath up(vertex);
    up.lineTo(end);
    // Three separate strokes, since each shape has a single pen width; their round ends join them
    // at the knee and the vertex.
    sign.box.shapes.push_back({tick, thin});
    sign.box.shapes.push_back({down, stem});
    sign.box.shapes.push_back({up, thin});
    sign.box.width = width;
    sign.box.height = top;
    sign.box.depth = std::max(0.0, -bottom + stem / 2);
    // Starting half a stroke early makes the bar overlap the end of the long stroke and leaves no
    // gap.
    sign.rule_start = width - thin / 2;
    return sign;
}

}  // namespace figure::mathtext
