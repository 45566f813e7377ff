#pragma once
#include <QFont>
#include <array>
#include <memory>

#include "figure/mathtext/font_face.h"
#include "figure/mathtext/node.h"

namespace figure::mathtext {

// The faces a formula is set in: DejaVu Sans upright and oblique at the size of the text the
// formula stands in, at script size (70 %) and at second-level script size (50 %), with the
// font dimensions TeX's rules are written in.
class MathFonts {
  public:
    static constexpr const char* FAMILY = "DejaVu Sans";
    static constexpr int LEVELS = 3;
    static constexpr double LEVEL_SCALE[LEVELS] = {1.0, 0.7, 0.5};

    explicit MathFonts(const QFont& base);

    // The faces for a base font, made once per pixel size and weight.
    static const MathFonts& of(const QFont& base);
    // The pixel size a font is drawn at.
    static int pixel_size(const QFont& font);

    const FontFace& face(int level, Face face) const;
    double em(int level) const { return face(level, Face::upright).em(); }
    double x_height(int level) const { return face(level, Face::upright).x_height(); }
    // The height of the middle of a minus sign above the baseline: fractions' rules sit there.
    double axis(int level) const { return axis_[level]; }
    // The thickness of fraction rules and radical bars.
    double rule(int level) const { return rule_[level]; }

  private:
    std::array<std::unique_ptr<FontFace>, 2 * LEVELS> faces_;
    std::array<double, LEVELS> axis_{};
    std::array<double, LEVELS> rule_{};
};

}  // namespace figure::mathtext
