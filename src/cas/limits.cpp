#include "cas/limits.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "cas/detail/numbers.h"
#include "cas/detail/solve_support.h"
#include "cas/detail/stored_parts.h"
#include "cas/error.h"

namespace cas {

namespace {

// Characters, not bytes: continuation bytes of UTF-8 sequences are not counted.
std::size_t character_count(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// log10 of |n| for an exact integer, 0 for 0.
double integer_log10(const GiNaC::numeric& n) {
    if (n.is_zero())
        return 0;
    const long bits = n.int_length();
    if (bits < 1000)
        return std::log10(std::abs(n.to_double()));
    return static_cast<double>(bits) * std::log10(2.0);
}

// log10 of the larger of |numerator| and |denominator| of an exact rational.
double rational_log10(const GiNaC::numeric& q) {
    return std::max(integer_log10(q.numer()), integer_log10(q.denom()));
}

bool is_exact_number(const GiNaC::ex& e) {
    return GiNaC::is_exactly_a<GiNaC::numeric>(e) && e.info(GiNaC::info_flags::crational);
}

}  // namespace

void check_input_length(std::string_view text) {
    if (text.size() > MAX_INPUT_LENGTH && character_count(text) > MAX_INPUT_LENGTH) {
        throw CasError("the expression is too long: at most " + std::to_string(MAX_INPUT_LENGTH) +
                       " characters are accepted");
    }
}

void check_factor_size(double degree, double digits) {
    if (degree * digits > MAX_FACTOR_SIZE) {
        throw CasError("cannot factor: the polynomial of degree " +
                       std::to_string(static_cast<long>(degree)) + " has coefficients of " +
                       std::to_string(static_cast<long>(digits)) +
                       " digits, and degree times digits is above the limit of " +
                       std::to_string(static_cast<long>(MAX_FACTOR_SIZE)));
    }
}

void check_factor_size_in_two(double first, double second, double digits) {
    if (first * second * digits > MAX_FACTOR_SIZE) {
        throw CasError("cannot factor: the polynomial has the degrees " +
                       std::to_string(static_cast<long>(first)) + " and " +
                       std::to_string(static_cast<long>(second)) +
                       " in two of its variables and coefficients of " +
                       std::to_string(static_cast<long>(digits)) +
                       " digits, and their product is above the limit of " +
                       std::to_string(static_cast<long>(MAX_FACTOR_SIZE)));
    }
}

void check_factor_degrees_in_three(double first, double second, double third) {
    if (first * second * third > MAX_FACTOR_DEGREES_IN_THREE) {
        throw CasError("cannot factor: the polynomial has the degrees " +
                       std::to_string(static_cast<long>(first)) + ", " +
                       std::to_string(static_cast<long>(second)) + " and " +
                       std::to_string(static_cast<long>(third)) +
                       " in three of its variables, and their product is above the limit of " +
                       std::to_string(static_cast<long>(MAX_FACTOR_DEGREES_IN_THREE)));
    }
}

void check_factor_variables(std::size_t count) {
    if (count > MAX_FACTOR_VARIABLES)
        throw CasError("cannot factor: the polynomial has " + std::to_string(count) +
                       " different symbols and function terms, above the limit of " +
                       std::to_string(MAX_FACTOR_VARIABLES));
}

void check_factor_work(double factors, std::size_t variables) {
    if (factors * static_cast<double>(variables) > MAX_FACTOR_WORK)
        throw CasError("cannot factor: the polynomial is too large: its terms hold " +
                       std::to_string(static_cast<long>(factors)) + " factors in " +
                       std::to_string(variables) +
                       " variables, and factors times variables is above the limit of " +
                       std::to_string(static_cast<long>(MAX_FACTOR_WORK)));
}

void check_polynomial_degree(double degree) {
    if (degree > MAX_POLYNOMIAL_DEGREE) {
        const std::string text =
            degree >= 1e15 ? "above 10**15" : std::to_string(static_cast<long long>(degree));
        throw CasError("the polynomial degree " + text + " is above the limit of " +
                       std::to_string(MAX_POLYNOMIAL_DEGREE));
    }
}

namespace {

// Throws "{what}: {middle}{limit}{unit}" when value is above limit.
void check_size(double value, double limit, const char* what, const char* middle,
                const char* unit) {
    if (value > limit) {
        throw CasError(std::string(what) + ": " + middle +
                       std::to_string(static_cast<long>(limit)) + unit);
    }
}

constexpr const char* TOO_LARGE_TO_EXPAND = "the expression is too large to expand";

}  // namespace

void check_expanded_terms(double terms) {
    check_size(terms, MAX_EXPANDED_TERMS, TOO_LARGE_TO_EXPAND, "it would have more than ",
               " terms");
}

void check_expanded_digits(double digits) {
    check_size(digits, MAX_EXPANDED_DIGITS, TOO_LARGE_TO_EXPAND,
               "its coefficients would have more than ", " digits in all");
}

void check_expanded_factors(double factors) {
    check_size(factors, MAX_EXPANDED_FACTORS, TOO_LARGE_TO_EXPAND,
               "its terms would have more than ", " factors in all");
}

void check_expansion_work(double work) {
    check_size(work, MAX_EXPANSION_WORK, TOO_LARGE_TO_EXPAND,
               "multiplying out its products would take more than ", " term operations");
}

void check_real_part_work(double parts) {
    check_size(parts, MAX_REAL_PART_WORK,
               "the expression is too large to take its real and imaginary parts apart",
               "that would work out more than ", " parts");
}

void check_unrolled_parts(double parts) {
    check_size(parts, MAX_UNROLLED_PARTS, "the expression is too large",
               "written out in full it would have more than ", " parts");
}

void check_normal_terms(double terms) {
    check_size(terms, MAX_NORMAL_TERMS, "the expression is too large to bring over one denominator",
               "it would have more than ", " terms");
}

void check_normal_gcd_work(double terms, double variables) {
    if (terms * variables * variables * variables > MAX_NORMAL_GCD_WORK) {
        throw CasError("the expression is too large to bring over one denominator: cancelling " +
                       std::to_string(static_cast<long>(terms)) + " terms in " +
                       std::to_string(static_cast<long>(variables)) +
                       " variables would take too long");
    }
}

void check_normal_nested_terms(double terms) {
    check_size(terms, MAX_NORMAL_NESTED_TERMS, "the expression is too large to expand",
               "its terms times the terms inside its functions and exponents would be more than ",
               "");
}

void check_nesting_depth(int depth) {
    if (depth > MAX_NESTING_DEPTH) {
        throw CasError("the expression is nested too deeply: at most " +
                       std::to_string(MAX_NESTING_DEPTH) + " levels are accepted");
    }
}

namespace {

// The coefficient of a term of a sum, as GiNaC stores it.
GiNaC::numeric term_coefficient(const GiNaC::ex& term) {
    const GiNaC::ex c = GiNaC::is_exactly_a<GiNaC::mul>(term) ? term.op(term.nops() - 1) : term;
    return GiNaC::is_a<GiNaC::numeric>(c) ? GiNaC::ex_to<GiNaC::numeric>(c) : GiNaC::numeric(1);
}

// The exact number that building base**exponent raises to the power: the base itself, or,
// for an integer exponent, the content GiNaC takes out of a sum ((9*x + 18)**n becomes
// 9**n*(x + 2)**n). Products are taken factor by factor (estimated_power_digits).
GiNaC::ex raised_number(const GiNaC::ex& base, const GiNaC::ex& exponent) {
    if (is_exact_number(base))
        return base;
    if (!is_exact_number(exponent) || !GiNaC::ex_to<GiNaC::numeric>(exponent).is_integer())
        return 1;
    // checked_power takes it out of these, whatever the order.
    if (content_out_by_order(base))
        return base.integer_content();
    if (GiNaC::is_exactly_a<GiNaC::add>(base)) {
        // GiNaC takes the content out when the first term's coefficient divided by it is an
        // integer, floats elsewhere in the sum or not: (1e63 - y/7)**n raises 1/7 to n.
        const GiNaC::numeric content = base.integer_content();
        const GiNaC::numeric lead = term_coefficient(detail::StoredParts::operand(base, 0));
        if (content.is_zero() || !(lead / content).is_integer())
            return 1;
        return content;
    }
    return 1;
}

}  // namespace

bool content_out_by_order(const GiNaC::ex& base) {
    if (!GiNaC::is_exactly_a<GiNaC::add>(base))
        return false;
    const GiNaC::numeric content = base.integer_content();
    if (content.is_equal(1) || content.is_zero())
        return false;
    bool out = false, kept = false;
    for (std::size_t i = 0; i < base.nops(); ++i) {
        const GiNaC::ex term = detail::StoredParts::operand(base, i);
        if (GiNaC::is_a<GiNaC::numeric>(term))
            continue;
        ((term_coefficient(term) / content).is_integer() ? out : kept) = true;
    }
    return out && kept;
}

double estimated_power_digits(const GiNaC::ex& base_in, const GiNaC::ex& exponent) {
    // GiNaC folds a power of a number's power, (b**r)**n, into b**(r*n): sqrt(8)**n is
    // 8**(n/2).
    if (GiNaC::is_exactly_a<GiNaC::power>(base_in) && is_exact_number(base_in.op(0)) &&
        is_exact_number(base_in.op(1)) && is_exact_number(exponent)) {
        return estimated_power_digits(base_in.op(0), base_in.op(1) * exponent);
    }
    const bool integer_exponent =
        is_exact_number(exponent) && GiNaC::ex_to<GiNaC::numeric>(exponent).is_integer();
    // An integer power of an integer power multiplies the exponents: ((9*x + 18)**2)**n
    // raises 9 to 2*n.
    if (GiNaC::is_exactly_a<GiNaC::power>(base_in) && integer_exponent &&
        is_exact_number(base_in.op(1)) &&
        GiNaC::ex_to<GiNaC::numeric>(base_in.op(1)).is_integer()) {
        return estimated_power_digits(base_in.op(0), base_in.op(1) * exponent);
    }
    // abs(a) to an even power is a**n, or a**(n/2)*conjugate(a)**(n/2): the numbers of a are
    // raised as in a**n.
    if (GiNaC::is_the_function<GiNaC::abs_SERIAL>(base_in) && integer_exponent &&
        GiNaC::ex_to<GiNaC::numeric>(exponent).is_even()) {
        return estimated_power_digits(base_in.op(0), exponent);
    }
    // A product to an integer power raises each factor: its coefficient, and a number's power
    // such as 40**(1/101) in (40*t)**(1/101), raised as above.
    if (GiNaC::is_exactly_a<GiNaC::mul>(base_in) && integer_exponent) {
        double total = 0;
        for (const auto& f : base_in)
            total += estimated_power_digits(f, exponent);
        return total;
    }
    const GiNaC::ex base = raised_number(base_in, exponent);
    if (!is_exact_number(base) || !is_exact_number(exponent))
        return 0;
    const auto& b = GiNaC::ex_to<GiNaC::numeric>(base);
    const auto& n = GiNaC::ex_to<GiNaC::numeric>(exponent);
    // A complex exponent leaves the power unevaluated; only real exponents compute digits.
    if (!n.is_real())
        return 0;
    double size = std::max(rational_log10(b.real()), rational_log10(b.imag()));
    // |a + b*I| <= 2*max(|a|, |b|)
    if (!b.is_real() && !b.real().is_zero())
        size += std::log10(2.0);
    // |n| may itself be enormous: its own length bounds it from below.
    if (size == 0)
        return 0;
    if (integer_log10(n.numer()) - integer_log10(n.denom()) > 300)
        return HUGE_VAL;
    return std::abs(n.to_double()) * size;
}

void check_product_size(const GiNaC::ex& a, const GiNaC::ex& b) {
    // The exact number in a factor: itself, or a product's coefficient.
    auto digits = [](const GiNaC::ex& e) -> double {
        GiNaC::ex c = e;
        if (GiNaC::is_exactly_a<GiNaC::mul>(e)) {
            c = e.op(e.nops() - 1);
        }
        if (!is_exact_number(c)) {
            return 0;
        }
        const auto& n = GiNaC::ex_to<GiNaC::numeric>(c);
        return std::max(rational_log10(n.real()), rational_log10(n.imag()));
    };
    if (digits(a) + digits(b) > MAX_POWER_DIGITS) {
        throw CasError(
            "the number is too large: its exact value would have more than 100,000 "
            "digits");
    }
}

namespace {

// The unit u in {I, -1, -I} as I**k with the principal logarithm: k = 1, 2, -1; 0 otherwise.
int unit_turns(const GiNaC::ex& u) {
    if (u.is_equal(GiNaC::I))
        return 1;
    if (u.is_equal(-1))
        return 2;
    if (u.is_equal(-GiNaC::I))
        return -1;
    return 0;
}

// I, -1 or -I to a huge rational power, or a rational power of one of them to a huge integer
// power, as I**(t mod 4) with t in quarter turns: GiNaC computes such powers in floats, so that
// I**(45**80) gave 1.0*I and sqrt(I)**(45**80) a floating-point overflow. Nothing for other
// powers, and for exponents small enough for GiNaC to take them exactly.
std::optional<GiNaC::ex> power_of_unit(const GiNaC::ex& base, const GiNaC::ex& exponent) {
    if (!GiNaC::is_a<GiNaC::numeric>(exponent) || !exponent.info(GiNaC::info_flags::rational))
        return std::nullopt;
    GiNaC::numeric turns = GiNaC::ex_to<GiNaC::numeric>(exponent);
    GiNaC::ex unit = base;
    if (GiNaC::is_a<GiNaC::power>(base) && GiNaC::is_a<GiNaC::numeric>(base.op(1)) &&
        base.op(1).info(GiNaC::info_flags::rational) && turns.is_integer()) {
        unit = base.op(0);
        turns *= GiNaC::ex_to<GiNaC::numeric>(base.op(1));
    }
    const int k = unit_turns(unit);
    const GiNaC::numeric limit(MAX_SYMBOLIC_EXPONENT);
    if (k == 0 || (GiNaC::abs(turns.numer()) <= limit && turns.denom() <= limit))
        return std::nullopt;
    turns *= k;
    // I**(p/q) has the period 4 in p/q: p is taken modulo 4*q.
    const GiNaC::numeric q = turns.denom();
    const GiNaC::numeric p = GiNaC::mod(turns.numer(), 4 * q);
    return GiNaC::pow(GiNaC::ex(GiNaC::I), GiNaC::ex(p / q));
}

}  // namespace

GiNaC::ex checked_power(const GiNaC::ex& base, const GiNaC::ex& exponent) {
    if (const auto reduced = power_of_unit(base, exponent))
        return *reduced;
    // GiNaC raises a product's coefficient on its own: (-c**3/2)**(10**8/101) holds
    // 2**990100, of 298,000 digits. So it does for the abs of a product, once the exponent is
    // even: abs(x/4936**17576)**343 divided by abs(x/4936**17576) held a number of 22 million
    // digits, and printing it took seconds.
    const GiNaC::ex& product =
        GiNaC::is_a<GiNaC::function>(base) &&
                GiNaC::ex_to<GiNaC::function>(base).get_serial() == GiNaC::abs_SERIAL::serial
            ? base.op(0)
            : base;
    const bool coefficient_too_large =
        GiNaC::is_a<GiNaC::mul>(product) &&
        GiNaC::is_a<GiNaC::numeric>(product.op(product.nops() - 1)) &&
        estimated_power_digits(product.op(product.nops() - 1), exponent) > MAX_POWER_DIGITS;
    if (coefficient_too_large || estimated_power_digits(base, exponent) > MAX_POWER_DIGITS) {
        throw CasError(
            "the power is too large: its exact value would have more than 100,000 digits");
    }
    // Before GiNaC builds the power: for a sum it raises the sum's content to the exponent,
    // and a float content 1.0 to an exponent of 87,000 digits took CLN seconds.
    check_symbolic_exponents(GiNaC::power(base, exponent).hold());
    GiNaC::ex result;
    if (is_exact_number(exponent) && GiNaC::ex_to<GiNaC::numeric>(exponent).is_integer() &&
        content_out_by_order(base)) {
        // The content taken out whatever the order, as GiNaC does for exact sums.
        const GiNaC::numeric content = base.integer_content();
        result = detail::real_if_real(GiNaC::pow(base / content, exponent) *
                                      GiNaC::pow(content, exponent));
    } else {
        result = detail::real_if_real(GiNaC::pow(base, exponent));
    }
    check_symbolic_exponents(result);
    return result;
}

void check_symbolic_exponents(const GiNaC::ex& e) {
    auto check_power = [](const GiNaC::ex& base, const GiNaC::ex& exponent) {
        if (!GiNaC::is_a<GiNaC::numeric>(exponent) || !detail::has_symbol(base))
            return;
        const auto& n = GiNaC::ex_to<GiNaC::numeric>(exponent);
        if (!n.is_rational())
            return;
        const GiNaC::numeric limit(MAX_SYMBOLIC_EXPONENT);
        if (GiNaC::abs(n.numer()) > limit) {
            throw CasError(
                "the exponent is too large: a power of an expression with symbols "
                "may have an exponent of at most 2147483647");
        }
        if (n.denom() > limit) {
            throw CasError(
                "the exponent is too large: a power of an expression with symbols may have a "
                "fraction as exponent whose denominator is at most 2147483647");
        }
    };
    // The factors of a product as stored: taking them out would work out each power of a
    // number again.
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        detail::StoredParts::each_factor(GiNaC::ex_to<GiNaC::mul>(e), check_power);
    } else if (GiNaC::is_a<GiNaC::power>(e)) {
        check_power(e.op(0), e.op(1));
    }
}

}  // namespace cas
