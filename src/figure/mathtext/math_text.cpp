/*
 * Splits a text at its dollar signs, sets the formula parts through Parser and Typesetter, and
 * joins them with the plain parts on one baseline in a single TextLayout. Layouts are kept in a
 * process-wide cache, which layout() and clear_cache() touch under one mutex, and are handed out
 * as shared pointers to const data. draw() measures nothing: it paints a finished layout at an
 * origin and picks glyph runs or characters by the paint engine. A formula that does not parse, or
 * a layout that throws, ends as text drawn as written.
 */
#include "figure/mathtext/math_text.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <mutex>

#include "figure/mathtext/math_fonts.h"
#include "figure/mathtext/parser.h"
#include "figure/mathtext/typesetter.h"

namespace figure::mathtext {

namespace {

// Counted in entries, not bytes; reaching it empties the whole cache instead of dropping single
// entries.
constexpr int CACHE_LIMIT = 2000;

std::mutex& layout_lock() {
    static std::mutex m;
    return m;
}

// Does no locking itself: a caller must hold layout_lock() for as long as it uses the reference or
// an iterator from it.
QHash<QString, std::shared_ptr<const TextLayout>>& cache() {
    static QHash<QString, std::shared_ptr<const TextLayout>> c;
    return c;
}

QString unescape_dollars(QString text) {
    return text.replace("\\$", "$");
}

// Gathers the glyphs of the math runs by font, positions relative to the layout's origin.
std::vector<QGlyphRun> gather(const Box& box) {
    std::vector<QGlyphRun> out;
    std::vector<QVector<quint32>> indexes;
    std::vector<QVector<QPointF>> positions;
    for (const Run& run : box.runs) {
        if (!run.math || run.glyphs.isEmpty())
            continue;
        std::size_t i = 0;
        // out, indexes and positions grow in step, so one i names the same font in all three. An i
        // that ends at out.size() means the font is new.
        while (i < out.size() && !(out[i].rawFont() == run.raw))
            ++i;
        if (i == out.size()) {
            out.emplace_back();
            out.back().setRawFont(run.raw);
            indexes.emplace_back();
            positions.emplace_back();
        }
        indexes[i] += run.glyphs;
        for (const QPointF& p : run.positions)
            positions[i].push_back(run.origin + p);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].setGlyphIndexes(indexes[i]);
        out[i].setPositions(positions[i]);
    }
    return out;
}

}  // namespace

std::atomic<long> MathText::layouts_made_{0};

// Two passes share one escape test: the first counts unescaped dollars, the second cuts at them.
// "a$x$b" gives plain "a", math "x", plain "b". The tests must stay alike, or the parity found by
// the first would not hold for the second.
std::vector<MathText::Segment> MathText::split(const QString& text) {
    int dollars = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '$')
            ++i;
        else if (text[i] == '$')
            ++dollars;
    }
    if (dollars == 0 || dollars % 2 != 0)
        return {{unescape_dollars(text), false}};
    std::vector<Segment> out;
    Segment current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '$') {
            // A formula keeps the escape for its parser.
            current.text += current.math ? QString("\\$") : QString("$");
            ++i;
        } else if (c == '$') {
            // An empty plain part is dropped, but "$$" still yields an empty math segment.
            if (!current.text.isEmpty() || current.math)
                out.push_back(current);
            current = {QString(), !current.math};
        } else {
            current.text += c;
        }
    }
    // The dollar count is even here, so what is left over is plain text.
    if (!current.text.isEmpty())
        out.push_back(current);
    return out;
}

