/*
 * Measures single characters of one font at one size and remembers the results. A string is split
 * into characters, and each is looked up in the cache before the raw font is asked. Const methods
 * fill that cache, so threads sharing one object need a lock around them.
 */
#include "figure/mathtext/font_face.h"

#include <QPainterPath>

namespace figure::mathtext {

FontFace::FontFace(const QFont& font, const QRawFont& raw)
    : font_(font), raw_(raw), em_(raw_.pixelSize()), x_height_(raw_.xHeight()) {
    // Without a usable x-height, half an em stands in: 10 pixels at a size of 20.
    if (x_height_ <= 0)
        x_height_ = 0.5 * em_;
}

QVector<Glyph> FontFace::glyphs(const QString& text) const {
    QVector<Glyph> out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is two code units but one character, so both go to glyph() together and
        // the index skips the second.
        const int length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        out.push_back(glyph(text.mid(i, length)));
        i += length - 1;
    }
    return out;
}

Glyph FontFace::glyph(const QString& character) const {
    const uint code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                      : character.isEmpty() ? 0
                                            : character[0].unicode();
    const auto it = cache_.constFind(code);
    if (it != cache_.constEnd())
        return it.value();
    Glyph g;
    const QVector<quint32> indexes = raw_.glyphIndexesForString(character);
    if (!indexes.isEmpty()) {
        g.index = indexes.front();
        const QVector<QPointF> advances = raw_.advancesForGlyphIndexes(indexes);
        g.advance = advances.isEmpty() ? 0 : advances.front().x();
        // The outline's bounds: the font's own boxes are rounded to whole pixels.
        g.ink = raw_.pathForGlyph(g.index).boundingRect();
    }
    // A failed lookup is stored too, as an all-zero glyph, so it is not repeated.
    cache_.insert(code, g);
    return g;
}

}  // namespace figure::mathtext
