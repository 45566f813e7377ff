#pragma once
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QVector>

namespace figure::mathtext {

// One glyph's index, advance and ink box (relative to its baseline origin, y down), in pixels.
struct Glyph {
    quint32 index = 0;
    double advance = 0;
    QRectF ink;
};

// A font at one pixel size with the metrics typesetting asks for, remembered per character.
class FontFace {
  public:
    // `raw` is `font` as loaded, at the same pixel size.
    FontFace(const QFont& font, const QRawFont& raw);

    const QFont& font() const { return font_; }
    const QRawFont& raw() const { return raw_; }
    double em() const { return em_; }
    double x_height() const { return x_height_; }

    // The glyphs of `text`, one per character, without shaping.
    QVector<Glyph> glyphs(const QString& text) const;
    Glyph glyph(const QString& character) const;

  private:
    QFont font_;
    QRawFont raw_;
    double em_;
    double x_height_;
    mutable QHash<uint, Glyph> cache_;
};

}  // namespace figure::mathtext
