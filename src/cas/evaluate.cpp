#include "cas/evaluate.h"

#include <cln/float.h>
#include <cln/integer.h>
#include <cln/integer_io.h>
#include <cln/real.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "cas/detail/float_range.h"
#include "cas/detail/guard.h"
#include "cas/detail/precision.h"

namespace cas {

namespace {

// Working precision while evaluating; results are then rounded to 15 significant digits.
constexpr long WORKING_DIGITS = 30;
constexpr int SIGNIFICANT_DIGITS = 15;

GiNaC::numeric rounded_real(const GiNaC::numeric& v) {
    if (v.is_rational()) {
        return v;
    }
    if (v.is_zero())
        return GiNaC::numeric("0.0");
    char buffer[64];
    const double d = v.to_double();
    const bool in_range = std::isfinite(d) && std::abs(d) > 1e-300 && std::abs(d) < 1e300;
    long exponent = 0;
    if (in_range) {
        // Through the double when its digits beyond the 15th lie clear of a half: the double is
        // within 2**-53 of the value, relative to it.
        exponent = static_cast<long>(std::floor(std::log10(std::abs(d))));
        long double scaled = std::fabs(static_cast<long double>(d)) *
                             std::pow(10.0L, SIGNIFICANT_DIGITS - 1 - exponent);
        const long double rest = scaled - std::floor(scaled);
        if (scaled >= 1e14L && scaled < 1e15L &&
            std::fabs(rest - 0.5L) > scaled * 1.2e-16L + 1e-3L) {
            std::snprintf(buffer, sizeof buffer, "%.*e", SIGNIFICANT_DIGITS - 1, d);
            return GiNaC::numeric(buffer);
        }
    } else {
        exponent = detail::decimal_parts(v).exponent;
    }
    // Otherwise rounded from the working digits: the double nearest to
    // 0.89591434491194949878 prints as 0.89591434491195.
    const cln::float_format_t format = cln::float_format(WORKING_DIGITS + 10);
    const cln::cl_R x = cln::the<cln::cl_R>(v.to_cl_N());
    auto digits_at = [&](long e) {
        return cln::the<cln::cl_I>(
            cln::round1(cln::cl_float(x, format) *
                        cln::expt(cln::cl_float(10, format), SIGNIFICANT_DIGITS - 1 - e)));
    };
    const cln::cl_I low = cln::expt_pos(cln::cl_I(10), SIGNIFICANT_DIGITS - 1);
    cln::cl_I whole = digits_at(exponent);
    // A mantissa that rounds up to 10 becomes 1 at the next exponent; one read from the double
    // may be a power of ten off.
    if (cln::abs(whole) >= low * 10)
        whole = digits_at(++exponent);
    if (cln::abs(whole) < low)
        whole = digits_at(--exponent);
    std::ostringstream text;
    text << cln::the<cln::cl_I>(cln::abs(whole));
    const std::string digits = text.str();
    const std::string number = std::string(cln::minusp(whole) ? "-" : "") + digits.substr(0, 1) +
                               "." + digits.substr(1) + "e" + std::to_string(exponent);
    return GiNaC::numeric(number.c_str());
}

// A part of a complex float this much smaller than the other is rounding of a zero part:
// (-1.0)**0.5 comes out as -2.5e-20 + 1.0*I at the working precision of the input's floats.
const GiNaC::numeric NOISE_RATIO("1e-18");

GiNaC::numeric rounded(const GiNaC::numeric& v) {
    // A float imaginary part of 0 leaves a real number.
    if (v.is_real() || v.imag().is_zero()) {
        return rounded_real(v.real());
    }
    const GiNaC::numeric re = GiNaC::abs(v.real()), im = GiNaC::abs(v.imag());
    if (!v.is_crational()) {
        if (im < re * NOISE_RATIO)
            return rounded_real(v.real());
        if (re < im * NOISE_RATIO)
            return rounded_real(v.imag()) * GiNaC::I;
    }
    return rounded_real(v.real()) + rounded_real(v.imag()) * GiNaC::I;
}

// Every number becomes a float rounded to 15 digits, except exact exponents: x**2 stays x**2.
struct RoundFloats : GiNaC::map_function {
    GiNaC::ex operator()(const GiNaC::ex& e) override {
        if (GiNaC::is_a<GiNaC::numeric>(e)) {
            const auto& n = GiNaC::ex_to<GiNaC::numeric>(e);
            // evalf leaves an exact 0 exact
            if (n.is_zero()) {
                return GiNaC::numeric("0.0");
            }
            return rounded(n.is_rational() ? GiNaC::ex_to<GiNaC::numeric>(n.evalf()) : n);
        }
        if (GiNaC::is_a<GiNaC::power>(e) && GiNaC::is_a<GiNaC::numeric>(e.op(1))) {
            return GiNaC::pow((*this)(e.op(0)), e.op(1));
        }
        return e.map(*this);
    }
};

}  // namespace

GiNaC::ex evaluate(const GiNaC::ex& e) {
    return detail::guarded("the expression cannot be computed", [&] {
        GiNaC::ex value;
        {
            detail::Precision digits(WORKING_DIGITS);
            value = detail::bounded_evalf(e);
        }
        RoundFloats round;
        return round(value);
    });
}

}  // namespace cas
