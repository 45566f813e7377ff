/*
 * Turns a parsed formula into one Box of positioned glyph runs, rules and shapes, following TeX's
 * rules for math layout. set() starts list() in text style; list() sets each item through atom(),
 * which passes structured kinds to scripts(), fraction(), radical() or delimited(), and these call
 * back into atom() or list() for their parts. The Mode handed down carries the style, which picks
 * the font level, and the cramped flag, which lowers superscripts. Y grows downwards, so a raise
 * is a negative offset, while height and depth are both measured away from the baseline. Each
 * method sets its box's dimensions itself after adding the parts.
 */
#include "figure/mathtext/typesetter.h"

#include <algorithm>
#include <cmath>

#include "figure/mathtext/glyph_shapes.h"

namespace figure::mathtext {

namespace {

// TeX's font dimensions, given in units of the x-height so that they carry over from Computer
// Modern (x-height 0.431 em) to DejaVu Sans.
constexpr double SUP_DISPLAY = 0.958;   // superscript raise in display style
// In Computer Modern's own terms this is 0.842 x 0.431, or about 0.363 em.
constexpr double SUP_TEXT = 0.842;      // ... in text and script styles
constexpr double SUP_CRAMPED = 0.671;   // ... in cramped styles
constexpr double SUB_ALONE = 0.348;     // subscript drop without a superscript
constexpr double SUB_WITH_SUP = 0.573;  // ... with one
// Taken in x-heights of the script's font, not of the nucleus's font.
constexpr double SUP_DROP = 0.896;      // below the top of a boxed nucleus, in script x-heights
constexpr double SUB_DROP = 0.116;      // below the bottom of a boxed nucleus
constexpr double NUM_TEXT = 0.914;
constexpr double DENOM_TEXT = 0.800;
// Display fractions keep TeX's distances from the axis instead: scaled by the x-height they
// would leave a gap of half an em over the rule.
constexpr double NUM_DISPLAY = 1.35;
constexpr double DENOM_DISPLAY = 1.13;
// Lengths in em.
constexpr double SCRIPT_SPACE = 0.05;
// Blank width on both sides of a fraction and in place of a "." delimiter.
constexpr double NULL_DELIMITER_SPACE = 0.12;
constexpr double DELIMITER_SHORTFALL = 0.5;
constexpr double DELIMITER_FACTOR = 0.901;

const QString SURD = QString(QChar(0x221A));

// Space between neighbouring atoms in thin (1), medium (2) and thick (3) units; a negative
// entry applies in display and text styles only.
constexpr int SPACING[8][8] = {
    //  ord  op  bin rel open close punct inner
    {0, 1, -2, -3, 0, 0, 0, -1},      // ord
    {1, 1, 0, -3, 0, 0, 0, -1},       // op
    {-2, -2, 0, 0, -2, 0, 0, -2},     // bin
    {-3, -3, 0, 0, -3, 0, 0, -3},     // rel
    {0, 0, 0, 0, 0, 0, 0, 0},         // open
    {0, 1, -2, -3, 0, 0, 0, -1},      // close
    {-1, -1, 0, -1, -1, -1, -1, -1},  // punct
    {-1, 1, -2, -3, -1, 0, -1, -1},   // inner
};
// Indexed by the absolute value of a SPACING entry, in eighteenths of an em: a medium space (2) is
// 4 mu, which is 4 pixels at an em of 18 pixels.
constexpr double SPACE_MU[4] = {0, 3, 4, 5};

bool one_of(AtomClass c, std::initializer_list<AtomClass> set) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

}  // namespace

// Display and text share the full-size faces; they differ only in the distances chosen for
// scripts, fractions and radicals.
int Typesetter::level(Style s) {
    switch (s) {
        case Style::display:
        case Style::text:
            return 0;
        case Style::script:
            return 1;
        case Style::scriptscript:
            return 2;
    }
    return 0;
}

// Two steps down at most: text goes to script, script to scriptscript, and scriptscript stays
// where it is. Crampedness is inherited here, whereas a subscript is cramped in any case.
Typesetter::Mode Typesetter::superscript_mode(Mode m) {
    const Style s =
        m.style == Style::display || m.style == Style::text ? Style::script : Style::scriptscript;
    return {s, m.cramped};
}

Typesetter::Mode Typesetter::subscript_mode(Mode m) {
    return {superscript_mode(m).style, true};
}

// Display steps down to text, which keeps the full size; a fraction in text style sets its parts
// at script size.
Typesetter::Mode Typesetter::numerator_mode(Mode m) {
    switch (m.style) {
        case Style::display:
            return {Style::text, m.cramped};
        case Style::text:
            return {Style::script, m.cramped};
        default:
            return {Style::scriptscript, m.cramped};
    }
}

Typesetter::Mode Typesetter::denominator_mode(Mode m) {
    return {numerator_mode(m).style, true};
}

// Rows and columns of SPACING follow the order of the AtomClass enumerators, so a change to one
// needs the same change to the other.
double Typesetter::spacing_mu(AtomClass left, AtomClass right, Mode m) {
    const int entry = SPACING[static_cast<int>(left)][static_cast<int>(right)];
    if (entry < 0 && level(m.style) > 0)
        return 0;
    return SPACE_MU[std::abs(entry)];
}

// The node must be of kind list, as Parser::parse() returns it, because only its items are read.
Box Typesetter::set(const Node& formula) const {
    return list(formula, {Style::text, false});
}

// Sets the characters side by side by their advances in one run, without math spacing, which is
// why a number or a function name holds together.
Box Typesetter::glyphs(const QString& text, Face face, int lvl) const {
    const FontFace& f = fonts_.face(lvl, face);
    Run run;
    run.text = text;
    run.font = f.font();
    run.raw = f.raw();
    run.math = true;
    double x = 0;
    QRectF ink;
    double last_right = 0;
    for (const Glyph& g : f.glyphs(text)) {
        run.glyphs.push_back(g.index);
        run.positions.push_back({x, 0});
        // A glyph without ink, such as a blank, moves the pen but leaves the extents alone.
        if (!g.ink.isEmpty()) {
            ink = ink.isNull() ? g.ink.translated(x, 0) : ink.united(g.ink.translated(x, 0));
            last_right = x + g.ink.right();
        }
        x += g.advance;
    }
    run.ink = ink;
    run.advance = x;
    Box b;
    // Ink from y = -7 to y = 2 gives height 7 and depth 2. Ink wholly above the baseline gives
    // depth 0, not a negative one.
    b.height = std::max(0.0, -ink.top());
    b.depth = std::max(0.0, ink.bottom());
    // A slanted letter reaches past its advance; TeX adds that overhang to its width.
    if (face == Face::italic)
        b.italic = std::max(0.0, last_right - x);
    // With an advance of 6 and ink reaching 6.8, italic is 0.8 and the width 6.8. scripts() takes
    // the overhang off again for a subscript.
    b.width = x + b.italic;
    b.runs.push_back(std::move(run));
    return b;
}

// Works in three passes: set the items, settle which binary operators really are binary, then
// place the boxes. The classes have to be final before placing, since the space on the left of an
// atom depends on both neighbours.
Box Typesetter::list(const Node& list, Mode m) const {
    struct Entry {
        Box box;
        AtomClass atom_class;
        bool is_atom;
    };
    std::vector<Entry> entries;
    entries.reserve(list.items.size());
    for (const Node& n : list.items) {
        // atom() may replace this class, for example with inner for a fraction.
        AtomClass c = n.atom;
        Box b = atom(n, m, c);
        entries.push_back({std::move(b), c, n.kind != Node::Kind::space});
    }
    // A binary operator without two operands is an ordinary symbol (a leading minus sign).
    Entry* previous = nullptr;
    for (Entry& e : entries) {
        if (!e.is_atom)
            continue;
        // In "a=-b" the minus follows a relation and becomes ordinary, so it stands tight against
        // b; in "a-b" it stays binary and gets 4 mu on each side.
        if (e.atom_class == AtomClass::bin &&
            (!previous ||
             one_of(previous->atom_class, {AtomClass::bin, AtomClass::op, AtomClass::rel,
                                           AtomClass::open, AtomClass::punct})))
            e.atom_class = AtomClass::ord;
        // The other half of the rule looks back: in "(a+)" the plus is found to lack a right
        // operand only when the closing parenthesis is reached.
        if (previous && previous->atom_class == AtomClass::bin &&
            one_of(e.atom_class, {AtomClass::rel, AtomClass::close, AtomClass::punct}))
            previous->atom_class = AtomClass::ord;
        previous = &e;
    }
    if (previous && previous->atom_class == AtomClass::bin)
        previous->atom_class = AtomClass::ord;

    const double mu = fonts_.em(level(m.style)) / 18;
    Box out;
    double x = 0;
    const Entry* left = nullptr;
    for (const Entry& e : entries) {
        // Explicit spaces do not become `left`, so the atoms around one still get their usual
        // space on top of it.
        if (e.is_atom && left)
            x += spacing_mu(left->atom_class, e.atom_class, m) * mu;
        out.add(e.box, x, 0);
        out.height = std::max(out.height, e.box.height);
        out.depth = std::max(out.depth, e.box.depth);
        x += e.box.width;
        if (e.is_atom)
            left = &e;
    }
    out.width = x;
    // Passed on so that a subscript on a group also tucks under the group's last slanted letter.
    out.italic = entries.empty() ? 0 : entries.back().box.italic;
    return out;
}

// The caller presets atom_class to the node's own class; symbols, words and spaces leave it as it
// is, while the structured kinds overwrite it.
Box Typesetter::atom(const Node& n, Mode m, AtomClass& atom_class) const {
    const int lvl = level(m.style);
    switch (n.kind) {
        case Node::Kind::symbol: {
            Box b = glyphs(n.text, n.face, lvl);
            if (n.atom == AtomClass::op) {
                // Large operators are centred on the axis.
                Box centred;
                // With height 10, depth 2 and axis 3 the shift is 1 downwards, giving height 9 and
                // depth 3, whose middle (9 - 3) / 2 is the axis again. Operator names are words
                // and stay on the baseline.
                const double shift = (b.height - b.depth) / 2 - fonts_.axis(lvl);
                centred.add(b, 0, shift);
                centred.width = b.width;
                centred.height = b.height - shift;
                centred.depth = b.depth + shift;
                return centred;
            }
            return b;
        }
        case Node::Kind::word:
            return glyphs(n.text, n.face, lvl);
        case Node::Kind::space: {
            Box b;
            b.width = n.mu * fonts_.em(lvl) / 18;
            return b;
        }
        case Node::Kind::list:
            atom_class = AtomClass::ord;
            return list(n, m);
        case Node::Kind::scripts:
            return scripts(n, m, atom_class);
        case Node::Kind::fraction:
            atom_class = AtomClass::inner;
            return fraction(n, m);
        case Node::Kind::radical:
            atom_class = AtomClass::ord;
            return radical(n, m);
        case Node::Kind::delimited:
            atom_class = AtomClass::inner;
            return delimited(n, m);
    }
    return {};
}

// u is how far the superscript's baseline is raised and v how far the subscript's is lowered.
// Relies on three parts being there, as the parser makes them; an absent script is known by its
// flag.
Box Typesetter::scripts(const Node& n, Mode m, AtomClass& atom_class) const {
    const Node& nucleus = n.parts[0];
    // The scripted atom is spaced like its nucleus, so a sum sign with limits is still an
    // operator.
    atom_class = nucleus.atom;
    const Box nuc = atom(nucleus, m, atom_class);
    if (nucleus.kind == Node::Kind::space)
        atom_class = AtomClass::ord;
    const bool character = nucleus.kind == Node::Kind::symbol;
    const int lvl = level(m.style);
    const Mode sup_mode = superscript_mode(m);
    const Mode sub_mode = subscript_mode(m);
    AtomClass ignored = AtomClass::ord;
    const Box sup = n.has_sup ? atom(n.parts[1], sup_mode, ignored) : Box{};
    const Box sub = n.has_sub ? atom(n.parts[2], sub_mode, ignored) : Box{};

    const double xh = fonts_.x_height(lvl);
    const double theta = fonts_.rule(lvl);
    // A single symbol starts from zero and leaves the choice to the minimum shifts below. A boxed
    // nucleus hangs its scripts from its own top and bottom, so they move out with a tall fraction
    // or group.
    double u = character ? 0 : nuc.height - SUP_DROP * fonts_.x_height(level(sup_mode.style));
    double v = character ? 0 : nuc.depth + SUB_DROP * fonts_.x_height(level(sub_mode.style));
    if (!n.has_sup) {
        // The last term keeps the subscript's top from rising over four fifths of the x-height.
        v = std::max({v, SUB_ALONE * xh, sub.height - 0.8 * xh});
    } else {
        const double p = m.cramped                   ? SUP_CRAMPED
                         : m.style == Style::display ? SUP_DISPLAY
                                                     : SUP_TEXT;
        // The last term keeps the superscript's bottom at least a quarter of the x-height above
        // the baseline.
        u = std::max({u, p * xh, sup.depth + xh / 4});
        if (n.has_sub) {
            v = std::max(v, SUB_WITH_SUP * xh);
            // The clear distance between the scripts must be four rule thicknesses. With xh 10,
            // theta 1, u 8.42, v 5.73, a superscript depth of 2 and a subscript height of 10 it is
            // 2.15, so v grows to 7.58. The superscript's bottom, at 6.42, is still under 8, so
            // both move up by 1.58 to u 10 and v 6, which leaves the distance at 4.
            const double gap = (u - sup.depth) - (sub.height - v);
            if (gap < 4 * theta) {
                v += 4 * theta - gap;
                const double psi = 0.8 * xh - (u - sup.depth);
                if (psi > 0) {
                    u += psi;
                    v -= psi;
                }
            }
        }
    }
    Box out;
    out.add(nuc, 0, 0);
    out.height = nuc.height;
    out.depth = nuc.depth;
    double right = nuc.width;
    // Taken from the full-size em at every level, so this gap does not shrink with the scripts.
    const double script_space = SCRIPT_SPACE * fonts_.em(0);
    if (n.has_sup) {
        out.add(sup, nuc.width, -u);
        out.height = std::max(out.height, u + sup.height);
        right = std::max(right, nuc.width + sup.width + script_space);
    }
    if (n.has_sub) {
        // A subscript tucks under a slanted letter.
        const double x = nuc.width - nuc.italic;
        out.add(sub, x, v);
        out.depth = std::max(out.depth, v + sub.depth);
        right = std::max(right, x + sub.width + script_space);
    }
    out.width = right;
    return out;
}

// u raises the numerator's baseline and v lowers the denominator's; both start at a fixed share of
// the x-height and grow until the rule has its clearance.
Box Typesetter::fraction(const Node& n, Mode m) const {
    Mode fm = m;
    if (n.fraction_style == Node::FractionStyle::display)
        fm = {Style::display, m.cramped};
    else if (n.fraction_style == Node::FractionStyle::text)
        fm = {Style::text, m.cramped};
    // A forced style changes the level too: a display fraction inside a script is set at full
    // size.
    const int lvl = level(fm.style);
    AtomClass ignored = AtomClass::ord;
    const Box num = atom(n.parts[0], numerator_mode(fm), ignored);
    const Box den = atom(n.parts[1], denominator_mode(fm), ignored);

    const double theta = fonts_.rule(lvl);
    const double axis = fonts_.axis(lvl);
    const double xh = fonts_.x_height(lvl);
    const bool display = fm.style == Style::display;
    double u = (display ? NUM_DISPLAY : NUM_TEXT) * xh;
    double v = (display ? DENOM_DISPLAY : DENOM_TEXT) * xh;
    const double clearance = display ? 3 * theta : theta;
    // With xh 10, theta 1, axis 5 and a numerator depth of 4 in text style, u starts at 9.14 and
    // `above` is -0.36. Adding 1.36 makes u 10.5, so the numerator ends at 6.5, one theta over the
    // rule's top at 5.5.
    const double above = (u - num.depth) - (axis + theta / 2);
    if (above < clearance)
        u += clearance - above;
    const double below = (axis - theta / 2) - (den.height - v);
    if (below < clearance)
        v += clearance - below;

    const double w = std::max(num.width, den.width);
    const double side = NULL_DELIMITER_SPACE * fonts_.em(lvl);
    Box out;
    // The narrower part is centred over the width of the wider one, which is also the rule's
    // length; the side space stays outside the rule.
    out.add(num, side + (w - num.width) / 2, -u);
    out.add(den, side + (w - den.width) / 2, v);
    out.rules.push_back(QRectF(side, -(axis + theta / 2), w, theta));
    out.width = w + 2 * side;
    out.height = std::max(u + num.height, axis + theta / 2);
    out.depth = std::max(v + den.depth, 0.0);
    return out;
}

Box Typesetter::radical(const Node& n, Mode m) const {
    const int lvl = level(m.style);
    AtomClass ignored = AtomClass::ord;
    // The body keeps the style of its surroundings but is cramped, so its superscripts stay lower
    // under the bar.
    const Box body = atom(n.parts[0], {m.style, true}, ignored);
    const FontFace& face = fonts_.face(lvl, Face::upright);
    const double theta = fonts_.rule(lvl);
    const double phi = m.style == Style::display ? fonts_.x_height(lvl) : theta;
    double clearance = theta + phi / 4;
    // The sign is at least as tall as the font's own; a short body sits in its middle.
    const double natural = face.glyph(SURD).ink.height();
    const double needed = body.height + body.depth + clearance + theta;
    double below = body.depth;
    // With a natural height of 20 and 14 needed, 3 go above the body and 3 below, and the sign
    // comes out at exactly 20.
    if (needed < natural) {
        clearance += (natural - needed) / 2;
        below += (natural - needed) / 2;
    }
    const double top = body.height + clearance + theta;
    RadicalSign sign = radical_sign(top, -below, face, theta);

    Box root;
    root.add(sign.box, 0, 0);
    const double pad = 0.5 * theta;
    root.add(body, sign.box.width, 0);
    // The bar starts where the sign says its rule begins, so it overlaps the sign's box, and runs
    // half a rule thickness past the body.
    root.rules.push_back(
        QRectF(sign.rule_start, -top, sign.box.width - sign.rule_start + body.width + pad, theta));
    root.width = sign.box.width + body.width + pad;
    root.height = top;
    root.depth = std::max(body.depth, sign.box.depth);
    if (n.parts.size() < 2)
        return root;

    // \sqrt[n]{x}: the index in second-level script size, raised over the sign's hook.
    const Box index = atom(n.parts[1], {Style::scriptscript, false}, ignored);
    const double mu = fonts_.em(lvl) / 18;
    const double raise = 0.6 * (root.height - root.depth);
    // The index starts 5 mu in and the sign is pulled back 10 mu under it. An index 12 mu wide
    // pushes the root 7 mu to the right; one of up to 5 mu does not move it, and the maximum
    // prevents a negative offset.
    const double offset = std::max(0.0, 5 * mu + index.width - 10 * mu);
    Box out;
    out.add(index, 5 * mu, -raise);
    out.add(root, offset, 0);
    out.width = offset + root.width;
    out.height = std::max(root.height, raise + index.height);
    out.depth = std::max(root.depth, index.depth - raise);
    return out;
}

// The body is set first, in the unchanged mode, because its extent decides the size of both
// delimiters.
Box Typesetter::delimited(const Node& n, Mode m) const {
    const Box body = list(n.parts[0], m);
    const int lvl = level(m.style);
    const double axis = fonts_.axis(lvl);
    // TeX's rule: cover at least 90 % of the body's extent around the axis, and come short of
    // it by no more than half an em.
    const double extent = 2 * std::max(body.height - axis, body.depth + axis);
    // At an em of 10, an extent of 40 gives max(36.04, 35) = 36.04 and an extent of 100 gives
    // max(90.1, 95) = 95: the factor rules small bodies, the shortfall large ones.
    const double size =
        std::max(extent * DELIMITER_FACTOR, extent - DELIMITER_SHORTFALL * fonts_.em(lvl));
    const Box left = delimiter(n.left, size, m);
    const Box right = delimiter(n.right, size, m);
    Box out;
    out.add(left, 0, 0);
    out.add(body, left.width, 0);
    out.add(right, left.width + body.width, 0);
    out.width = left.width + body.width + right.width;
    out.height = std::max({left.height, body.height, right.height});
    out.depth = std::max({left.depth, body.depth, right.depth});
    return out;
}

Box Typesetter::delimiter(const QString& d, double size, Mode m) const {
    const int lvl = level(m.style);
    if (d == ".") {
        Box b;
        b.width = NULL_DELIMITER_SPACE * fonts_.em(lvl);
        return b;
    }
    Box natural = glyphs(d, Face::upright, lvl);
    // The font's own glyph is kept, at its normal place on the baseline, whenever it is tall
    // enough.
    if (size <= natural.height + natural.depth)
        return natural;
    const double axis = fonts_.axis(lvl);
    // A grown delimiter is centred on the axis: size 40 and axis 5 give a top at 25 and a bottom
    // at -15, both measured upwards from the baseline.
    return grown_delimiter(d, axis + size / 2, axis - size / 2, fonts_.face(lvl, Face::upright));
}

}  // namespace figure::mathtext
