#include "cas/detail/float_range.h"
#include "cas/detail/precision.h"

#include <cln/complex.h>
#include <cln/float.h>
#include <cln/integer.h>
#include <cln/rational.h>
#include <cln/real.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "cas/detail/stored_parts.h"
#include "cas/error.h"
#include "cas/limits.h"

namespace cas::detail {

namespace {

using GiNaC::ex;
using GiNaC::numeric;

// Values predicted beyond 10**LIMIT are refused before they are computed; the margin keeps
// every number the parser reads (up to 9.99e100000). Computed values are then held to the
// exponent they print with.
constexpr double LIMIT = MAX_FLOAT_EXPONENT + 2;
const double LN10 = std::log(10.0);
const double LOG10_2 = std::log10(2.0);
// Periodic functions of arguments up to 10**MAX_PERIODIC_EXPONENT are computed with as many
// more digits; beyond that the reduction by multiples of pi would cost too much.
constexpr long MAX_PERIODIC_EXPONENT = 1000;

[[noreturn]] void too_large() {
    throw CasError("the value is too large to compute: its size would be beyond 1e" +
                   std::to_string(MAX_FLOAT_EXPONENT));
}

[[noreturn]] void too_small() {
    throw CasError("the value is too small to compute: its size would be below 1e-" +
                   std::to_string(MAX_FLOAT_EXPONENT));
}

[[noreturn]] void too_large_argument(std::string_view name) {
    throw CasError("the argument of " + std::string(name) +
                   " is too large to compute its value: its size may be at most 1e" +
                   std::to_string(MAX_PERIODIC_EXPONENT));
}

// log10 of |n| for a nonzero exact integer, from its leading bits.
double integer_log10(const cln::cl_I& n) {
    const cln::cl_I a = cln::abs(n);
    const long bits = static_cast<long>(cln::integer_length(a));
    if (bits <= 1000)
        return std::log10(cln::double_approx(a));
    const long shift = bits - 64;
    return std::log10(cln::double_approx(cln::ash(a, -shift))) + shift * LOG10_2;
}

// log10 of |x| for a real number; -HUGE_VAL for 0.
double real_log10(const numeric& x) {
    if (x.is_zero())
        return -HUGE_VAL;
    const cln::cl_R r = cln::realpart(x.to_cl_N());
    if (x.is_rational()) {
        const cln::cl_RA q = cln::the<cln::cl_RA>(r);
        return integer_log10(cln::numerator(q)) - integer_log10(cln::denominator(q));
    }
    // x = m * 2**e with 1/2 <= |m| < 1
    const cln::cl_F f = cln::the<cln::cl_F>(r);
    const long e = cln::float_exponent(f);
    const double m = cln::double_approx(cln::scale_float(f, -e));
    return static_cast<double>(e) * LOG10_2 + std::log10(std::abs(m));
}

// log10 of |z| for any number; -HUGE_VAL for 0.
double magnitude_log10(const numeric& z) {
    if (z.is_real())
        return real_log10(z);
    const double a = real_log10(z.real());
    const double b = real_log10(z.imag());
    const double m = std::max(a, b);
    return m + 0.5 * std::log10(std::pow(10.0, 2 * (a - m)) + std::pow(10.0, 2 * (b - m)));
}

// A real number as a double: infinite beyond the range of double, which the checks treat as
// beyond every limit.
double real_value(const numeric& x) {
    const double l = real_log10(x);
    if (l > 300)
        return x.is_negative() ? -HUGE_VAL : HUGE_VAL;
    if (l < -300)
        return 0;
    return x.to_double();
}

// arg(z) in (-pi, pi].
double argument(const numeric& z) {
    if (z.is_real())
        return z.is_negative() ? M_PI : 0;
    const double a = real_log10(z.real());
    const double b = real_log10(z.imag());
    const double m = std::max(a, b);
    const double re =
        (z.real().is_negative() ? -1 : 1) * (a == -HUGE_VAL ? 0 : std::pow(10, a - m));
    const double im =
        (z.imag().is_negative() ? -1 : 1) * (b == -HUGE_VAL ? 0 : std::pow(10, b - m));
    return std::atan2(im, re);
}

// Refuses a value whose natural logarithm of the size is log_size.
void check_log_size(double log_size) {
    if (std::isnan(log_size))
        return;
    if (log_size > LIMIT * LN10)
        too_large();
    if (log_size < -LIMIT * LN10)
        too_small();
}

// The angle of a complex power, im(n)*log|b| + re(n)*arg(b), is computed at the working
// precision: beyond this size not one of its digits would be right (0.25**(1e400*I) gave 1.0).
constexpr double LARGEST_ANGLE = 1e12;

void check_angle(double angle) {
    if (!(std::fabs(angle) <= LARGEST_ANGLE)) {
        throw CasError(
            "the power cannot be computed: its angle in the complex plane is too large to "
            "give any digit");
    }
}

bool is_float(const ex& e) {
    return GiNaC::is_a<numeric>(e) && !e.info(GiNaC::info_flags::crational);
}

// Refuses a real float that would print with a decimal exponent beyond MAX_FLOAT_EXPONENT.
void check_part(const numeric& x) {
    // A part of 0 next to a nonzero one is not a tiny value.
    if (x.is_zero() || x.is_rational())
        return;
    const double l = real_log10(x);
    if (std::abs(l) < MAX_FLOAT_EXPONENT - 1)
        return;
    if (l > LIMIT)
        too_large();
    if (l < -LIMIT)
        too_small();
    // Near the edges the rounding of the printed mantissa decides.
    const long e = printed_parts(x).exponent;
    if (e > MAX_FLOAT_EXPONENT)
        too_large();
    if (e < -MAX_FLOAT_EXPONENT)
        too_small();
}

void check_number(const numeric& n) {
    if (n.is_zero() || n.is_crational())
        return;
    check_part(n.real());
    check_part(n.imag());
}

// Rebuilds a container from operands computed in advance.
struct Operands : GiNaC::map_function {
    explicit Operands(const GiNaC::exvector& ops) : ops_(ops) {}
    ex operator()(const ex&) override { return ops_[at_++]; }

