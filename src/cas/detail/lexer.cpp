#include "cas/detail/lexer.h"

#include <algorithm>
#include <cctype>

namespace cas::detail {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_name_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool is_name_part(char c) {
    return is_name_start(c) || is_digit(c);
}
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Length in bytes of the UTF-8 sequence that starts with c (1 for stray bytes).
std::size_t sequence_length(unsigned char c) {
    if (c >= 0xF0 && c < 0xF8)
        return 4;
    if (c >= 0xE0)
        return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0)
        return 2;
    return 1;
}

class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (true) {
            while (at_ < text_.size() && is_blank(text_[at_]))
                advance(1);
            if (at_ >= text_.size())
                break;
            tokens.push_back(next());
        }
        Token end;
        end.kind = TokenKind::End;
        end.position = position_;
        end.offset = end.end_offset = text_.size();
        tokens.push_back(end);
        return tokens;
    }

  private:
    // Moves over n bytes, counting characters.
    void advance(std::size_t n) {
        for (std::size_t i = 0; i < n && at_ < text_.size(); ++i, ++at_) {
            if ((static_cast<unsigned char>(text_[at_]) & 0xC0) != 0x80)
                ++position_;
        }
    }

    Token make(TokenKind kind, std::size_t length) {
        Token t;
        t.kind = kind;
        t.position = position_;
        t.offset = at_;
        advance(length);
        t.end_offset = at_;
        t.text = std::string(text_.substr(t.offset, t.end_offset - t.offset));
        return t;
    }

    std::size_t digits_from(std::size_t i) const {
        std::size_t j = i;
        while (j < text_.size() && is_digit(text_[j]))
            ++j;
        return j - i;
    }

    Token number() {
        std::size_t i = at_;
        bool is_float = false;
        i += digits_from(i);
        if (i < text_.size() && text_[i] == '.') {
            is_float = true;
            ++i;
            i += digits_from(i);
        }
        // An exponent only when digits follow; "2E" is the number 2 followed by the name E.
        if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < text_.size() && (text_[j] == '+' || text_[j] == '-'))
                ++j;
            if (digits_from(j) > 0) {
                is_float = true;
                i = j + digits_from(j);
            }
        }
        return make(is_float ? TokenKind::Float : TokenKind::Integer, i - at_);
    }

    Token next() {
        const char c = text_[at_];
        if (is_digit(c) || (c == '.' && at_ + 1 < text_.size() && is_digit(text_[at_ + 1]))) {
            return number();
        }
        if (is_name_start(c)) {
            std::size_t j = at_;
            while (j < text_.size() && is_name_part(text_[j]))
                ++j;
            return make(TokenKind::Name, j - at_);
        }
        switch (c) {
            case '+':
                return make(TokenKind::Plus, 1);
            case '-':
                return make(TokenKind::Minus, 1);
            case '*':
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
                    return make(TokenKind::Power, 2);
                }
                return make(TokenKind::Star, 1);
            case '/':
                return make(TokenKind::Slash, 1);
            case '^':
                return make(TokenKind::Power, 1);
            case '(':
                return make(TokenKind::LeftParen, 1);
            case ')':
                return make(TokenKind::RightParen, 1);
            case ',':
                return make(TokenKind::Comma, 1);
            case '=':
                return make(TokenKind::Equals, 1);
            default:
                return make(TokenKind::Unknown, sequence_length(static_cast<unsigned char>(c)));
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int position_ = 1;
};

// The text with pasted mathematical signs in their ASCII forms, and for every byte of it the
// offset of the typed character it comes from, so that tokens point at what was typed.
struct Normalized {
    std::string text;
    std::vector<std::size_t> origin;  // one entry per byte of text, and one for its end
};

// Signs read as one ASCII text each; UTF-8 bytes.
struct Replacement {
    std::string_view typed;
    std::string_view ascii;
};
constexpr Replacement REPLACEMENTS[] = {
    {"\u00d7", "*"},   // multiplication sign
    {"\u00b7", "*"},   // middle dot
    {"\u22c5", "*"},   // dot operator
    {"\u00f7", "/"},   // division sign
    {"\u2212", "-"},   // minus sign
    {"\u03c0", "pi"},  // pi
    {"\u00a0", " "},   // no-break space
    {"\u2000", " "},  {"\u2001", " "}, {"\u2002", " "}, {"\u2003", " "}, {"\u2004", " "},
    {"\u2005", " "},  {"\u2006", " "}, {"\u2007", " "}, {"\u2008", " "}, {"\u2009", " "},
    {"\u200a", " "},  {"\u202f", " "}, {"\u205f", " "}, {"\u3000", " "},
};

