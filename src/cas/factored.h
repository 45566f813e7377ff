#pragma once
// The factored form as a textbook shows it: a number taken out in front and the factors with
// their exponents, 2*(x + 2) or (3*x + 2)/6. GiNaC multiplies a number into a lone sum as soon
// as the product is formed, so this form is a value of its own: it is printed, and turned into
// an ordinary (evaluated) expression before any further arithmetic.
#include <ginac/ginac.h>

#include <string>
#include <utility>
#include <vector>

namespace cas {

struct Factored {
    GiNaC::numeric content = 1;
    // Distinct factors without a numeric coefficient; negative exponents are below the line.
    std::vector<std::pair<GiNaC::ex, long>> factors;
};

// e factored over the rationals, product by product and power by power, so that a base
// raised to a huge exponent is never expanded. Throws CasError when a base is beyond the limits.
Factored factor_form(const GiNaC::ex& e);

// The product as GiNaC evaluates it (the content may be multiplied into a lone sum).
GiNaC::ex to_expression(const Factored& f);

// "2*(x + 2)", "(x - 1)*(x + 1)/(x + 2)**2"; it parses back to an expression equal to the input.
// Throws CasError, as shown_text does, when the text would be longer than MAX_INPUT_LENGTH.
std::string print(const Factored& f);
std::string latex(const Factored& f);

}  // namespace cas
