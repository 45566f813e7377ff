#pragma once
// GiNaC's powers of complex numbers can leave a complex number whose imaginary part is an exact
// 0, such as I**2; the layer treats every such number as the real number it is.
#include <ginac/ginac.h>

namespace cas::detail {

inline GiNaC::numeric real_if_real(const GiNaC::numeric& n) {
    return !n.is_real() && n.imag().is_zero() ? n.real() : n;
}

inline GiNaC::ex real_if_real(const GiNaC::ex& e) {
    return GiNaC::is_a<GiNaC::numeric>(e) ? GiNaC::ex(real_if_real(GiNaC::ex_to<GiNaC::numeric>(e)))
                                          : e;
}

}  // namespace cas::detail
