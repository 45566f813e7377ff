#pragma once
#include "figure/mathtext/box.h"
#include "figure/mathtext/math_fonts.h"
#include "figure/mathtext/node.h"

namespace figure::mathtext {

// Lays a parsed formula out by the rules of TeX's math typesetting: the four styles with their
// sizes, the spaces between atom classes, scripts, fractions, radicals and delimiters.
class Typesetter {
  public:
    explicit Typesetter(const MathFonts& fonts) : fonts_(fonts) {}

    // A formula between dollars, in text style.
    Box set(const Node& formula) const;

  private:
    enum class Style { display, text, script, scriptscript };
    struct Mode {
        Style style = Style::text;
        bool cramped = false;
    };
    static int level(Style s);
    static Mode superscript_mode(Mode m);
    static Mode subscript_mode(Mode m);
    static Mode numerator_mode(Mode m);
    static Mode denominator_mode(Mode m);
    static double spacing_mu(AtomClass left, AtomClass right, Mode m);

    Box list(const Node& list, Mode m) const;
    Box atom(const Node& n, Mode m, AtomClass& atom_class) const;
    Box glyphs(const QString& text, Face face, int level) const;
    Box scripts(const Node& n, Mode m, AtomClass& atom_class) const;
    Box fraction(const Node& n, Mode m) const;
    Box radical(const Node& n, Mode m) const;
    Box delimited(const Node& n, Mode m) const;
    Box delimiter(const QString& d, double size, Mode m) const;

    const MathFonts& fonts_;
};

}  // namespace figure::mathtext
