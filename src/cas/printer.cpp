#include "cas/printer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "cas/detail/abs_forms.h"
#include "cas/detail/exact_order.h"
#include "cas/detail/float_range.h"
#include "cas/detail/numbers.h"
#include "cas/detail/stored_parts.h"
#include "cas/detail/term_order.h"
#include "cas/error.h"
#include "cas/functions.h"
#include "cas/limits.h"

namespace cas {

namespace {

// A result longer than the input accepts, or a text on the way to one.
std::string too_long_to_show() {
    return "the result is too long to show: it has more than " + std::to_string(MAX_INPUT_LENGTH) +
           " characters, the most an expression may have";
}

using GiNaC::ex;
using GiNaC::ex_to;
using GiNaC::is_a;
using GiNaC::numeric;

enum class Format { Plain, Latex };

// Binding strength of what a printed piece shows at its top: a child binding less strongly than
// its place needs is put in parentheses.
enum Precedence { SUM = 10, PRODUCT = 20, POWER = 30, ATOM = 40 };

struct Printed {
    std::string text;
    int precedence = ATOM;
};

// Up to 15 significant digits, always with a decimal point or an exponent: 9.0, 0.5, 1.0e-20.
std::string double_text(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", d);
    std::string s = buffer;
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    std::string exponent = e == std::string::npos ? std::string() : s.substr(e + 1);
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    if (exponent.empty())
        return mantissa;
    // "e-05" becomes "e-5"
    const char sign = exponent[0];
    std::size_t digits = 1;
    while (digits + 1 < exponent.size() && exponent[digits] == '0')
        ++digits;
    return mantissa + "e" + sign + exponent.substr(digits);
}

// A real float of any magnitude; CLN floats reach far beyond the range of double.
std::string float_text(const numeric& v) {
    const double d = v.to_double();
    if (v.is_zero() || (std::isfinite(d) && std::abs(d) > 1e-300 && std::abs(d) < 1e300)) {
        return double_text(d);
    }
    // Beyond the range the text would not read back: every operation gives the error instead.
    detail::check_float_range(v);
    const detail::DecimalParts parts = detail::printed_parts(v);
    const long e10 = parts.exponent;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", std::abs(parts.mantissa));
    std::string mantissa = buffer;
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    return (v.is_negative() ? "-" : "") + mantissa + "e" + (e10 < 0 ? "-" : "+") +
           std::to_string(std::labs(e10));
}

std::string integer_text(const numeric& n) {
    if (n.is_integer() && n.int_length() < 63)
        return std::to_string(n.to_long());
    std::ostringstream out;
    out << n;
    return out.str();
}

bool is_negative_number(const numeric& given) {
    const numeric n = detail::real_if_real(given);
    if (n.is_real())
        return n.is_negative();
    if (n.real().is_zero())
        return n.imag().is_negative();
    return false;
}

// base**exponent without GiNaC's evaluation, which would choose the signs of a sum by its own
// order again; base itself for exponent 1.
ex held_power(const ex& base, const ex& exponent) {
    if (exponent.is_equal(1))
        return base;
    return GiNaC::power(base, exponent).hold();
}

const std::set<std::string>& greek_letters() {
    static const std::set<std::string> names = {
        "alpha", "beta",    "gamma",  "delta", "epsilon", "zeta", "eta", "theta",
        "iota",  "kappa",   "lambda", "mu",    "nu",      "xi",   "rho", "sigma",
        "tau",   "upsilon", "phi",    "chi",   "psi",     "omega"};
    return names;
}

// The forms printed lately, shared by the printers of one format: the parser and the term order
// print the factors of each power and product they meet, each with a printer of its own, and the
// factors of nested products were printed again at every level (0.9 s to read an input of 866
// characters). An entry holds its expression. All are dropped past a bound on their number and
// their characters, when no printer is at work: within one print every form stays, as nested
// sums would otherwise be printed exponentially often.
constexpr std::size_t MAX_KEPT_FORMS = 10000;
constexpr std::size_t MAX_KEPT_CHARACTERS = 2'000'000;
struct PrintedForms {
    std::map<ex, Printed, detail::ExactLess> nodes;
    std::map<ex, std::pair<bool, Printed>, detail::ExactLess> signed_nodes;
    std::size_t characters = 0;

