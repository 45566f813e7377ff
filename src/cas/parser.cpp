#include "cas/parser.h"

#include <functional>
#include <map>
#include <string>

#include "cas/detail/float_range.h"
#include "cas/detail/guard.h"
#include "cas/detail/lexer.h"
#include "cas/error.h"
#include "cas/limits.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace cas {

namespace {

using detail::Token;
using detail::TokenKind;

using Builder = GiNaC::ex (*)(const GiNaC::ex&);

GiNaC::ex make_sin(const GiNaC::ex& a) {
    return GiNaC::sin(a);
}
GiNaC::ex make_cos(const GiNaC::ex& a) {
    return GiNaC::cos(a);
}
GiNaC::ex make_tan(const GiNaC::ex& a) {
    return GiNaC::tan(a);
}
GiNaC::ex make_asin(const GiNaC::ex& a) {
    return GiNaC::asin(a);
}
GiNaC::ex make_acos(const GiNaC::ex& a) {
    return GiNaC::acos(a);
}
GiNaC::ex make_atan(const GiNaC::ex& a) {
    return GiNaC::atan(a);
}
GiNaC::ex make_sinh(const GiNaC::ex& a) {
    return GiNaC::sinh(a);
}
GiNaC::ex make_cosh(const GiNaC::ex& a) {
    return GiNaC::cosh(a);
}
GiNaC::ex make_tanh(const GiNaC::ex& a) {
    return GiNaC::tanh(a);
}
GiNaC::ex make_exp(const GiNaC::ex& a) {
    return GiNaC::exp(a);
}
GiNaC::ex make_log(const GiNaC::ex& a) {
    return GiNaC::log(a);
}
GiNaC::ex make_sqrt(const GiNaC::ex& a) {
    return GiNaC::sqrt(a);
}
GiNaC::ex make_abs(const GiNaC::ex& a) {
    return GiNaC::abs(a);
}

const std::map<std::string, Builder, std::less<>>& functions() {
    static const std::map<std::string, Builder, std::less<>> table = {
        {"sin", make_sin},   {"cos", make_cos},   {"tan", make_tan},   {"asin", make_asin},
        {"acos", make_acos}, {"atan", make_atan}, {"sinh", make_sinh}, {"cosh", make_cosh},
        {"tanh", make_tanh}, {"exp", make_exp},   {"log", make_log},   {"sqrt", make_sqrt},
        {"abs", make_abs},
    };
    return table;
}

// The text before an error, shortened from the left when long.
std::string shortened(std::string_view text) {
    constexpr std::size_t keep = 40;
    if (text.size() <= keep)
        return std::string(text);
    std::size_t from = text.size() - keep;
    while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        ++from;
    return "..." + std::string(text.substr(from));
}

std::string describe(const Token& t) {
    return "'" + t.text + "' at position " + std::to_string(t.position);
}

const char* const EXPECTED_OPERAND = "expected a number, a name or '('";

// Recursive descent over the grammar
//   sum     := product (('+' | '-') product)*
//   product := unary (('*' | '/') unary)*
//   unary   := ('-' | '+')* power
//   power   := primary (('**' | '^') unary)?
//   primary := number | name | function '(' sum ')' | '(' sum ')'
// Recursion happens only through '(' and '**', and both count towards the nesting limit.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text), tokens_(detail::tokenize(text)) {}

    GiNaC::ex run() {
        if (peek().kind == TokenKind::End)
            throw CasError("enter an expression");
        GiNaC::ex result = sum();
        const Token& t = peek();
        if (t.kind != TokenKind::End) {
            if (t.kind == TokenKind::RightParen) {
                throw CasError("unexpected " + describe(t) + ": there is no '(' to close");
            }
            unexpected_after_operand(t);
        }
        return result;
    }

  private:
    const Token& peek() const { return tokens_[at_]; }
    const Token& take() { return tokens_[at_++]; }

