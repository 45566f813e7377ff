#include "cas/parser.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cas/detail/float_range.h"
#include "cas/detail/guard.h"
#include "cas/detail/lexer.h"
#include "cas/detail/term_order.h"
#include "cas/error.h"
#include "cas/functions.h"
#include "cas/limits.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace cas {

namespace {

using detail::Token;
using detail::TokenKind;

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
            // A difference is a product with -1, and equal terms are joined into a multiple,
            // 2*b**e: each takes a kept power apart.
            if (minus || shares_kept_power(result, term))
                check_factor(term);
            result = minus ? result - term : result + term;
        }
        return result;
    }

    GiNaC::ex product() {
        GiNaC::ex result = unary();
        // A leading number waits for the other factors: GiNaC multiplies a number into a
        // lone sum, so 2.5*(x + 1)*(y + 1) read left to right was (2.5*x + 2.5)*(y + 1), and
        // the printed 2.5*(x + 1)*(y + 1) did not read back as itself.
        std::optional<GiNaC::ex> coefficient;
        while (true) {
            const Token& t = peek();
            if (t.kind == TokenKind::Star || t.kind == TokenKind::Slash) {
                take();
                GiNaC::ex factor = unary();
                if (t.kind == TokenKind::Star && !coefficient &&
                    GiNaC::is_a<GiNaC::numeric>(result) && !result.is_equal(1) &&
                    GiNaC::is_a<GiNaC::add>(factor) &&
                    (peek().kind == TokenKind::Star || peek().kind == TokenKind::Slash)) {
                    coefficient = result;
                    result = factor;
                    continue;
                }
                // 1/b**e, as the printer writes b**(-e) kept beyond the range, is b**(-e) kept
                // the same way: only the sign of a number changes, no value is computed.
                if (t.kind == TokenKind::Slash && result.is_equal(1) && is_kept_power(factor)) {
                    result = kept_beyond_range(GiNaC::power(factor.op(0), -factor.op(1)).hold());
                    continue;
                }
                check_factor(result);
                check_factor(factor);
                if (t.kind == TokenKind::Star) {
                    check_product_size(result, factor);
                    result = result * factor;
                } else {
                    if (factor.is_zero())
                        throw CasError("division by zero");
                    check_product_size(result, factor);
                    // A sum is divided by as its power -1 is built, with the content out of
                    // 1/(1000.0*x + 3*y/5) whatever GiNaC's order of the terms.
                    result = GiNaC::is_a<GiNaC::add>(factor)
                                 ? result * checked_power(factor, GiNaC::ex(-1))
                                 : result / factor;
                }
                check_symbolic_exponents(result);
                detail::check_float_range(result);
                check_no_power_of_kept(result);
            } else if (t.kind == TokenKind::Integer || t.kind == TokenKind::Float ||
                       t.kind == TokenKind::Name || t.kind == TokenKind::LeftParen) {
                unexpected_after_operand(t);
            } else {
                if (coefficient) {
                    check_product_size(result, *coefficient);
                    result = result * *coefficient;
                    detail::check_float_range(result);
                }
                return exact_unit_coefficient(result);
            }
        }
    }

    // A product of sums with the number 1.0 or -1.0: GiNaC takes 1.0 for 1 and drops it, but
    // keeps -1.0, and which of the two it holds follows the signs it gives the sums, which
    // change from run to run with its hash values. So the typed (b + 1)*(h - 1)*1.0 read as
    // exact in one run and as decimals in the next; it is exact in every run.
    static GiNaC::ex exact_unit_coefficient(const GiNaC::ex& e) {
        if (!GiNaC::is_a<GiNaC::mul>(e))
            return e;
        GiNaC::exvector factors;
        bool unit_float = false;
        bool has_sum = false;
        for (const GiNaC::ex& f : e) {
            if (GiNaC::is_a<GiNaC::numeric>(f)) {
                const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(f);
                if (n.is_real() && !n.is_rational() && GiNaC::abs(n).is_equal(1)) {
                    unit_float = true;
                    factors.push_back(n.is_negative() ? -1 : 1);
                    continue;
                }
            }
            has_sum = has_sum || GiNaC::is_a<GiNaC::add>(f);
            factors.push_back(f);
        }
        if (!unit_float || !has_sum)
            return e;
        return GiNaC::mul(factors);
    }

    GiNaC::ex unary() {
        bool negative = false;
        while (peek().kind == TokenKind::Minus || peek().kind == TokenKind::Plus) {
            if (take().kind == TokenKind::Minus)
                negative = !negative;
        }
        GiNaC::ex result = power();
        if (negative)
            check_factor(result);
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
        // 0 to a complex power: 0 when its real part is positive, else undefined (GiNaC would
        // throw from inside the power it is building).
        if (base.is_zero() && GiNaC::is_a<GiNaC::numeric>(exponent) &&
            !GiNaC::ex_to<GiNaC::numeric>(exponent).real().is_positive()) {
            throw CasError("0**(" + print(exponent) + ") is undefined");
        }
        check_operand(base);
        check_operand(exponent);
        try {
            detail::check_float_power(base, exponent);
        } catch (const CasError&) {
            // An odd power of a base that reads negative is shown with the sign out,
            // -(2.0e-3982*a)**99, and that text is refused: a product takes the kept power
            // apart, which computes it. So is the power itself.
            if (detail::has_parity(exponent, detail::Parity::odd) &&
                detail::base_reads_negative(base, print_text_of()))
                throw;
            // A float power beyond the range stays unevaluated, as exp(10**20) does; evaluating
            // it gives the error.
            return kept_beyond_range(GiNaC::power(base, exponent).hold());
        }
        GiNaC::ex result =
            signs_out_of_power(checked_power(base, exact_reciprocal(base, exponent)));
        detail::check_float_range(result);
        return result;
    }

    // A sum to the power -1.0 is read as its reciprocal, the way the printer shows it: GiNaC
    // takes the content out of 1/(2*x + 4), giving 1/(2*(x + 2)), but keeps (2*x + 4)**(-1.0),
    // so the shown y/(2*x + 4) read back as another expression.
    static GiNaC::ex exact_reciprocal(const GiNaC::ex& base, const GiNaC::ex& exponent) {
        if (!GiNaC::is_a<GiNaC::add>(base) || !GiNaC::is_a<GiNaC::numeric>(exponent))
            return exponent;
        const GiNaC::numeric& n = GiNaC::ex_to<GiNaC::numeric>(exponent);
        return !n.is_rational() && n.is_equal(-1) ? GiNaC::ex(-1) : exponent;
    }

    // (-x)**3.0 as the printer shows it, -x**3.0: the sign of a base that reads negative comes
    // out of a float exponent with an integer value. Read as typed, (-x)**3.0 + x**3 was shown
    // as -x**3.0 + x**3, which GiNaC, taking 3.0 for 3, reads back as 0.
    static GiNaC::ex signs_out_of_power(const GiNaC::ex& e) {
        if (!GiNaC::is_a<GiNaC::power>(e) || !GiNaC::is_a<GiNaC::numeric>(e.op(1)) ||
            GiNaC::ex_to<GiNaC::numeric>(e.op(1)).is_rational())
            return e;
        const GiNaC::ex& exponent = e.op(1);
        const bool odd = detail::has_parity(exponent, detail::Parity::odd);
        if (!odd && !detail::has_parity(exponent, detail::Parity::even))
            return e;
        if (!detail::base_reads_negative(e.op(0), print_text_of()))
            return e;
        const GiNaC::ex turned = GiNaC::pow(-e.op(0), exponent);
        return odd ? -turned : turned;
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
        const bool function_name = is_function_name(t.text);
        if (peek().kind == TokenKind::LeftParen) {
            if (!function_name) {
                throw CasError("unknown function '" + t.text + "' at position " +
                               std::to_string(t.position));
            }
            const Token& open = take();
            enter();
            if (peek().kind == TokenKind::RightParen) {
                throw CasError("unexpected " + describe(peek()) + ": " + t.text +
                               " needs an argument");
            }
            std::vector<GiNaC::ex> arguments{sum()};
            // Further arguments only where the table has the function with that many.
            while (peek().kind == TokenKind::Comma &&
                   find_function(t.text, static_cast<int>(arguments.size()) + 1)) {
                take();
                arguments.push_back(sum());
            }
            if (peek().kind == TokenKind::Comma && arguments.size() > 1) {
                throw CasError("unexpected " + describe(peek()) + ": " + t.text +
                               " takes at most " + std::to_string(arguments.size()) + " arguments");
            }
            // atan2 has no form of one argument.
            const ElementaryFunction* f = find_function(t.text, static_cast<int>(arguments.size()));
            if (!f) {
                throw CasError("the function '" + t.text + "' at position " +
                               std::to_string(t.position) + " takes " +
                               std::to_string(fewest_arguments(t.text)) + " arguments");
            }
            close(open);
            leave();
            return apply(*f, arguments);
        }
        if (function_name) {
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

    GiNaC::ex apply(const ElementaryFunction& f, const std::vector<GiNaC::ex>& arguments) {
        for (const GiNaC::ex& a : arguments)
            check_operand(a);
        try {
            // GiNaC computes a function of a float at once: checked first, with the digits
            // that a large argument of a periodic function needs.
            if (arguments.size() == 1 && GiNaC::is_a<GiNaC::numeric>(arguments[0]) &&
                !arguments[0].info(GiNaC::info_flags::crational)) {
                long digits = 0;
                try {
                    digits = detail::check_function_call(f.name, arguments[0]);
                } catch (const CasError&) {
                    // Beyond the range it stays unevaluated, as exp(10**20) does.
                    return kept_beyond_range(held(f, arguments[0]));
                }
                // At low precision a large argument can give a false 0 (and 1/tan(x) a pole).
                const std::vector<GiNaC::ex> precise{
                    digits > 0 ? detail::with_precision(arguments[0], digits) : arguments[0]};
                GiNaC::ex result = f.build(precise);
                detail::check_float_range(result);
                return result;
            }
            return f.build(arguments);
        } catch (const GiNaC::pole_error&) {
            throw undefined(f, arguments);
        } catch (const std::domain_error&) {
            throw undefined(f, arguments);
        }
    }

    // f(a) with every function in it held, so that GiNaC leaves it unevaluated.
    static GiNaC::ex held(const ElementaryFunction& f, const GiNaC::ex& a) {
        struct Hold : GiNaC::map_function {
            GiNaC::symbol placeholder;
            GiNaC::ex value;
            GiNaC::ex operator()(const GiNaC::ex& e) override {
                if (e.is_equal(placeholder))
                    return value;
                if (!GiNaC::is_a<GiNaC::function>(e))
                    return e.map(*this);
                GiNaC::exvector args;
                for (const GiNaC::ex& op : e)
                    args.push_back((*this)(op));
                const unsigned serial = GiNaC::ex_to<GiNaC::function>(e).get_serial();
                return GiNaC::ex(GiNaC::function(serial, args).hold());
            }
        } hold;
        hold.value = a;
        const std::vector<GiNaC::ex> shape{hold.placeholder};
        return hold(f.build(shape));
    }

    // A value beyond the range, kept unevaluated. GiNaC computes it again whenever it rebuilds
    // the expression around it (normal, subs), so nothing is built on top of it.
    GiNaC::ex kept_beyond_range(const GiNaC::ex& e) {
        beyond_range_.push_back(e);
        return e;
    }

    // Refuses an operand of a function or power that holds a value beyond the range: GiNaC
    // would compute the value once it rebuilds the expression, and the outer function or power
    // of it would take huge allocations (10**cosh(1e13) is 10 to a number of 4e12 digits).
    void check_operand(const GiNaC::ex& operand) const {
        for (const GiNaC::ex& kept : beyond_range_) {
            if (operand.has(kept)) {
                detail::bounded_evalf(kept);
                throw CasError("the value is too large to compute: its size would be beyond 1e" +
                               std::to_string(MAX_FLOAT_EXPONENT));
            }
        }
    }

    bool shares_kept_power(const GiNaC::ex& a, const GiNaC::ex& b) const {
        return std::any_of(beyond_range_.begin(), beyond_range_.end(), [&](const GiNaC::ex& kept) {
            return GiNaC::is_a<GiNaC::power>(kept) && a.has(kept) && b.has(kept);
        });
    }

    // Equal factors that hold a value kept beyond the range are joined into a power of it,
    // cosh(4e22)**2, which is refused when typed: so is the product.
    void check_no_power_of_kept(const GiNaC::ex& e) const {
        if (beyond_range_.empty())
            return;
        for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
            if (!GiNaC::is_a<GiNaC::power>(*it) || is_kept(*it))
                continue;
            for (const GiNaC::ex& kept : beyond_range_) {
                if (it->op(0).has(kept))
                    check_operand(it->op(0));
            }
        }
    }

    bool is_kept(const GiNaC::ex& e) const {
        return std::any_of(beyond_range_.begin(), beyond_range_.end(),
                           [&](const GiNaC::ex& kept) { return kept.is_equal(e); });
    }

    bool is_kept_power(const GiNaC::ex& e) const {
        return GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::numeric>(e.op(1)) && is_kept(e);
    }

    // Refuses a factor that holds a power to a numeric exponent kept beyond the range: a GiNaC
    // product takes such a power apart and builds it again, which computes it (CLN then gives
    // a wrong value, 1.0 for 21e308**3**400, or fails).
    void check_factor(const GiNaC::ex& factor) const {
        for (const GiNaC::ex& kept : beyond_range_) {
            if (GiNaC::is_a<GiNaC::power>(kept) && GiNaC::is_a<GiNaC::numeric>(kept.op(1)) &&
                factor.has(kept)) {
                check_operand(factor);
            }
        }
    }

    static CasError undefined(const ElementaryFunction& f,
                              const std::vector<GiNaC::ex>& arguments) {
        std::string text;
        for (const GiNaC::ex& a : arguments)
            text += (text.empty() ? "" : ", ") + print(a);
        return CasError(std::string(f.name) + "(" + text + ") is undefined");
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
        // The mantissa moves the size too: 0.001e-100000 is 1e-100003, beyond what prints.
        const GiNaC::numeric value(text.c_str());
        try {
            detail::check_float_range(value);
        } catch (const CasError&) {
            throw CasError("the number " + shortened(text) +
                           " is out of range: its size must lie between 1e-" +
                           std::to_string(MAX_FLOAT_EXPONENT) + " and 1e" +
                           std::to_string(MAX_FLOAT_EXPONENT + 1));
        }
        return value;
    }

    std::string_view text_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::size_t last_operand_start_ = 0;
    std::vector<GiNaC::ex> beyond_range_;
};

}  // namespace

GiNaC::ex parse(std::string_view text) {
    check_input_length(text);
    return detail::guarded("the expression cannot be computed", [&] { return Parser(text).run(); });
}

}  // namespace cas
