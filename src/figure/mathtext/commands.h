#pragma once
#include <QString>

#include "figure/mathtext/node.h"

namespace figure::mathtext {

// What a backslash command of the TeX subset stands for.
struct Command {
    enum class Type {
        symbol,         // one character of a class: \alpha, \cdot, \leq, \{
        function,       // an upright operator name: \sin, \log
        space,          // \, \; \quad
        fraction,       // \frac, \dfrac, \tfrac
        root,           // \sqrt
        left,           // \left
        right,          // \right
        operator_name,  // \operatorname{...}
        roman,          // \mathrm{...}, \text{...}
        italic,         // \mathit{...}
    };
    Type type = Type::symbol;
    QString text;
    AtomClass atom = AtomClass::ord;
    Face face = Face::upright;
    double mu = 0;
    Node::FractionStyle fraction_style = Node::FractionStyle::inherit;
};

// The command named `name` (without its backslash), or null when the subset has none.
const Command* find_command(const QString& name);

// The character a delimiter after \left or \right stands for: "(" for "(", "{" for "\{",
// "." for none; empty when `name` is no delimiter. `name` is the character itself or a command
// name with its backslash.
QString delimiter_character(const QString& name);

}  // namespace figure::mathtext