    [[noreturn]] void unexpected(const Token& t, const std::string& expected) const {
        if (t.kind == TokenKind::End) {
            std::string before(text_);
            while (!before.empty() && (before.back() == ' ' || before.back() == '\t' ||
                                       before.back() == '\n' || before.back() == '\r')) {
                before.pop_back();
            }
            throw CasError("unexpected end of input after '" + shortened(before) +
                           "': " + expected);
        }
        if (t.kind == TokenKind::Equals) {
            throw CasError("unexpected " + describe(t) + ": enter an expression, not an equation");
        }
        if (t.kind == TokenKind::Unknown) {
            throw CasError("unexpected character " + describe(t) + ": " + expected);
        }
        throw CasError("unexpected " + describe(t) + ": " + expected);
    }

    // A token that cannot follow a complete operand.
    [[noreturn]] void unexpected_after_operand(const Token& t) const {
        if (t.kind == TokenKind::Integer || t.kind == TokenKind::Float ||
            t.kind == TokenKind::Name || t.kind == TokenKind::LeftParen) {
            std::string before(text_.substr(last_operand_start_, t.offset - last_operand_start_));
            while (!before.empty() && before.back() == ' ')
                before.pop_back();
            std::string after = t.kind == TokenKind::LeftParen ? std::string("(...)") : t.text;
            throw CasError("unexpected " + describe(t) + ": write " + shortened(before) + "*" +
                           after + " to multiply (a product needs '*')");
        }
        unexpected(t, "expected an operator such as +, -, *, / or **");
    }

    void enter() { check_nesting_depth(++depth_); }
    void leave() { --depth_; }

    GiNaC::ex sum() {
        GiNaC::ex result = product();
        while (peek().kind == TokenKind::Plus || peek().kind == TokenKind::Minus) {
            const bool minus = take().kind == TokenKind::Minus;
            GiNaC::ex term = product();
            result = minus ? result - term : result + term;
        }
        return result;
    }

    GiNaC::ex product() {
        GiNaC::ex result = unary();
        while (true) {
            const Token& t = peek();
            if (t.kind == TokenKind::Star || t.kind == TokenKind::Slash) {
                take();
                GiNaC::ex factor = unary();
                if (t.kind == TokenKind::Star) {
                    check_product_size(result, factor);
                    result = result * factor;
                } else {
                    if (factor.is_zero())
                        throw CasError("division by zero");
                    check_product_size(result, factor);
                    result = result / factor;
                }
                detail::check_float_range(result);
            } else if (t.kind == TokenKind::Integer || t.kind == TokenKind::Float ||
                       t.kind == TokenKind::Name || t.kind == TokenKind::LeftParen) {
                unexpected_after_operand(t);
            } else {
                return result;
            }
        }
    }

    GiNaC::ex unary() {
        bool negative = false;
        while (peek().kind == TokenKind::Minus || peek().kind == TokenKind::Plus) {
            if (take().kind == TokenKind::Minus)
                negative = !negative;
        }
        GiNaC::ex result = power();
        return negative ? -result : result;
    }

    GiNaC::ex power() {
        GiNaC::ex base = primary();
        if (peek().kind != TokenKind::Power)
            return base;
        take();
        enter();
        GiNaC::ex exponent = unary();
        leave();
        if (base.is_zero() &&
            (exponent.is_zero() || (GiNaC::is_a<GiNaC::numeric>(exponent) &&
                                    exponent.info(GiNaC::info_flags::negative)))) {
            throw CasError(exponent.is_zero() ? "0**0 is undefined" : "division by zero");
        }
        try {
            detail::check_float_power(base, exponent);
        } catch (const CasError&) {
            // A float power beyond the range stays unevaluated, as exp(10**20) does; evaluating
            // it gives the error.
            return GiNaC::ex(GiNaC::power(base, exponent).hold());
        }
        GiNaC::ex result = checked_power(base, exponent);
        detail::check_float_range(result);
        return result;
    }

    GiNaC::ex primary() {
        const std::size_t start = peek().offset;
        GiNaC::ex result = operand();
        last_operand_start_ = start;
        return result;
    }

    GiNaC::ex operand() {
        const Token& t = peek();
        switch (t.kind) {
            case TokenKind::Integer:
                take();
                return GiNaC::numeric(t.text.c_str());
            case TokenKind::Float:
                take();
                return float_literal(t.text);
            case TokenKind::Name:
                return name();
            case TokenKind::LeftParen: {
                take();
                enter();
                GiNaC::ex inner = sum();
                close(t);
                leave();
                return inner;
            }
            default:
                unexpected(t, EXPECTED_OPERAND);
        }
    }