    void trim() {
        if (characters > MAX_KEPT_CHARACTERS ||
            nodes.size() + signed_nodes.size() > MAX_KEPT_FORMS) {
            nodes.clear();
            signed_nodes.clear();
            characters = 0;
        }
    }
};

// One set per format, and for printers with and without the rewriting into abs.
thread_local PrintedForms printed_form_sets[2][2];
thread_local int printers_at_work = 0;

PrintedForms& printed_forms(Format format, bool conjugates) {
    return printed_form_sets[format == Format::Plain ? 0 : 1][conjugates ? 1 : 0];
}

class Printer {
  public:
    // The LaTeX printer orders terms and factors by their plain texts, so that both forms show
    // them in the same order.
    // `conjugates`: whether the expression to print holds a conjugate anywhere; without one the
    // rewriting into abs is not looked for at every node.
    Printer(Format format, bool conjugates)
        : format_(format),
          conjugates_(conjugates),
          plain_(format == Format::Plain ? nullptr
                                         : std::make_unique<Printer>(Format::Plain, conjugates)) {
        if (printers_at_work++ == 0) {
            for (auto& by_format : printed_form_sets) {
                for (auto& forms : by_format)
                    forms.trim();
            }
        }
    }
    ~Printer() { --printers_at_work; }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Printed forms are remembered (printed_forms): the ordering keys print subexpressions
    // too, and without this nested sums would be printed exponentially often.
    Printed node(const ex& e) const {
        if (is_a<numeric>(e) || is_a<GiNaC::symbol>(e))
            return uncached(e);
        PrintedForms& kept = printed_forms(format_, conjugates_);
        if (const auto found = kept.nodes.find(e); found != kept.nodes.end())
            return found->second;
        Printed p = uncached(e);
        if (p.text.size() > MAX_PRINTED_TEXT)
            throw CasError(too_long_to_show());
        if (kept.nodes.emplace(e, p).second)
            kept.characters += p.text.size();
        return p;
    }

    // The key of the term and factor order: the plain text.
    const detail::TextOf& text_of() const { return plain_ ? plain_->text_of() : text_of_; }

  private:
    Printed uncached(const ex& e) const {
        if (is_a<numeric>(e))
            return number(ex_to<numeric>(e));
        if (is_a<GiNaC::symbol>(e))
            return {symbol_name(ex_to<GiNaC::symbol>(e).get_name())};
        if (is_a<GiNaC::constant>(e))
            return {constant_name(e)};
        if (is_a<GiNaC::add>(e) && !(conjugates_ && detail::has_conjugate(e)))
            return sum(detail::ordered_terms(e, text_of()));
        if (is_a<GiNaC::add>(e) || is_a<GiNaC::mul>(e) || is_a<GiNaC::power>(e) ||
            is_a<GiNaC::function>(e)) {
            const auto [negative, magnitude] = signed_node(e);
            return negative ? Printed{"-" + wrap(magnitude, PRODUCT), PRODUCT} : magnitude;
        }
        // Anything else GiNaC might hold (lists, relations): its own form, as one unit.
        std::ostringstream out;
        if (latex()) {
            out << GiNaC::latex << e;
        } else {
            out << e;
        }
        return {out.str(), ATOM};
    }

  private:
    bool latex() const { return format_ == Format::Latex; }

    // The printed form of e parted into its sign and the rest: -2*x is (true, "2*x"). Products
    // take the sign of their coefficient, after sums with a leading minus gave theirs to it;
    // odd powers of such sums are negative too. conjugate is no function of the input syntax:
    // x*conjugate(x) prints as abs(x)**2.
    std::pair<bool, Printed> signed_node(const ex& e) const {
        if (is_a<numeric>(e)) {
            const numeric& n = ex_to<numeric>(e);
            return is_negative_number(n) ? std::pair{true, number(-n)} : std::pair{false, node(e)};
        }
        // Kept like node's forms: a sum prints each term here and orders them by node's.
        PrintedForms& kept = printed_forms(format_, conjugates_);
        if (const auto found = kept.signed_nodes.find(e); found != kept.signed_nodes.end())
            return found->second;
        std::pair<bool, Printed> p = signed_uncached(e);
        if (kept.signed_nodes.emplace(e, p).second)
            kept.characters += p.second.text.size();
        return p;
    }