// Superscript signs and digits, which write an exponent.
constexpr Replacement SUPERSCRIPTS[] = {
    {"\u2070", "0"}, {"\u00b9", "1"}, {"\u00b2", "2"}, {"\u00b3", "3"},
    {"\u2074", "4"}, {"\u2075", "5"}, {"\u2076", "6"}, {"\u2077", "7"},
    {"\u2078", "8"}, {"\u2079", "9"}, {"\u207b", "-"}, {"\u207a", "+"},
};

constexpr std::string_view SQUARE_ROOT = "\u221a";

template <std::size_t N>
const Replacement* match(const Replacement (&table)[N], std::string_view rest) {
    for (const Replacement& r : table) {
        if (rest.substr(0, r.typed.size()) == r.typed)
            return &r;
    }
    return nullptr;
}

// A full-width form (U+FF01 to U+FF5E) as its ASCII character, or 0.
char full_width(std::string_view rest) {
    if (rest.size() < 3 || static_cast<unsigned char>(rest[0]) != 0xEF)
        return 0;
    const unsigned char b1 = static_cast<unsigned char>(rest[1]);
    const unsigned char b2 = static_cast<unsigned char>(rest[2]);
    // U+FF01..U+FF3F is EF BC 81..BF, U+FF40..U+FF5E is EF BD 80..9E
    if (b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF)
        return static_cast<char>(0x21 + (b2 - 0x81));
    if (b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E)
        return static_cast<char>(0x60 + (b2 - 0x80));
    return 0;
}

bool is_operand_char(char c) {
    return is_name_part(c) || c == '.';
}

Normalized normalize(std::string_view text) {
    Normalized n;
    auto emit = [&](std::string_view ascii, std::size_t from) {
        n.text += ascii;
        n.origin.insert(n.origin.end(), ascii.size(), from);
    };
    // Square roots written without parentheses, as in sqrt x, still to be closed.
    int open_roots = 0;
    bool root_operand = false;  // a name or number follows the last such root
    bool in_exponent = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        std::string ascii;
        std::size_t length = 1;
        bool superscript = false;
        if (const Replacement* r = match(SUPERSCRIPTS, rest)) {
            ascii = r->ascii;
            length = r->typed.size();
            superscript = true;
        } else if (const Replacement* r = match(REPLACEMENTS, rest)) {
            ascii = r->ascii;
            length = r->typed.size();
        } else if (const char c = full_width(rest)) {
            ascii = std::string(1, c);
            length = 3;
        } else if (rest.substr(0, SQUARE_ROOT.size()) == SQUARE_ROOT) {
            length = SQUARE_ROOT.size();
            std::size_t next = at + length;
            while (next < text.size() && is_blank(text[next]))
                ++next;
            ascii = "sqrt";
            if (next >= text.size() || text[next] != '(') {
                ascii += "(";
                ++open_roots;
                root_operand = false;
            }
        } else {
            ascii = std::string(1, text[at]);
            length = sequence_length(static_cast<unsigned char>(text[at]));
            if (length > 1)
                ascii = std::string(rest.substr(0, length));
        }
        // A run of superscripts is one exponent: x to the power of what they write.
        if (superscript && !in_exponent)
            emit("**", at);
        in_exponent = superscript;
        // The operand of a square root without parentheses ends where a name or number does.
        const bool operand_char = ascii.size() == 1 && is_operand_char(ascii[0]);
        if (open_roots > 0 && root_operand && !operand_char && !superscript) {
            for (; open_roots > 0; --open_roots)
                emit(")", at);
        }
        if (open_roots > 0 && operand_char)
            root_operand = true;
        emit(ascii, at);
        at += length;
    }
    for (; open_roots > 0; --open_roots)
        emit(")", text.size());
    n.origin.push_back(text.size());
    return n;
}

}  // namespace

std::vector<Token> tokenize(std::string_view text) {
    const Normalized n = normalize(text);
    std::vector<Token> tokens = Lexer(n.text).run();
    // Character positions of the typed text: positions[b] for the character at byte b.
    std::vector<int> positions(text.size() + 1);
    int count = 0;
    for (std::size_t b = 0; b < text.size(); ++b) {
        if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80)
            ++count;
        positions[b] = count;
    }
    positions[text.size()] = count + 1;
    for (Token& t : tokens) {
        t.offset = n.origin[t.offset];
        t.end_offset = std::max(t.offset, n.origin[t.end_offset]);
        t.position = positions[t.offset];
        // Signs show as typed in messages; names and numbers keep their ASCII form, which the
        // parser reads.
        const bool read = t.kind == TokenKind::Name || t.kind == TokenKind::Integer ||
                          t.kind == TokenKind::Float || t.kind == TokenKind::End;
        if (!read && t.end_offset > t.offset)
            t.text = std::string(text.substr(t.offset, t.end_offset - t.offset));
    }
    return tokens;
}

}  // namespace cas::detail
