#pragma once
// Splits expression text into tokens. Positions count characters (not bytes) from 1.
#include <string>
#include <string_view>
#include <vector>

namespace cas::detail {

enum class TokenKind {
    Integer,     // 12
    Float,       // 0.5, 1e-3, 2.
    Name,        // x, sin, pi
    Plus,        // +
    Minus,       // -
    Star,        // *
    Slash,       // /
    Power,       // ** or ^
    LeftParen,   // (
    RightParen,  // )
    Comma,       // ,
    Equals,      // = (never valid; lexed to give a clear message)
    Unknown,     // any other character
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int position = 0;            // 1-based character position of the first character
    std::size_t offset = 0;      // byte offset of the first character
    std::size_t end_offset = 0;  // byte offset just past the token
};

// The tokens of text, blanks skipped, always closed by one End token.
std::vector<Token> tokenize(std::string_view text);

}  // namespace cas::detail
