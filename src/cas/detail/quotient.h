#pragma once
// Quotients brought over one denominator without asking GiNaC for a gcd that is certainly 1.
#include <ginac/ginac.h>

namespace cas::detail {

// b/a over one denominator, as normal() gives it, with the factors of a that certainly share no
// divisor with b kept out of normal(): those whose parts hold none of b's symbols, and those
// without a symbol y for which b has a number as one of its coefficients. GiNaC found that the
// gcd of a three-term b, linear in a symbol that a lacks, and an a of 1,030 terms was 1 in
// 0.27 s, by taking the content of a.
GiNaC::ex cancelled_quotient(const GiNaC::ex& b, const GiNaC::ex& a);

}  // namespace cas::detail
