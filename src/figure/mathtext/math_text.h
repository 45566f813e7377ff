#pragma once
#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "figure/mathtext/box.h"

namespace figure::mathtext {

// A text laid out for drawing: plain runs, formulas set as mathematics, and the glyphs of
// each math font gathered for one draw call each.
struct TextLayout {
    Box box;  // ascent is box.height, descent box.depth
    std::vector<QGlyphRun> glyph_runs;
};

// Text in which the parts between dollar signs are TeX formulas. Text outside dollars is
// plain, "\$" is a dollar sign; a text with an odd number of dollars is all plain, and a
// formula that cannot be read is drawn as written.
class MathText {
  public:
    // Whether a text needs no math layout at all.
    static bool is_plain(const QString& text) { return !text.contains('$'); }

    // The layout of `text` in `font`, made once and remembered by text and font.
    static std::shared_ptr<const TextLayout> layout(const QString& text, const QFont& font);

    // Draws `layout` with the left end of its baseline at `origin`.
    static void draw(QPainter& painter, const TextLayout& layout, QPointF origin, QColor color);

    // How many layouts were made, not taken from memory.
    static long layouts_made() { return layouts_made_; }
    static void clear_cache();

  private:
    struct Segment {
        QString text;
        bool math = false;
    };
    static std::vector<Segment> split(const QString& text);
    static TextLayout make(const QString& text, const QFont& font);

    static std::atomic<long> layouts_made_;
};

}  // namespace figure::mathtext
