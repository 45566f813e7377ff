#pragma once
#include <QString>
#include <vector>

namespace figure::mathtext {

// TeX's atom classes: they choose the space between neighbouring atoms.
enum class AtomClass { ord, op, bin, rel, open, close, punct, inner };

enum class Face { upright, italic };

// One element of a parsed formula. `parts` holds the operands of the structured kinds:
//   scripts:   nucleus, superscript, subscript (an empty list where one is absent)
//   fraction:  numerator, denominator
//   radical:   body and, for \sqrt[n], the index
//   delimited: the body; `left` and `right` are the delimiters ('.' for none)
struct Node {
    enum class Kind { symbol, word, list, scripts, fraction, radical, delimited, space };
    enum class FractionStyle { inherit, display, text };

    Kind kind = Kind::list;
    AtomClass atom = AtomClass::ord;
    Face face = Face::upright;
    QString text;          // symbol: one character; word: the characters of a name
    double mu = 0;         // space: width in eighteenths of an em
    QString left, right;   // delimited
    bool has_sup = false;  // scripts
    bool has_sub = false;  // scripts
    FractionStyle fraction_style = FractionStyle::inherit;
    std::vector<Node> items;  // list
    std::vector<Node> parts;
};

}  // namespace figure::mathtext