    std::pair<bool, Printed> signed_uncached(const ex& e) const {
        std::vector<ex> factors =
            is_a<GiNaC::mul>(e) ? detail::StoredParts::operands(e) : std::vector<ex>{e};
        bool rewritten = false;
        if (conjugates_ && detail::has_conjugate(e)) {
            std::vector<ex> with_abs = detail::conjugates_as_abs(factors, text_of());
            rewritten = with_abs.size() != factors.size() ||
                        !std::equal(with_abs.begin(), with_abs.end(), factors.begin(),
                                    [](const ex& u, const ex& v) { return u.is_equal(v); });
            factors = std::move(with_abs);
        }
        if (!is_a<GiNaC::mul>(e) && !rewritten) {
            if (is_a<GiNaC::add>(e))
                return {false, sum(detail::ordered_terms(e, text_of()))};
            if (is_a<GiNaC::function>(e))
                return {false, function(ex_to<GiNaC::function>(e))};
            if (!is_a<GiNaC::power>(e))
                return {false, node(e)};
            if (detail::cleared_denominators(e))
                return signed_product(factors);
            if (detail::has_parity(e.op(1), detail::Parity::odd) &&
                detail::base_reads_negative(e.op(0), text_of())) {
                return {true, power(-e.op(0), e.op(1))};
            }
            return {false, power(e.op(0), e.op(1))};
        }
        return signed_product(factors);
    }

    std::pair<bool, Printed> signed_product(const std::vector<ex>& factors) const {
        std::vector<ex> ordered = detail::ordered_factor_list(factors, text_of());
        numeric coefficient = 1;
        if (!ordered.empty() && is_a<numeric>(ordered.front())) {
            coefficient = ex_to<numeric>(ordered.front());
            ordered.erase(ordered.begin());
        }
        bool negative = is_negative_number(coefficient);
        numeric magnitude = negative ? -coefficient : coefficient;
        // The number goes into a first sum of floats, as reading the text back puts it there.
        const numeric apart = detail::number_into_float_sum(ordered, magnitude);
        if (!apart.is_equal(magnitude)) {
            magnitude = apart;
            // In the order the text read back would have. A complex number turns the signs of
            // the sum round, and the minus it then leads with comes out in front.
            ordered = detail::ordered_factor_list(ordered, text_of());
            if (!ordered.empty() && is_a<numeric>(ordered.front())) {
                const numeric sign = ex_to<numeric>(ordered.front());
                ordered.erase(ordered.begin());
                negative = negative != is_negative_number(sign);
                magnitude *= is_negative_number(sign) ? -sign : sign;
            }
        }
        if (ordered.size() == 1 && magnitude.is_equal(1))
            return {negative, node(ordered.front())};
        // A float 1.0 left by a sign is no coefficient: -1.0*b prints as -b.
        return {negative, product(ordered, magnitude.is_equal(1) ? numeric(1) : magnitude)};
    }

    std::string open() const { return latex() ? "\\left(" : "("; }
    std::string close() const { return latex() ? "\\right)" : ")"; }

    std::string wrap(const Printed& p, int needed) const {
        return p.precedence < needed ? open() + p.text + close() : p.text;
    }
    std::string wrap(const ex& e, int needed) const { return wrap(node(e), needed); }

    std::string symbol_name(const std::string& name) const {
        if (!latex())
            return name;
        if (greek_letters().count(name))
            return "\\" + name;
        const std::size_t underscore = name.find('_');
        if (underscore != std::string::npos && underscore + 1 < name.size()) {
            return name.substr(0, underscore) + "_{" + name.substr(underscore + 1) + "}";
        }
        return name;
    }

