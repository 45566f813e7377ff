// Printing the factored form: the factors go into a product that GiNaC is told not to evaluate,
// so that the content stays in front of a lone sum; the printer orders and prints it as any
// other product. The held product never leaves this file.
#include "cas/factored.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cas/error.h"
#include "cas/limits.h"
#include "cas/printer.h"

namespace cas {

namespace {

// Fewer characters than print() gives for e, found without printing: at least one for every
// symbol, constant and function, the digits of every number other than 1, and a sign between
// the terms of a sum.
double printed_length_at_least(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::numeric>(e)) {
        const auto& n = GiNaC::ex_to<GiNaC::numeric>(e);
        if (!n.is_rational())
            return 1;
        const GiNaC::numeric a = GiNaC::abs(n.numer());
        if (a.is_equal(1) && n.denom().is_equal(1))
            return 0;
        // A number of b bits has at least floor((b - 1)*log10(2)) + 1 digits.
        return std::floor(static_cast<double>(a.int_length() - 1) * std::log10(2.0)) + 1;
    }
    if (GiNaC::is_a<GiNaC::symbol>(e) || GiNaC::is_a<GiNaC::constant>(e))
        return 1;
    double length = 0;
    for (const auto& op : e)
        length += printed_length_at_least(op);
    if (GiNaC::is_a<GiNaC::add>(e))
        length += static_cast<double>(e.nops() - 1);
    return std::max(length, 1.0);
}

// The same refusal as for any result too long to show, before the printing that would take
// longer than the factoring.
void check_printed_length(const Factored& f) {
    double length = printed_length_at_least(f.content);
    for (const auto& [factor, k] : f.factors)
        length += printed_length_at_least(factor);
    if (length > static_cast<double>(MAX_INPUT_LENGTH)) {
        throw CasError("the result is too long to show: it has more than " +
                       std::to_string(MAX_INPUT_LENGTH) +
                       " characters, the most an expression may have");
    }
}

GiNaC::ex held_product(const Factored& f) {
    GiNaC::exvector parts;
    if (!f.content.is_equal(1) || f.factors.empty())
        parts.push_back(f.content);
    for (const auto& [factor, k] : f.factors)
        parts.push_back(GiNaC::pow(factor, k));
    if (parts.size() == 1)
        return parts.front();
    return GiNaC::mul(parts).hold();
}

}  // namespace

std::string print(const Factored& f) {
    check_printed_length(f);
    return print(held_product(f));
}

std::string latex(const Factored& f) {
    return latex(held_product(f));
}

}  // namespace cas