  private:
    const GiNaC::exvector& ops_;
    std::size_t at_ = 0;
};

struct BoundedEvalf : GiNaC::map_function {
    ex operator()(const ex& e) override { return bounded_evalf(e); }
};

}  // namespace

GiNaC::ex with_precision(const GiNaC::ex& e, long digits) {
    if (!GiNaC::is_a<numeric>(e) || e.info(GiNaC::info_flags::crational))
        return e;
    const cln::float_format_t format = cln::float_format(digits);
    const cln::cl_N z = GiNaC::ex_to<numeric>(e).to_cl_N();
    const cln::cl_R re = cln::cl_float(cln::realpart(z), format);
    if (cln::zerop(cln::imagpart(z)))
        return numeric(re);
    return numeric(cln::complex(re, cln::cl_float(cln::imagpart(z), format)));
}

namespace {

ex evaluated_function(const ex& e) {
    GiNaC::exvector args;
    for (const ex& op : e)
        args.push_back(bounded_evalf(op));
    if (args.size() == 1 && GiNaC::is_a<numeric>(args[0])) {
        const std::string name = GiNaC::ex_to<GiNaC::function>(e).get_name();
        if (const long digits = check_function_call(name, args[0]); digits > 0) {
            // The argument again, precise enough that its remainder by pi keeps every digit.
            Precision scope(digits);
            args[0] = with_precision(bounded_evalf(e.op(0)), digits);
            Operands rebuild(args);
            return e.map(rebuild).evalf();
        }
    }
    Operands rebuild(args);
    return e.map(rebuild).evalf();
}

ex evaluated_power(const ex& e) {
    const ex base = bounded_evalf(e.op(0));
    // Exact exponents stay exact, as GiNaC's evalf keeps them: x**2 stays x**2, and sqrt(-2)
    // is computed as a square root.
    const ex exponent = GiNaC::is_a<numeric>(e.op(1)) ? e.op(1) : bounded_evalf(e.op(1));
    if (GiNaC::is_a<numeric>(exponent))
        check_float_power(base, exponent);
    if (GiNaC::is_a<numeric>(base) && GiNaC::is_a<numeric>(exponent)) {
        if (base.is_zero() && !exponent.info(GiNaC::info_flags::positive))
            throw CasError("the expression is undefined: it divides by zero");
    }
    return GiNaC::pow(base, exponent);
}

}  // namespace

DecimalParts decimal_parts(const GiNaC::numeric& v) {
    if (v.is_zero())
        return {};
    // log10|v| = e*log10(2) + log10|m|, with enough digits that its fraction, and so the
    // mantissa, is exact to double precision at any exponent e.
    const cln::cl_F f = cln::the<cln::cl_F>(cln::realpart(v.to_cl_N()));
    const long e = cln::float_exponent(f);
    const cln::float_format_t format = cln::float_format(60);
    const cln::cl_F m = cln::cl_float(cln::abs(cln::scale_float(f, -e)), format);
    const cln::cl_F ln10 = cln::ln(cln::cl_float(10, format));
    const cln::cl_F log10 = cln::cl_float(cln::cl_I(static_cast<long>(e)), format) *
                                cln::ln(cln::cl_float(2, format)) / ln10 +
                            cln::ln(m) / ln10;
    const cln::cl_I e10 = cln::floor1(log10);
    const cln::cl_F fraction = log10 - cln::cl_float(e10, format);
    DecimalParts parts;
    parts.mantissa = cln::double_approx(cln::exp(fraction * ln10));
    if (cln::minusp(f))
        parts.mantissa = -parts.mantissa;
    parts.exponent = cln::cl_I_to_long(e10);
    return parts;
}

DecimalParts printed_parts(const GiNaC::numeric& v) {
    DecimalParts parts = decimal_parts(v);
    if (parts.mantissa == 0)
        return parts;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::abs(parts.mantissa));
    double m = std::strtod(buffer, nullptr);
    if (m >= 10) {
        m /= 10;
        ++parts.exponent;
    }
    parts.mantissa = parts.mantissa < 0 ? -m : m;
    return parts;
}