    std::string constant_name(const ex& e) const {
        if (e.is_equal(GiNaC::Pi))
            return latex() ? "\\pi" : "pi";
        std::ostringstream out;
        out << e;
        return out.str();
    }

    std::string fraction(const std::string& top, const std::string& bottom) const {
        return latex() ? "\\frac{" + top + "}{" + bottom + "}" : top + "/" + bottom;
    }

    // A real rational or float, with its sign.
    Printed real_number(const numeric& n) const {
        const bool negative = n.is_negative();
        const numeric a = negative ? -n : n;
        Printed p;
        if (a.is_rational()) {
            if (a.is_integer()) {
                p = {integer_text(a), ATOM};
            } else {
                p = {fraction(integer_text(a.numer()), integer_text(a.denom())), PRODUCT};
            }
        } else {
            // In LaTeX 1.0 \cdot 10^{-20} is a product.
            const std::string text = float_number(a);
            p = {text, text.find("\\cdot") == std::string::npos ? ATOM : PRODUCT};
        }
        if (negative)
            p = {"-" + p.text, PRODUCT};
        return p;
    }

    std::string float_number(const numeric& a) const {
        std::string s = float_text(a);
        if (!latex())
            return s;
        const std::size_t e = s.find('e');
        if (e == std::string::npos)
            return s;
        std::string exponent = s.substr(e + 1);
        if (exponent[0] == '+')
            exponent.erase(0, 1);
        return s.substr(0, e) + " \\cdot 10^{" + exponent + "}";
    }

    std::string imaginary_unit() const { return latex() ? "i" : "I"; }

    // b*I for a real b, with its sign: I, -I, 2*I, I/2, 3*I/4, 2.5*I.
    Printed imaginary(const numeric& b) const {
        const bool negative = b.is_negative();
        const numeric a = negative ? -b : b;
        std::string text;
        if (a.is_rational()) {
            std::string top = a.numer().is_equal(1)
                                  ? imaginary_unit()
                                  : integer_text(a.numer()) + times() + imaginary_unit();
            text = a.denom().is_equal(1) ? top : fraction(top, integer_text(a.denom()));
        } else {
            text = float_number(a) + times() + imaginary_unit();
        }
        // 1.0*I is a product; only the unit itself is one symbol.
        const bool single = a.is_rational() && a.is_equal(1);
        if (negative)
            return {"-" + text, PRODUCT};
        return {text, single ? ATOM : PRODUCT};
    }

    Printed number(const numeric& given) const {
        const numeric n = detail::real_if_real(given);
        if (n.is_real())
            return real_number(n);
        if (n.real().is_zero())
            return imaginary(n.imag());
        return sum({n.real(), n.imag() * GiNaC::I});
    }

    std::string times() const { return latex() ? " " : "*"; }

    Printed sum(const std::vector<ex>& ordered) const {
        // A complex constant shows as its real and imaginary terms.
        std::vector<ex> terms;
        for (const ex& t : ordered) {
            const ex number = detail::real_if_real(t);
            if (is_a<numeric>(number) && !ex_to<numeric>(number).is_real()) {
                const numeric& n = ex_to<numeric>(number);
                if (!n.real().is_zero())
                    terms.push_back(n.real());
                terms.push_back(n.imag() * GiNaC::I);
            } else if (is_a<numeric>(number) && number.is_zero()) {
                // An exact 0 left over from complex arithmetic adds nothing.
            } else {
                terms.push_back(number);
            }
        }
        std::string text;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            const auto [negative, printed] = signed_node(terms[i]);
            const std::string magnitude = wrap(printed, PRODUCT);
            if (i == 0) {
                text = negative ? "-" + magnitude : magnitude;
            } else {
                text += (negative ? " - " : " + ") + magnitude;
            }
        }
        return {text, terms.size() > 1 ? SUM : PRODUCT};
    }