    // Expects the ')' that closes the '(' at open.
    void close(const Token& open) {
        const Token& t = peek();
        if (t.kind == TokenKind::RightParen) {
            take();
            return;
        }
        if (t.kind == TokenKind::End) {
            throw CasError("missing ')': the '(' at position " + std::to_string(open.position) +
                           " is not closed");
        }
        if (t.kind == TokenKind::Comma) {
            throw CasError("unexpected " + describe(t) + ": a function takes one argument");
        }
        unexpected_after_operand(t);
    }

    GiNaC::ex name() {
        const Token& t = take();
        const auto fn = functions().find(t.text);
        if (peek().kind == TokenKind::LeftParen) {
            if (fn == functions().end()) {
                throw CasError("unknown function '" + t.text + "' at position " +
                               std::to_string(t.position));
            }
            const Token& open = take();
            enter();
            if (peek().kind == TokenKind::RightParen) {
                throw CasError("unexpected " + describe(peek()) + ": " + t.text +
                               " needs an argument");
            }
            GiNaC::ex argument = sum();
            close(open);
            leave();
            return apply(t.text, fn->second, argument);
        }
        if (fn != functions().end()) {
            throw CasError("the function '" + t.text + "' at position " +
                           std::to_string(t.position) +
                           " needs its argument in parentheses, as in " + t.text + "(x)");
        }
        if (t.text == "pi")
            return GiNaC::Pi;
        if (t.text == "E")
            return GiNaC::exp(GiNaC::ex(1));
        if (t.text == "I")
            return GiNaC::I;
        return symbol_named(t.text);
    }

    static GiNaC::ex apply(const std::string& name, Builder build, const GiNaC::ex& argument) {
        try {
            // GiNaC computes a function of a float at once: checked first, with the digits
            // that a large argument of a periodic function needs.
            if (GiNaC::is_a<GiNaC::numeric>(argument) &&
                !argument.info(GiNaC::info_flags::crational)) {
                long digits = 0;
                try {
                    digits = detail::check_function_call(name, argument);
                } catch (const CasError&) {
                    // Beyond the range it stays unevaluated, as exp(10**20) does.
                    return GiNaC::ex(
                        GiNaC::function(GiNaC::function::find_function(name, 1), argument).hold());
                }
                GiNaC::ex result =
                    digits > 0 ? build(detail::with_precision(argument, digits)) : build(argument);
                detail::check_float_range(result);
                return result;
            }
            return build(argument);
        } catch (const GiNaC::pole_error&) {
            throw CasError(name + "(" + print(argument) + ") is undefined");
        } catch (const std::domain_error&) {
            throw CasError(name + "(" + print(argument) + ") is undefined");
        }
    }

    static GiNaC::ex float_literal(std::string text) {
        // Complete forms such as ".5" and "2." for the number reader.
        if (text.front() == '.')
            text.insert(text.begin(), '0');
        const std::size_t e = text.find_first_of("eE");
        const std::size_t mantissa_end = e == std::string::npos ? text.size() : e;
        if (text[mantissa_end - 1] == '.')
            text.insert(mantissa_end, "0");
        if (text.find('.') == std::string::npos)
            text.insert(mantissa_end, ".0");
        // Reading a decimal exponent costs time in proportion to it.
        if (const std::size_t at = text.find_first_of("eE"); at != std::string::npos) {
            std::size_t digits = at + 1;
            if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
                ++digits;
            while (digits < text.size() && text[digits] == '0')
                ++digits;
            const std::string exponent = text.substr(digits);
            if (exponent.size() > 6 ||
                (!exponent.empty() && std::stol(exponent) > MAX_FLOAT_EXPONENT)) {
                throw CasError("the number " + shortened(text) +
                               " is out of range: its exponent "
                               "may be at most " +
                               std::to_string(MAX_FLOAT_EXPONENT));
            }
        }
        return GiNaC::numeric(text.c_str());
    }

    std::string_view text_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::size_t last_operand_start_ = 0;
};

}  // namespace

GiNaC::ex parse(std::string_view text) {
    check_input_length(text);
    return detail::guarded([&] { return Parser(text).run(); });
}

}  // namespace cas