void check_float_range(const GiNaC::ex& e) {
    if (GiNaC::is_a<numeric>(e)) {
        check_number(GiNaC::ex_to<numeric>(e));
        return;
    }
    if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
        for (const ex& op : e) {
            if (GiNaC::is_a<numeric>(op))
                check_number(GiNaC::ex_to<numeric>(op));
        }
    }
}

long check_function_call(std::string_view name, const GiNaC::ex& argument) {
    if (!GiNaC::is_a<numeric>(argument))
        return 0;
    const auto& a = GiNaC::ex_to<numeric>(argument);
    const double re = real_value(a.real());
    const double im = real_value(a.imag());
    if (name == "exp") {
        check_log_size(re);
    } else if (name == "sinh" || name == "cosh") {
        check_log_size(std::abs(re));
    } else if (name == "sin" || name == "cos" || name == "tan" || name == "cot" || name == "sec" ||
               name == "csc") {
        if (name != "tan" && name != "cot")
            check_log_size(std::abs(im));
        const double size = real_log10(a.real());
        if (size > MAX_PERIODIC_EXPONENT)
            too_large_argument(name);
        // Arguments up to 10 need no more digits (the size of 0 is minus infinity).
        if (!(size > 1))
            return 0;
        const long digits = GiNaC::Digits + static_cast<long>(std::ceil(size)) + 5;
        // Nested periodic functions of large arguments add up their digits.
        if (digits > 2 * MAX_PERIODIC_EXPONENT)
            too_large_argument(name);
        return digits;
    }
    return 0;
}

namespace {

// The value of an expression without symbols that is not a number yet (E, pi, sqrt(2)),
// computed with the range checks; anything else as it is.
GiNaC::ex value_of_constant(const GiNaC::ex& e) {
    if (GiNaC::is_a<numeric>(e))
        return e;
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it)
        if (GiNaC::is_a<GiNaC::symbol>(*it))
            return e;
    return bounded_evalf(e);
}

}  // namespace