    // Joins factors; in LaTeX a factor that starts with a digit after another gets a \cdot.
    std::string join(const std::vector<std::string>& parts) const {
        std::string out;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                const bool digit =
                    !parts[i].empty() && std::isdigit(static_cast<unsigned char>(parts[i][0]));
                out += latex() && digit ? " \\cdot " : times();
            }
            out += parts[i];
        }
        return out;
    }

    static bool has_negative_exponent(const ex& f) {
        return is_a<GiNaC::power>(f) && is_a<numeric>(f.op(1)) &&
               ex_to<numeric>(f.op(1)).is_real() && ex_to<numeric>(f.op(1)).is_negative() &&
               !keeps_negative_exponent(f.op(0), f.op(1));
    }

    // Negative exponents that must stay in the text, because the quotient reads back as
    // another expression:
    // - 1/(-I*a) would read back as I/a, 1/(a/b) as b/a, and 1/(a*b**c) as a product whose
    //   factors print in another order: the float exponent -1.0 of a product is shown as it is,
    //   (a*b)**(-1.0). GiNaC takes positive coefficients out of such powers itself, and
    //   negative ones are printed outside (signed_node); other exponents stay in the text,
    //   1/(a*b)**3.0.
    // - (1/u)**(-5/2) is not u**(5/2) on the branch cut, so GiNaC keeps it, but 1/(1/u)**(5/2)
    //   reads back as u**(5/2): GiNaC joins (1/u)**(5/2) into u**(-5/2).
    static bool keeps_negative_exponent(const ex& base, const ex& exponent) {
        const numeric& n = ex_to<numeric>(exponent);
        if (is_a<GiNaC::mul>(base))
            return !n.is_rational() && n.is_equal(-1);
        return is_a<GiNaC::power>(base) && base.op(1).is_equal(-1) && !n.is_integer();
    }

    // Numerator over denominator; the parts are in the product's printed order.
    Printed quotient(const std::vector<ex>& top, const std::vector<ex>& bottom,
                     const std::string& leading, const std::string& leading_bottom,
                     const std::string& unit_after_numbers) const {
        auto render = [&](const std::vector<ex>& factors, const std::string& first,
                          const std::string& unit, bool is_bottom) {
            std::vector<std::string> parts;
            if (!first.empty())
                parts.push_back(first);
            const std::size_t count = factors.size() + parts.size() + (unit.empty() ? 0 : 1);
            bool unit_placed = unit.empty();
            for (const ex& f : factors) {
                // The imaginary unit follows the powers of numbers: sqrt(3)*I/2.
                const bool number_power = is_a<GiNaC::power>(f) && is_a<numeric>(f.op(0));
                if (!unit_placed && !number_power) {
                    parts.push_back(unit);
                    unit_placed = true;
                }
                // A lone factor over or under a fraction bar needs no parentheses in LaTeX;
                // a lone plain divisor needs them unless it binds like a power.
                const bool bare = latex() && count == 1;
                const int needed = is_bottom && count == 1 ? POWER : PRODUCT;
                parts.push_back(bare ? node(f).text : wrap(f, needed));
            }
            if (!unit_placed)
                parts.push_back(unit);
            return parts;
        };
        std::vector<std::string> top_parts = render(top, leading, unit_after_numbers, false);
        std::vector<std::string> bottom_parts = render(bottom, leading_bottom, "", true);
        const std::string top_text = top_parts.empty() ? "1" : join(top_parts);
        if (bottom_parts.empty()) {
            const bool lone = top_parts.size() == 1 && top.size() == 1;
            return {top_text, lone ? node(top.front()).precedence : PRODUCT};
        }
        std::string bottom_text = join(bottom_parts);
        if (!latex() && bottom_parts.size() > 1)
            bottom_text = "(" + bottom_text + ")";
        return {fraction(top_text, bottom_text), PRODUCT};
    }

    // The factors in printed order, without the numeric coefficient, which is given apart.
    Printed product(const std::vector<ex>& factors, const numeric& given_coefficient) const {
        std::vector<ex> top, bottom;
        const numeric coefficient = detail::real_if_real(given_coefficient);
        for (const ex& f : factors) {
            if (has_negative_exponent(f)) {
                bottom.push_back(held_power(f.op(0), -f.op(1)));
            } else {
                top.push_back(f);
            }
        }
        std::string leading, leading_bottom, unit;
        auto rational_parts = [&](const numeric& q) {
            if (!q.numer().is_equal(1))
                leading = integer_text(q.numer());
            if (q.denom().is_equal(1))
                return;
            // A number under a lone sum with complex coefficients goes into it:
            // 8/(5*(b + 5*I)) reads back with the 5 multiplied in, and GiNaC takes no such
            // number out of a sum again.
            if (bottom.size() == 1 && detail::has_complex_coefficient(bottom.front())) {
                bottom.front() = q.denom() * bottom.front();
                return;
            }
            leading_bottom = integer_text(q.denom());
        };
        if (coefficient.is_real()) {
            if (coefficient.is_rational()) {
                rational_parts(coefficient);
            } else {
                leading = float_number(coefficient);
                // 1.0*a reads back as a: GiNaC takes a product with the number 1.0 as its
                // other factor alone, so the float 1.0 of a sum's term -1.0*a is not shown.
                if (leading == "1.0")
                    leading.clear();
            }
        } else if (coefficient.real().is_zero()) {
            const numeric b = coefficient.imag();
            if (b.is_rational()) {
                rational_parts(b);
            } else {
                leading = float_number(b);
            }
            unit = imaginary_unit();
            // 1.0*2**y*I*a would read back as I*2**y*a: 1.0 times the power alone is the power.
            // 1.0*I is the float.
            if (leading == "1.0") {
                leading += times() + unit;
                unit.clear();
            }
        } else {
            leading = wrap(number(coefficient), PRODUCT);
        }
        return quotient(top, bottom, leading, leading_bottom, unit);
    }

    Printed power(const ex& given_base, const ex& exponent) const {
        ex base = given_base;
        // GiNaC may keep an even power of a sum with the sum's signs flipped, choosing by hash
        // values that change from run to run; (-a)**2 is a**2, printed with a leading plus.
        // The same for a product with a negative coefficient under a float exponent. Odd powers
        // of such bases are printed as negative (signed_node), so they get here with a plus.
        if (detail::has_parity(exponent, detail::Parity::even) &&
            detail::base_reads_negative(base, text_of())) {
            base = -base;
        }
        if (is_a<numeric>(exponent) && ex_to<numeric>(exponent).is_real() &&
            ex_to<numeric>(exponent).is_negative() && !keeps_negative_exponent(base, exponent)) {
            return quotient({}, {held_power(base, -exponent)}, "", "", "");
        }
        if (exponent.is_equal(GiNaC::numeric(1, 2))) {
            return {latex() ? "\\sqrt{" + node(base).text + "}" : "sqrt(" + node(base).text + ")",
                    ATOM};
        }
        if (latex()) {
            return {wrap(base, ATOM) + "^{" + node(exponent).text + "}", POWER};
        }
        return {wrap(base, ATOM) + "**" + wrap(exponent, POWER), POWER};
    }

    Printed function(const GiNaC::function& f) const {
        const std::string name = f.get_name();
        if (name == "exp") {
            if (f.op(0).is_equal(1))
                return {latex() ? "e" : "E"};
            if (latex())
                return {"e^{" + node(f.op(0)).text + "}", POWER};
        }
        std::string arguments;
        for (std::size_t i = 0; i < f.nops(); ++i) {
            // abs(-u) is abs(u): a sum in abs is shown with a leading plus, whichever signs
            // GiNaC keeps, and so is a product that turns a sum round, abs(s*(I*x - B*x)),
            // which read back would lose the minus it shows.
            ex argument = f.op(i);
            if (name == "abs" && (is_a<GiNaC::add>(argument) || is_a<GiNaC::mul>(argument)) &&
                detail::base_reads_negative(argument, text_of()))
                argument = -argument;
            arguments += (i ? ", " : "") + node(argument).text;
        }
        if (!latex())
            return {name + "(" + arguments + ")"};
        if (name == "abs")
            return {"\\left|" + arguments + "\\right|"};
        const ElementaryFunction* entry = kernel_function(f);
        const std::string command =
            entry ? std::string(entry->latex) : "\\operatorname{" + name + "}";
        return {command + "{\\left(" + arguments + " \\right)}"};
    }

    Format format_;
    bool conjugates_;
    std::unique_ptr<Printer> plain_;
    const detail::TextOf text_of_ = [this](const ex& e) { return node(e).text; };
};

}  // namespace

