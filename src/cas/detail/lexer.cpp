#include "cas/detail/lexer.h"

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

}  // namespace

std::vector<Token> tokenize(std::string_view text) {
    return Lexer(text).run();
}

}  // namespace cas::detail