void check_float_power(const GiNaC::ex& base_in, const GiNaC::ex& exponent_in) {
    // A constant meets a float as its value: GiNaC computes E**4e31 or sqrt(2)**1e40 while it
    // builds the power.
    GiNaC::ex base = base_in, exponent = exponent_in;
    if (GiNaC::is_a<numeric>(exponent)) {
        // GiNaC folds a power of a number's power, (b**r)**n, into b**(r*n) ...
        if (GiNaC::is_a<GiNaC::power>(base) && GiNaC::is_a<numeric>(base.op(0)) &&
            GiNaC::is_a<numeric>(base.op(1))) {
            check_float_power(base.op(0), base.op(1) * exponent);
        }
        // ... and raises the coefficient of a product on its own: (2.0*x)**n is 2.0**n*x**n,
        // and for other exponents a real coefficient's size is raised, (-c*x)**a is
        // c**a*(-x)**a.
        if (GiNaC::is_a<GiNaC::mul>(base)) {
            const ex c = base.op(base.nops() - 1);
            if (GiNaC::is_a<numeric>(c) && exponent.info(GiNaC::info_flags::integer))
                check_float_power(c, exponent);
            else if (GiNaC::is_a<numeric>(c) && GiNaC::ex_to<numeric>(c).is_real())
                check_float_power(GiNaC::abs(GiNaC::ex_to<numeric>(c)), exponent);
        }
    }
    if (is_float(exponent))
        base = value_of_constant(base);
    if (is_float(base))
        exponent = value_of_constant(exponent);
    if (!GiNaC::is_a<numeric>(base) || !GiNaC::is_a<numeric>(exponent))
        return;
    if (!is_float(base) && !is_float(exponent))
        return;
    const auto& b = GiNaC::ex_to<numeric>(base);
    const auto& n = GiNaC::ex_to<numeric>(exponent);
    if (b.is_zero())
        return;
    // |b**n| = exp(re(n)*log|b| - im(n)*arg(b))
    const double log_b = magnitude_log10(b) * LN10;
    const double re = real_value(n.real());
    const double im = real_value(n.imag());
    const double arg = argument(b);
    const double real_part = log_b == 0 ? 0 : re * log_b;
    const double imag_part = (im == 0 || arg == 0) ? 0 : im * arg;
    if (std::isfinite(real_part) && std::isfinite(imag_part)) {
        check_log_size(real_part - imag_part);
        check_angle((im == 0 || log_b == 0 ? 0 : im * log_b) +
                    (re == 0 || arg == 0 ? 0 : re * arg));
        return;
    }
    // An exponent beyond double: the larger of the two parts, compared by their logarithms,
    // decides (inf - inf would let 0.25**(4e39456 - 1e39442*I) through). Parts too close to
    // tell apart are refused: there is no way to compute such a power.
    const double real_log =
        real_part == 0 ? -HUGE_VAL : real_log10(n.real()) + std::log10(std::fabs(log_b));
    const double imag_log =
        imag_part == 0 ? -HUGE_VAL : real_log10(n.imag()) + std::log10(std::fabs(arg));
    if (std::fabs(real_log - imag_log) < 1e-9 * std::max(std::fabs(real_log), 1.0))
        too_large();
    check_log_size(real_log > imag_log ? real_part : -imag_part);
}

GiNaC::ex bounded_evalf(const GiNaC::ex& e) {
    ex result;
    if (GiNaC::is_a<numeric>(e) || GiNaC::is_a<GiNaC::constant>(e)) {
        result = e.evalf();
    } else if (GiNaC::is_a<GiNaC::symbol>(e)) {
        return e;
    } else if (GiNaC::is_a<GiNaC::function>(e)) {
        result = evaluated_function(e);
    } else if (GiNaC::is_a<GiNaC::power>(e)) {
        result = evaluated_power(e);
    } else if (GiNaC::is_a<GiNaC::add>(e) || GiNaC::is_a<GiNaC::mul>(e)) {
        BoundedEvalf inner;
        result = e.map(inner);
    } else {
        result = e.evalf();
    }
    check_float_range(result);
    return result;
}

namespace {

class Substitution : public GiNaC::map_function {
  public:
    // done, where given, keeps the parts already substituted, for a Substituter that is used
    // on many expressions which share them; a single expression needs no such memo.
    Substitution(const GiNaC::exmap& values, SymbolFreeParts parts,
                 std::map<ex, ex, GiNaC::ex_is_less>* done, HeldSymbols& held)
        : values_(values), parts_(parts), done_(done), held_(held) {}