std::string print(const GiNaC::ex& e) {
    return Printer(Format::Plain, detail::has_conjugate(e)).node(e).text;
}

const detail::TextOf& print_text_of() {
    static const detail::TextOf text_of = [](const GiNaC::ex& e) { return print(e); };
    return text_of;
}

std::string print_result(const GiNaC::ex& e) {
    return shown_text(print(e));
}

std::string shown_text(std::string text) {
    // Characters, as the parser counts them: UTF-8 continuation bytes do not count.
    const auto characters = [&] {
        return static_cast<std::size_t>(
            std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    };
    if (text.size() > MAX_INPUT_LENGTH && characters() > MAX_INPUT_LENGTH)
        throw CasError(too_long_to_show());
    return text;
}

std::vector<std::string> print_each(const std::vector<GiNaC::ex>& items) {
    // One printer for all items: the roots of a binomial share their n-th root, which is then
    // printed once. A printer that looks for conjugates prints an item without any as one that
    // does not look for them.
    const Printer printer(Format::Plain, detail::any_has_conjugate(items));
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const ex& item : items)
        texts.push_back(printer.node(item).text);
    return texts;
}

namespace {

std::string list_too_long() {
    return "the result is too long to show: the list has more than " +
           std::to_string(MAX_LIST_LENGTH) + " characters";
}

// The symbols in e, counted as often as they are met; a part met again (the items of a list
// share them) is counted from its first count.
double symbols_met(const ex& e, std::unordered_map<const GiNaC::basic*, double>& counted) {
    if (is_a<GiNaC::symbol>(e))
        return 1;
    if (e.nops() == 0)
        return 0;
    const auto* key = &ex_to<GiNaC::basic>(e);
    if (const auto found = counted.find(key); found != counted.end())
        return found->second;
    double count = 0;
    detail::StoredParts::any_part(e, [&](const ex& part) {
        count += symbols_met(part, counted);
        return false;
    });
    counted.emplace(key, count);
    return count;
}

}  // namespace

