/*
 * Two lookup tables turn the TeX names of a formula into data. One gives a full command record for
 * a name without its backslash; the other gives the character of a delimiter, and there command
 * names keep the backslash. Each table is built on the first call of its lookup function and stays
 * constant afterwards. The small helpers at the top fill in only the fields that matter for one
 * kind of command and leave the rest at the defaults of the struct.
 */
#include "figure/mathtext/commands.h"

#include <QHash>
#include <iterator>

namespace figure::mathtext {

namespace {

using Type = Command::Type;

// The type is left at its default, which is already the symbol type. The text must end in a zero
// unit, because fromUtf16 is given no length and reads up to it.
Command symbol(const char16_t* text, AtomClass atom, Face face = Face::upright) {
    Command c;
    c.text = QString::fromUtf16(text);
    c.atom = atom;
    c.face = face;
    return c;
}

// For commands that are told apart by their type; the atom class, face and other fields keep their
// defaults and carry no meaning here.
Command of_type(Type type, const QString& text = {}) {
    Command c;
    c.type = type;
    c.text = text;
    return c;
}

// Widths are in TeX math units, 18 to the em, so they scale with the font. A negative value moves
// what follows to the left.
Command space(double mu) {
    Command c = of_type(Type::space);
    c.mu = mu;
    return c;
}

Command fraction(Node::FractionStyle style) {
    Command c = of_type(Type::fraction);
    c.fraction_style = style;
    return c;
}

// Inserting a name a second time replaces its earlier entry without any warning, so a new command
// needs a name that is not used in another group below.
QHash<QString, Command> make_table() {
    QHash<QString, Command> t;
    // Lower-case Greek letters are italic variables, capitals upright, as TeX sets them.
    static constexpr const char* greek_names[] = {
        "alpha", "beta",     "gamma",    "delta",   "epsilon", "varepsilon", "zeta",
        "eta",   "theta",    "vartheta", "iota",    "kappa",   "lambda",     "mu",
        "nu",    "xi",       "omicron",  "pi",      "varpi",   "rho",        "varrho",
        "sigma", "varsigma", "tau",      "upsilon", "phi",     "varphi",     "chi",
        "psi",   "omega",    "Gamma",    "Delta",   "Theta",   "Lambda",     "Xi",
        "Pi",    "Sigma",    "Upsilon",  "Phi",     "Psi",     "Omega"};
    // Letters and names are paired by position: index 4 gives epsilon the letter ϵ and index 5
    // gives varepsilon the letter ε. A new letter must go to the same place in both lists.
    static constexpr char16_t greek_letters[] = u"αβγδϵεζηθϑικλμνξοπϖρϱσςτυϕφχψωΓΔΘΛΞΠΣΥΦΨΩ";
    // The letter array has one extra element, its closing zero, hence the minus one. This catches
    // a missing entry but not two entries in the wrong order.
    static_assert(std::size(greek_letters) - 1 == std::size(greek_names));
    for (std::size_t i = 0; i < std::size(greek_names); ++i) {
        // A string of one letter with its own closing zero, as symbol() needs; a pointer into
        // greek_letters would take in all the letters after it too.
        const char16_t letter[] = {greek_letters[i], 0};
        const bool lower = QChar(letter[0]).isLower();
        t.insert(greek_names[i],
                 symbol(letter, AtomClass::ord, lower ? Face::italic : Face::upright));
    }

    // Aliases such as le and leq are separate rows with equal contents. The atom class tells how a
    // sign behaves among its neighbours: the same bar is an opening sign as lvert, a closing one
    // as rvert and an ordinary one as vert.
    const struct {
        const char* name;
        const char16_t* text;
        AtomClass atom;
    } symbols[] = {
        // Ordinary symbols.
        {"infty", u"∞", AtomClass::ord},
        {"partial", u"∂", AtomClass::ord},
        {"nabla", u"∇", AtomClass::ord},
        {"ell", u"ℓ", AtomClass::ord},
        {"hbar", u"ħ", AtomClass::ord},
        {"prime", u"′", AtomClass::ord},
        {"emptyset", u"∅", AtomClass::ord},
        {"forall", u"∀", AtomClass::ord},
        {"exists", u"∃", AtomClass::ord},
        {"neg", u"¬", AtomClass::ord},
        {"angle", u"∠", AtomClass::ord},
        {"degree", u"°", AtomClass::ord},
        {"ldots", u"…", AtomClass::inner},
        {"cdots", u"⋯", AtomClass::inner},
        {"dots", u"…", AtomClass::inner},
        {"vdots", u"⋮", AtomClass::ord},
        {"|", u"‖", AtomClass::ord},
        {"$", u"$", AtomClass::ord},
        {"%", u"%", AtomClass::ord},
        {"&", u"&", AtomClass::ord},
        {"#", u"#", AtomClass::ord},
        {"_", u"_", AtomClass::ord},
        // Binary operators.
        {"pm", u"±", AtomClass::bin},
        {"mp", u"∓", AtomClass::bin},
        {"times", u"×", AtomClass::bin},
        {"cdot", u"⋅", AtomClass::bin},
        {"div", u"÷", AtomClass::bin},
        {"ast", u"∗", AtomClass::bin},
        {"star", u"⋆", AtomClass::bin},
        {"circ", u"∘", AtomClass::bin},
        {"bullet", u"•", AtomClass::bin},
        {"cup", u"∪", AtomClass::bin},
        {"cap", u"∩", AtomClass::bin},
        {"wedge", u"∧", AtomClass::bin},
        {"vee", u"∨", AtomClass::bin},
        {"setminus", u"∖", AtomClass::bin},
        {"oplus", u"⊕", AtomClass::bin},
        {"otimes", u"⊗", AtomClass::bin},
        // Relations.
        {"leq", u"≤", AtomClass::rel},
        {"le", u"≤", AtomClass::rel},
        {"geq", u"≥", AtomClass::rel},
        {"ge", u"≥", AtomClass::rel},
        {"neq", u"≠", AtomClass::rel},
        {"ne", u"≠", AtomClass::rel},
        {"approx", u"≈", AtomClass::rel},
        {"equiv", u"≡", AtomClass::rel},
        {"sim", u"∼", AtomClass::rel},
        {"simeq", u"≃", AtomClass::rel},
        {"cong", u"≅", AtomClass::rel},
        {"propto", u"∝", AtomClass::rel},
        {"ll", u"≪", AtomClass::rel},
        {"gg", u"≫", AtomClass::rel},
        {"to", u"→", AtomClass::rel},
        {"rightarrow", u"→", AtomClass::rel},
        {"leftarrow", u"←", AtomClass::rel},
        {"leftrightarrow", u"↔", AtomClass::rel},
        {"Rightarrow", u"⇒", AtomClass::rel},
        {"Leftarrow", u"⇐", AtomClass::rel},
        {"Leftrightarrow", u"⇔", AtomClass::rel},
        {"mapsto", u"↦", AtomClass::rel},
        {"in", u"∈", AtomClass::rel},
        {"notin", u"∉", AtomClass::rel},
        {"ni", u"∋", AtomClass::rel},
        {"subset", u"⊂", AtomClass::rel},
        {"subseteq", u"⊆", AtomClass::rel},
        {"supset", u"⊃", AtomClass::rel},
        {"supseteq", u"⊇", AtomClass::rel},
        {"mid", u"∣", AtomClass::rel},
        {"parallel", u"∥", AtomClass::rel},
        {"perp", u"⊥", AtomClass::rel},
        // Large operators, set at text size.
        {"sum", u"∑", AtomClass::op},
        {"prod", u"∏", AtomClass::op},
        {"coprod", u"∐", AtomClass::op},
        {"int", u"∫", AtomClass::op},
        {"oint", u"∮", AtomClass::op},
        {"bigcup", u"⋃", AtomClass::op},
        {"bigcap", u"⋂", AtomClass::op},
        // Delimiters and punctuation.
        {"{", u"{", AtomClass::open},
        {"}", u"}", AtomClass::close},
        {"lbrace", u"{", AtomClass::open},
        {"rbrace", u"}", AtomClass::close},
        {"langle", u"⟨", AtomClass::open},
        {"rangle", u"⟩", AtomClass::close},
        {"lfloor", u"⌊", AtomClass::open},
        {"rfloor", u"⌋", AtomClass::close},
        {"lceil", u"⌈", AtomClass::open},
        {"rceil", u"⌉", AtomClass::close},
        {"lvert", u"|", AtomClass::open},
        {"rvert", u"|", AtomClass::close},
        {"vert", u"|", AtomClass::ord},
        {"colon", u":", AtomClass::punct},
    };
    // No face is passed, so all of these signs are upright, unlike the lower-case Greek letters.
    for (const auto& s : symbols)
        t.insert(s.name, symbol(s.text, s.atom));

    // The name serves both as the key and as the text of the operator.
    for (const char* name :
         {"sin",    "cos",    "tan",    "cot",  "sec",  "csc",  "log",  "ln",  "lg",  "exp",
          "arcsin", "arccos", "arctan", "sinh", "cosh", "tanh", "coth", "det", "dim", "ker",
          "deg",    "gcd",    "max",    "min",  "sup",  "inf",  "lim",  "arg", "hom", "Pr"})
        t.insert(name, of_type(Type::function, name));

    // The thin space of 3 and the negative one of -3 cancel out, and a quad of 18 is one em.
    t.insert(",", space(3));
    t.insert(":", space(4));
    t.insert(">", space(4));
    t.insert(";", space(5));
    t.insert("!", space(-3));
    t.insert(" ", space(6));
    t.insert("quad", space(18));
    t.insert("qquad", space(36));

    // The three fractions share one type and differ only in their style, so a reader of the table
    // needs a single case for them.
    t.insert("frac", fraction(Node::FractionStyle::inherit));
    t.insert("dfrac", fraction(Node::FractionStyle::display));
    t.insert("tfrac", fraction(Node::FractionStyle::text));
    t.insert("sqrt", of_type(Type::root));
    t.insert("left", of_type(Type::left));
    t.insert("right", of_type(Type::right));
    t.insert("operatorname", of_type(Type::operator_name));
    // These names give equal entries, so after the lookup a caller cannot tell which of them was
    // written.
    for (const char* name : {"mathrm", "text", "textrm", "mbox", "mathdefault"})
        t.insert(name, of_type(Type::roman));
    t.insert("mathit", of_type(Type::italic));
    return t;
}

}  // namespace

// The table is never changed once built, so the returned pointer stays valid and may be kept until
// the program's statics are destroyed. Names are case-sensitive: delta and Delta are different
// letters.
const Command* find_command(const QString& name) {
    static const QHash<QString, Command> table = make_table();
    const auto it = table.constFind(name);
    return it == table.constEnd() ? nullptr : &it.value();
}

// An unknown name gives a null string, which differs from the "." that stands for a deliberately
// absent delimiter. The backslash matters in the key: "|" is a single bar, "\|" a double one.
QString delimiter_character(const QString& name) {
    // The values are spelled as grown_delimiter() compares them; one that it does not test for,
    // such as "{" or "⟨", would be drawn there as a stretched glyph.
    static const QHash<QString, QString> table = {
        {"(", "("},        {")", ")"},        {"[", "["},        {"]", "]"},
        {"|", "|"},        {".", "."},        {"/", "/"},        {"\\{", "{"},
        {"\\}", "}"},      {"\\lbrace", "{"}, {"\\rbrace", "}"}, {"\\|", "‖"},
        {"\\vert", "|"},   {"\\lvert", "|"},  {"\\rvert", "|"},  {"\\Vert", "‖"},
        {"\\langle", "⟨"}, {"\\rangle", "⟩"}, {"\\lfloor", "⌊"}, {"\\rfloor", "⌋"},
        {"\\lceil", "⌈"},  {"\\rceil", "⌉"},  {"\\lbrack", "["}, {"\\rbrack", "]"},
    };
    return table.value(name);
}

}  // namespace figure::mathtext
