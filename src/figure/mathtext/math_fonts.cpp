#include "figure/mathtext/math_fonts.h"

#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace figure::mathtext {

namespace {

constexpr int MIN_PIXEL_SIZE = 5;

// The font file of a face, loaded once; each size is a copy scaled to it, which costs far less
// than finding and loading the face again.
QRawFont loaded_face(const QFont& font) {
    static std::map<std::pair<int, bool>, QRawFont> loaded;
    const std::pair<int, bool> key{font.weight(), font.style() != QFont::StyleNormal};
    auto it = loaded.find(key);
    if (it == loaded.end())
        it = loaded.emplace(key, QRawFont::fromFont(font)).first;
    QRawFont raw = it->second;
    raw.setPixelSize(font.pixelSize());
    return raw;
}

}  // namespace

int MathFonts::pixel_size(const QFont& font) {
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::max(1, QFontInfo(font).pixelSize());
}

MathFonts::MathFonts(const QFont& base) {
    const int size = pixel_size(base);
    for (int level = 0; level < LEVELS; ++level) {
        const int px =
            std::max(MIN_PIXEL_SIZE, static_cast<int>(std::lround(size * LEVEL_SCALE[level])));
        for (const Face f : {Face::upright, Face::italic}) {
            QFont font(FAMILY);
            font.setPixelSize(px);
            font.setWeight(base.weight());
            font.setStyle(f == Face::italic ? QFont::StyleOblique : QFont::StyleNormal);
            font.setHintingPreference(QFont::PreferNoHinting);
            faces_[2 * level + (f == Face::italic)] =
                std::make_unique<FontFace>(font, loaded_face(font));
        }
        const FontFace& upright = face(level, Face::upright);
        const Glyph minus = upright.glyph(QString(QChar(0x2212)));
        axis_[level] = minus.ink.isEmpty() ? 0.25 * upright.em() : -minus.ink.center().y();
        // A little lighter than the minus sign's stroke, and never thinner than the font's
        // underline.
        rule_[level] = std::max(
            {upright.raw().lineThickness(), 0.7 * minus.ink.height(), 0.04 * upright.em()});
    }
}

const MathFonts& MathFonts::of(const QFont& base) {
    // Callers hold the layout lock; the faces live as long as the program.
    static std::map<std::pair<int, int>, std::unique_ptr<MathFonts>> known;
    auto& slot = known[{pixel_size(base), base.weight()}];
    if (!slot)
        slot = std::make_unique<MathFonts>(base);
    return *slot;
}

const FontFace& MathFonts::face(int level, Face face) const {
    level = std::clamp(level, 0, LEVELS - 1);
    return *faces_[2 * level + (face == Face::italic)];
}

}  // namespace figure::mathtext
