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

}  // namespace cas::detail
