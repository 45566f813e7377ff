#pragma once
// Small facts about GiNaC's numbers that several parts of the layer ask.
#include <ginac/ginac.h>

namespace cas::detail {

// GiNaC's powers of complex numbers can leave a complex number whose imaginary part is an exact
// 0, such as I**2; the layer treats every such number as the real number it is.

inline GiNaC::numeric real_if_real(const GiNaC::numeric& n) {
    return !n.is_real() && n.imag().is_zero() ? n.real() : n;
}

inline GiNaC::ex real_if_real(const GiNaC::ex& e) {
    return GiNaC::is_a<GiNaC::numeric>(e) ? GiNaC::ex(real_if_real(GiNaC::ex_to<GiNaC::numeric>(e)))
                                          : e;
}

// e is or holds a float (a number that is not an exact rational or complex rational).
inline bool has_float(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::numeric>(e))
        return !e.info(GiNaC::info_flags::crational);
    for (const auto& op : e) {
        if (has_float(op))
            return true;
    }
    return false;
}

// Whether e is a polynomial with floats that normal() brings over the denominator 1: it is built
// of sums, products and powers with positive integer exponents of symbols and constants, its
// numbers are integers or floats, and one of them is a float. normal() multiplies it out then
// as expand() does, with each float taken as a symbol until the end: the two are the same
// polynomial, rounded apart, and expand() is the cheaper one.
inline bool is_float_polynomial(const GiNaC::ex& e) {
    bool with_float = false;
    auto walk = [&](auto&& self, const GiNaC::ex& part) -> bool {
        if (GiNaC::is_a<GiNaC::numeric>(part)) {
            if (!part.info(GiNaC::info_flags::crational)) {
                with_float = true;
                return true;
            }
            return part.info(GiNaC::info_flags::integer);
        }
        if (GiNaC::is_a<GiNaC::symbol>(part) || GiNaC::is_a<GiNaC::constant>(part))
            return true;
        if (GiNaC::is_a<GiNaC::power>(part))
            return part.op(1).info(GiNaC::info_flags::posint) && self(self, part.op(0));
        if (!GiNaC::is_a<GiNaC::add>(part) && !GiNaC::is_a<GiNaC::mul>(part))
            return false;
        for (const auto& op : part) {
            if (!self(self, op))
                return false;
        }
        return true;
    };
    return walk(walk, e) && with_float;
}

}  // namespace cas::detail
