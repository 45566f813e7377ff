/*
 * Turns the characters of one formula into a tree of nodes by recursive descent with a single
 * forward position, pos_. parse_list() loops over items and hands each to parse_atom(), which
 * guards the depth and calls parse_one(); groups, arguments and \left bodies lead back into the
 * same loop. Scripts are attached afterwards, by wrapping the item read last. Each reading method
 * returns false on failure, after fail() has recorded a message, and callers pass that straight up
 * so that parse() can return nothing.
 */
#include "figure/mathtext/parser.h"

#include "figure/mathtext/commands.h"

namespace figure::mathtext {

namespace {

Node symbol(const QString& text, AtomClass atom, Face face = Face::upright) {
    Node n;
    n.kind = Node::Kind::symbol;
    n.text = text;
    n.atom = atom;
    n.face = face;
    return n;
}

Node space(double mu) {
    Node n;
    n.kind = Node::Kind::space;
    n.mu = mu;
    return n;
}

// Latin letters only: QChar::isLetter() would also accept Greek and accented letters and let them
// run on into a command name.
bool is_ascii_letter(QChar c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A character typed in a formula, as TeX's math mode classes it.
Node character(const QString& c) {
    // For a surrogate pair this is the high half, which matches no case below and ends as an
    // ordinary symbol, with both halves kept in c.
    const QChar ch = c.front();
    if (is_ascii_letter(ch))
        return symbol(c, AtomClass::ord, Face::italic);
    // Lower-case Greek letters typed as such are variables, like \alpha.
    if (ch.unicode() >= 0x3B1 && ch.unicode() <= 0x3C9)
        return symbol(c, AtomClass::ord, Face::italic);
    switch (ch.unicode()) {
        case '+':
            return symbol(c, AtomClass::bin);
        case '-':
            // The typed hyphen is swapped for the minus sign U+2212, which is wider and sits
            // higher than a hyphen.
            return symbol(QString(QChar(0x2212)), AtomClass::bin);
        case '*':
            return symbol(QString(QChar(0x2217)), AtomClass::bin);
        case '=':
        case '<':
        case '>':
        case ':':
            return symbol(c, AtomClass::rel);
        case ',':
        case ';':
            return symbol(c, AtomClass::punct);
        case '(':
        case '[':
            return symbol(c, AtomClass::open);
        case ')':
        case ']':
        case '!':
        case '?':
            return symbol(c, AtomClass::close);
        case '\'':
            return symbol(QString(QChar(0x2032)), AtomClass::ord);
        default:
            return symbol(c, AtomClass::ord);
    }
}

}  // namespace

std::optional<Node> Parser::parse(const QString& formula, QString* error) {
    // The parser only refers to formula and must not outlive it.
    Parser p(formula);
    Node list;
    if (!p.parse_list(list, End::text)) {
        if (error)
            *error = p.error_;
        return std::nullopt;
    }
    return list;
}

// Keeps the first message only, so a later failure on the way up cannot hide the original one. The
// position is one-based and tells where reading stood, which may be just past the offending part.
// The constant false lets callers write "return fail(...)".
bool Parser::fail(const QString& message) {
    if (error_.isEmpty())
        error_ = message + QString(" at position %1").arg(pos_ + 1);
    return false;
}

void Parser::skip_spaces() {
    while (!at_end() && src_[pos_].isSpace())
        ++pos_;
}

// Reads items up to the closer that `end` names and consumes that closer; the opener must already
// be consumed. Spaces between items are dropped, so they never become nodes.
bool Parser::parse_list(Node& list, End end) {
    list.kind = Node::Kind::list;
    while (true) {
        skip_spaces();
        if (at_end()) {
            if (end == End::text)
                break;
            return fail(end == End::right ? "\\left without \\right" : "a group is not closed");
        }
        const QChar c = src_[pos_];
        if (c == '}') {
            if (end != End::brace)
                return fail("a closing brace without an opening one");
            ++pos_;
            break;
        }
        // In other lists a ] is an ordinary character, also in a braced group inside the index:
        // \sqrt[{a]}]{x} has the index "a]".
        if (c == ']' && end == End::bracket) {
            ++pos_;
            break;
        }
        if (c == '^' || c == '_') {
            ++pos_;
            if (!attach_script(list, c == '^'))
                return false;
            continue;
        }
        // The letter test tells \right from \rightarrow. The name fills pos_ + 1 to pos_ + 5, so
        // the character that decides is at pos_ + 6; the end of the text also ends the name.
        if (c == '\\' && src_.midRef(pos_ + 1, 5) == QLatin1String("right") &&
            (pos_ + 6 >= src_.size() || !is_ascii_letter(src_[pos_ + 6]))) {
            if (end != End::right)
                return fail("\\right without \\left");
            pos_ += 6;
            break;
        }
        Node atom;
        if (!parse_atom(atom))
            return false;
        list.items.push_back(std::move(atom));
    }
    return true;
}

// Wraps the last item in a scripts node or adds to the one already there, so x_1^2 and x^2_1 build
// the same tree. In {x^2}^3 the last item is a list, which becomes the nucleus of a new node
// instead of counting as a double superscript.
bool Parser::attach_script(Node& list, bool superscript) {
    if (list.items.empty() || list.items.back().kind != Node::Kind::scripts) {
        Node scripts;
        scripts.kind = Node::Kind::scripts;
        if (list.items.empty()) {
            scripts.parts.emplace_back();  // an empty nucleus
        } else {
            scripts.parts.push_back(std::move(list.items.back()));
            list.items.pop_back();
        }
        scripts.parts.emplace_back();
        scripts.parts.emplace_back();
        list.items.push_back(std::move(scripts));
    }
    // The reference stays good through parse_argument(), which fills a separate node and adds
    // nothing to list.items.
    Node& scripts = list.items.back();
    bool& taken = superscript ? scripts.has_sup : scripts.has_sub;
    if (taken)
        return fail(superscript ? "a double superscript" : "a double subscript");
    taken = true;
    Node argument;
    if (!parse_argument(argument))
        return false;
    scripts.parts[superscript ? 1 : 2] = std::move(argument);
    return true;
}

bool Parser::parse_argument(Node& out) {
    skip_spaces();
    if (at_end())
        return fail("an argument is missing");
    const QChar c = src_[pos_];
    // Without this test x^_2 would take the underscore as an ordinary symbol, since parse_one()
    // accepts nearly any character.
    if (c == '^' || c == '_' || c == '}')
        return fail("an argument is missing");
    return parse_atom(out);
}

bool Parser::parse_atom(Node& out) {
    // Every nesting passes through here; a bound keeps the recursion off the stack's end.
    if (depth_ >= MAX_DEPTH)
        return fail("the formula is nested too deeply");
    // {{x}} reaches a depth of three: one for each group and one for x.
    ++depth_;
    const bool ok = parse_one(out);
    --depth_;
    return ok;
}

// A character must be left to read: parse_list() and parse_argument() both test at_end() before
// they come here.
bool Parser::parse_one(Node& out) {
    const QChar c = src_[pos_];
    if (c == '{') {
        ++pos_;
        return parse_list(out, End::brace);
    }
    if (c == '\\') {
        ++pos_;
        return parse_command(out);
    }
    if (c == '~') {
        ++pos_;
        out = space(6);
        return true;
    }
    if (c.isDigit()) {
        // A number is one run of upright digits; TeX puts no space inside it either.
        const int start = pos_;
        // A dot joins only when a digit follows: 3.14 is one symbol, while in "3." the dot is left
        // for the next atom. As an argument the run counts as a whole, so x^12 raises both digits.
        while (!at_end() && (src_[pos_].isDigit() || (src_[pos_] == '.' && pos_ + 1 < src_.size() &&
                                                      src_[pos_ + 1].isDigit())))
            ++pos_;
        out = symbol(src_.mid(start, pos_ - start), AtomClass::ord);
        return true;
    }
    // A character outside the basic plane arrives as two code units.
    const int length = c.isHighSurrogate() && pos_ + 1 < src_.size() ? 2 : 1;
    out = character(src_.mid(pos_, length));
    pos_ += length;
    return true;
}

// Takes a run of letters or exactly one other character, so \, and \{ are complete names. The
// result is empty only at the end of the text.
QString Parser::read_command_name() {
    if (at_end())
        return {};
    const int start = pos_;
    if (!is_ascii_letter(src_[pos_]))
        return src_.mid(pos_++, 1);
    while (!at_end() && is_ascii_letter(src_[pos_]))
        ++pos_;
    return src_.mid(start, pos_ - start);
}

bool Parser::parse_command(Node& out) {
    const QString name = read_command_name();
    if (name.isEmpty())
        return fail("a backslash ends the formula");
    const Command* command = find_command(name);
    if (!command)
        return fail("unknown command \\" + name);
    using Type = Command::Type;
    switch (command->type) {
        case Type::symbol:
            out = symbol(command->text, command->atom, command->face);
            return true;
        case Type::function:
            out.kind = Node::Kind::word;
            out.atom = AtomClass::op;
            out.text = command->text;
            return true;
        case Type::operator_name:
        case Type::roman:
        case Type::italic: {
            out.kind = Node::Kind::word;
            out.atom = command->type == Type::operator_name ? AtomClass::op : AtomClass::ord;
            out.face = command->type == Type::italic ? Face::italic : Face::upright;
            // Only the \text family and \mbox keep the spaces between words.
            return parse_literal(out.text, name.startsWith("text") || name == "mbox");
        }
        case Type::space:
            out = space(command->mu);
            return true;
        case Type::fraction:
            out.kind = Node::Kind::fraction;
            out.fraction_style = command->fraction_style;
            out.parts.resize(2);
            return parse_argument(out.parts[0]) && parse_argument(out.parts[1]);
        case Type::root: {
            out.kind = Node::Kind::radical;
            out.parts.resize(1);
            skip_spaces();
            Node index;
            // The index is read before the body but stored after it, so parts[0] is the body
            // either way and a second entry in parts is what marks an index.
            const bool has_index = !at_end() && src_[pos_] == '[';
            if (has_index) {
                ++pos_;
                if (!parse_list(index, End::bracket))
                    return false;
            }
            if (!parse_argument(out.parts[0]))
                return false;
            if (has_index)
                out.parts.push_back(std::move(index));
            return true;
        }
        case Type::left: {
            out.kind = Node::Kind::delimited;
            out.atom = AtomClass::inner;
            out.parts.resize(1);
            // parse_list() consumes \right itself, so the closing delimiter is the next thing to
            // read.
            return parse_delimiter(out.left) && parse_list(out.parts[0], End::right) &&
                   parse_delimiter(out.right);
        }
        // parse_list() handles a \right between items, so only one standing as an argument, as in
        // x^\right), can come this far.
        case Type::right:
            return fail("\\right without \\left");
    }
    return fail("unknown command \\" + name);
}

bool Parser::parse_delimiter(QString& out) {
    skip_spaces();
    if (at_end())
        return fail("a delimiter is missing");
    QString name = src_.mid(pos_++, 1);
    if (name == "\\")
        name += read_command_name();
    out = delimiter_character(name);
    // An empty string is how an unknown delimiter shows, and it must not reach the tree.
    if (out.isEmpty())
        return fail("\"" + name + "\" is not a delimiter");
    return true;
}

// Copies a braced name character by character, without math classes. Inner braces must balance but
// are not kept: {a{b}c} gives "abc".
bool Parser::parse_literal(QString& out, bool keep_spaces) {
    skip_spaces();
    if (at_end() || src_[pos_] != '{')
        return fail("a name in braces is missing");
    ++pos_;
    int depth = 1;
    while (!at_end()) {
        const QChar c = src_[pos_++];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return true;
        } else if (c == '\\') {
            // Escaped characters stand for themselves; \, and friends for a space.
            if (at_end())
                break;
            const QChar e = src_[pos_++];
            if (QString("{}_$%&#").contains(e))
                out += e;
            else if (QString(",;: ").contains(e))
                out += ' ';
            else
                return fail(QString("a command inside a name: \\") + e);
        } else if (keep_spaces || !c.isSpace()) {
            out += c;
        }
    }
    return fail("a group is not closed");
}

}  // namespace figure::mathtext
