#include "cas/evaluate.h"

#include <cmath>
#include <cstdio>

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
    // Through decimal text, so that the value is exactly the one the printer shows.
    char buffer[64];
    const double d = v.to_double();
    if (v.is_zero() || (std::isfinite(d) && std::abs(d) > 1e-300 && std::abs(d) < 1e300)) {
        std::snprintf(buffer, sizeof buffer, "%.*e", SIGNIFICANT_DIGITS - 1, d);
        return GiNaC::numeric(buffer);
    }
    // Beyond the range of double: split off the power of ten first.
    const detail::DecimalParts parts = detail::printed_parts(v);
    std::snprintf(buffer, sizeof buffer, "%.*fe%ld", SIGNIFICANT_DIGITS - 1, parts.mantissa,
                  parts.exponent);
    return GiNaC::numeric(buffer);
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