TextLayout MathText::make(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    Box line;
    // Starting from the font's own ascent and descent, the line can only grow: a low formula does
    // not shrink it.
    line.height = metrics.ascent();
    line.depth = metrics.descent();
    double x = 0;
    auto add_plain = [&](const QString& plain) {
        Run run;
        run.text = plain;
        run.font = font;
        run.origin = {x, 0};
        const double w = metrics.horizontalAdvance(plain);
        run.advance = w;
        run.ink = QRectF(0, -metrics.ascent(), w, metrics.ascent() + metrics.descent());
        line.runs.push_back(std::move(run));
        x += w;
    };
    for (const Segment& segment : split(text)) {
        if (!segment.math) {
            add_plain(segment.text);
            continue;
        }
        const std::optional<Node> formula = Parser::parse(segment.text);
        if (!formula) {
            // The segment still holds its "\$" escapes, so putting the dollars back restores what
            // was written.
            add_plain("$" + segment.text + "$");
            continue;
        }
        const Box box = Typesetter(MathFonts::of(font)).set(*formula);
        line.add(box, x, 0);
        line.height = std::max(line.height, box.height);
        line.depth = std::max(line.depth, box.depth);
        x += box.width;
    }
    line.width = x;
    TextLayout layout;
    // Gathering has to come before the move, which takes the runs out of line.
    layout.glyph_runs = gather(line);
    layout.box = std::move(line);
    return layout;
}

std::shared_ptr<const TextLayout> MathText::layout(const QString& text, const QFont& font) {
    // The separator keeps the end of the text from running into the start of the font key.
    const QString key = text + QChar(0x1F) + font.key();
    // Held through make() as well, so a second thread asking for the same text waits and then
    // finds it cached. The mutex is not recursive: nothing called from here may call layout() or
    // clear_cache().
    const std::lock_guard<std::mutex> lock(layout_lock());
    auto& known = cache();
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return it.value();
    ++layouts_made_;
    std::shared_ptr<const TextLayout> made;
    try {
        made = std::make_shared<const TextLayout>(make(text, font));
    } catch (...) {
        // Never let a text stop a figure from drawing: fall back on the text as written.
        TextLayout plain;
        const QFontMetricsF metrics(font);
        Run run;
        run.text = text;
        run.font = font;
        run.advance = metrics.horizontalAdvance(text);
        plain.box.runs.push_back(run);
        plain.box.width = run.advance;
        plain.box.height = metrics.ascent();
        plain.box.depth = metrics.descent();
        // The fallback is cached like any other layout, so a text that throws is not tried again
        // until the cache is emptied.
        made = std::make_shared<const TextLayout>(std::move(plain));
    }
    // Layouts already handed out survive this, since their holders share ownership.
    if (known.size() >= CACHE_LIMIT)
        known.clear();
    known.insert(key, made);
    return made;
}

void MathText::clear_cache() {
    const std::lock_guard<std::mutex> lock(layout_lock());
    cache().clear();
}

void MathText::draw(QPainter& painter, const TextLayout& layout, QPointF origin, QColor color) {
    painter.save();
    painter.setPen(color);
    // Raster devices take the gathered glyphs; vector files get the characters, so that the
    // text stays text in SVG.
    const QPaintEngine* engine = painter.paintEngine();
    const bool glyphs = engine && engine->type() != QPaintEngine::SVG;
    for (const Run& run : layout.box.runs) {
        // These runs are in glyph_runs already; drawing them here too would paint them twice.
        if (run.math && glyphs)
            continue;
        painter.setFont(run.font);
        painter.drawText(origin + run.origin, run.text);
    }
    // The positions already include each run's own origin, so only the layout's origin is added.
    if (glyphs)
        for (const QGlyphRun& run : layout.glyph_runs)
            painter.drawGlyphRun(origin, run);
    for (const QRectF& rule : layout.box.rules)
        painter.fillRect(rule.translated(origin), color);
    for (const Shape& shape : layout.box.shapes) {
        const QPainterPath path = shape.path.translated(origin);
        if (shape.pen_width > 0) {
            QPen pen(color, shape.pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.strokePath(path, pen);
        } else {
            painter.fillPath(path, color);
        }
    }
    painter.restore();
}

}  // namespace figure::mathtext