    ex operator()(const ex& e) override {
        if (GiNaC::is_a<GiNaC::symbol>(e)) {
            const auto found = values_.find(e);
            return found == values_.end() ? e : found->second;
        }
        if (e.nops() == 0 && !GiNaC::is_a<GiNaC::constant>(e))
            return e;
        // A part seen before is looked up before it is searched for the symbols: that search
        // rebuilds each power of a number in a product, such as 9**(1/999), and GiNaC works
        // each of those out in floats to see whether it is exact.
        if (done_ != nullptr) {
            if (const auto found = done_->find(e); found != done_->end())
                return found->second;
        }
        // A part without the symbols stays as it is, or is evaluated once: rebuilding it would
        // compute it again, in every product that GiNaC builds around it.
        const bool symbol_free = !holds_a_symbol(e);
        if (symbol_free && parts_ == SymbolFreeParts::kept)
            return e;
        if (GiNaC::is_a<numeric>(e))
            return e;
        if (done_ == nullptr)
            return symbol_free ? bounded_evalf(e) : rebuilt(e);
        const ex result = symbol_free ? bounded_evalf(e) : rebuilt(e);
        done_->emplace(e, result);
        return result;
    }

  private:
    ex rebuilt(const ex& e) {
        if (GiNaC::is_a<GiNaC::power>(e)) {
            const ex base = (*this)(e.op(0));
            const ex exponent = (*this)(e.op(1));
            // GiNaC throws from inside the power it is building here, and leaks it.
            if (base.is_zero() && GiNaC::is_a<numeric>(exponent) &&
                !GiNaC::ex_to<numeric>(exponent).real().is_positive())
                throw CasError("the expression is undefined: it divides by zero");
            check_float_power(base, exponent);
            const ex result = checked_power(base, exponent);
            check_float_range(result);
            return result;
        }
        if (GiNaC::is_a<GiNaC::function>(e) && e.nops() == 1) {
            const ex argument = (*this)(e.op(0));
            if (GiNaC::is_a<numeric>(argument) && !argument.info(GiNaC::info_flags::crational))
                check_function_call(GiNaC::ex_to<GiNaC::function>(e).get_name(), argument);
            const GiNaC::exvector arguments{argument};
            Operands rebuild(arguments);
            const ex result = e.map(rebuild);
            check_float_range(result);
            return result;
        }
        return e.map(*this);
    }

    // Asked of each part on the way down, so each answer is kept: a sum of 1,030 terms in 25
    // symbols was searched for each symbol at each level of the 81 roots that held it.
    bool holds_a_symbol(const ex& e) {
        if (GiNaC::is_a<GiNaC::symbol>(e))
            return values_.count(e) != 0;
        if (e.nops() == 0)
            return false;
        const auto* key = &GiNaC::ex_to<GiNaC::basic>(e);
        if (const auto found = held_.find(key); found != held_.end())
            return found->second.second;
        const bool held =
            StoredParts::any_part(e, [&](const ex& part) { return holds_a_symbol(part); });
        held_.emplace(key, std::pair(e, held));
        return held;
    }

    const GiNaC::exmap& values_;
    SymbolFreeParts parts_;
    std::map<ex, ex, GiNaC::ex_is_less>* done_;
    HeldSymbols& held_;
};

// Floats go in as long floats: a double float's power underflows past 1e-308, where CLN throws
// from inside the power GiNaC is building, and GiNaC leaks it.
GiNaC::exmap with_long_floats(const GiNaC::exmap& values) {
    GiNaC::exmap result;
    for (const auto& [symbol, value] : values)
        result[symbol] = with_precision(value, std::max<long>(GiNaC::Digits, 17));
    return result;
}

}  // namespace

Substituter::Substituter(const GiNaC::exmap& values, SymbolFreeParts parts)
    : values_(with_long_floats(values)), parts_(parts) {}

GiNaC::ex Substituter::operator()(const GiNaC::ex& e) {
    Substitution substitution(values_, parts_, &done_, held_);
    return substitution(e);
}

GiNaC::ex substitute(const GiNaC::ex& e, const GiNaC::exmap& values) {
    const GiNaC::exmap long_values = with_long_floats(values);
    HeldSymbols held;
    Substitution substitution(long_values, SymbolFreeParts::kept, nullptr, held);
    return substitution(e);
}

GiNaC::ex substitute(const GiNaC::ex& e, const GiNaC::symbol& s, const GiNaC::ex& value) {
    return substitute(e, GiNaC::exmap{{s, value}});
}

}  // namespace cas::detail
