#pragma once
// The order in which the printers show the terms of a sum and the factors of a product. It
// depends only on the expressions themselves (never on GiNaC's hash order), so it is the same in
// every run.
#include <ginac/ginac.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cas::detail {

// The printed text of an expression, from the printer that is running: names and the last
// tie-break of the order compare these texts.
using TextOf = std::function<std::string(const GiNaC::ex&)>;

// Terms of a sum: descending powers of x, then other symbols alphabetically, the numeric
// constant last. {e} when e is no sum.
std::vector<GiNaC::ex> ordered_terms(const GiNaC::ex& e, const TextOf& text_of);

// The term a sum is printed with first carries a minus sign.
bool leads_with_minus(const GiNaC::ex& sum, const TextOf& text_of);

// The base of a power prints with a minus sign in front: a sum that leads with one, or a
// product with a negative coefficient, which GiNaC keeps inside a power with a float exponent,
// (-y)**3.0. Raised to an integer, read back, the sign comes out.
bool base_reads_negative(const GiNaC::ex& base, const TextOf& text_of);

// The integer an exponent stands for: an integer, or a float with an integer value such as
// -1.0, which prints as 1/(...) and reads back as the integer.
std::optional<GiNaC::numeric> integer_value(const GiNaC::ex& exponent);

enum class Parity { odd, even };
// Whether integer_value(exponent) exists and is odd or even.
bool has_parity(const GiNaC::ex& exponent, Parity parity);

// Factors of a product: the numeric coefficient first (when it is not 1), then powers of
// numbers, constants, symbols alphabetically, functions, and sums last (linear factors x - c
// ascending by |c|, the negative c first). {e} when e is no product; an odd power of a base
// that reads negative is the product -1*(-base)**n.
std::vector<GiNaC::ex> ordered_factors(const GiNaC::ex& e, const TextOf& text_of);
// The same for the factors of a product given one by one. Powers of sums turned round are held
// powers: multiplied back into a GiNaC product they would be evaluated again.
std::vector<GiNaC::ex> ordered_factor_list(const std::vector<GiNaC::ex>& factors,
                                           const TextOf& text_of);

// A sum with exact coefficients, some of them complex, or a whole power of one, with the
// denominators of its coefficients cleared, and the number that multiplies it to give f;
// nothing for any other f, or where there is nothing to clear. GiNaC takes them out of such a
// sum in a product or a power, (e - I*v/4)**2 as (4*e - I*v)**2/16, or keeps them, by the order
// its hash values give the terms.
struct Cleared {
    GiNaC::ex factor;
    GiNaC::numeric taken_out;
};
std::optional<Cleared> cleared_denominators(const GiNaC::ex& f);

// A sum with a complex number among the numbers its terms are taken with.
bool has_complex_coefficient(const GiNaC::ex& e);

// The number a product shows apart, given its magnitude and its other factors in printed order.
// With a sum with float coefficients first, the number goes into that sum: read back, GiNaC
// multiplies 2*(2.8*n - 7)*(x + 4) into (5.6*n - 14)*(x + 4), and a sum with floats keeps no number
// apart. The exact fractions that leaves in the sum come out again, as GiNaC takes them out of a
// sum in a product: (1.9*G - 76/25)*(5*p - 4) reads back as (5*p - 4)*(47.5*G - 76)/25. The first
// factor is changed to match.
GiNaC::numeric number_into_float_sum(std::vector<GiNaC::ex>& ordered,
                                     const GiNaC::numeric& magnitude);

}  // namespace cas::detail