bool certainly_longer_than(const GiNaC::ex& e, std::size_t characters) {
    std::unordered_map<const GiNaC::basic*, double> counted;
    return symbols_met(e, counted) / 2 > static_cast<double>(characters);
}

void ListLength::add(const GiNaC::ex& item) {
    // Each symbol is written each time it is met, but x*conjugate(x) may be written as
    // abs(x)**2, with x once: half the symbols is a length the list certainly has.
    symbols_ += symbols_met(item, counted_);
    if (symbols_ / 2 > static_cast<double>(MAX_LIST_LENGTH))
        throw CasError(list_too_long());
}

void check_list_length(const std::vector<GiNaC::ex>& items) {
    ListLength length;
    for (const ex& item : items)
        length.add(item);
}

std::string print_list(const std::vector<GiNaC::ex>& items) {
    // One printer for all items, as in print_each; the text stops at MAX_LIST_LENGTH: the 999
    // roots of (y + 1)**493*8 + 999 + (x + 1)**999 made a text of 115 million characters.
    const Printer printer(Format::Plain, detail::any_has_conjugate(items));
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += printer.node(items[i]).text;
        if (out.size() > MAX_LIST_LENGTH)
            throw CasError(list_too_long());
    }
    return out + "]";
}

std::string latex(const GiNaC::ex& e) {
    return Printer(Format::Latex, detail::has_conjugate(e)).node(e).text;
}

std::vector<GiNaC::ex> product_operands(const GiNaC::ex& e) {
    const Printer printer(Format::Plain, detail::has_conjugate(e));
    return detail::ordered_factors(e, printer.text_of());
}

}  // namespace cas
