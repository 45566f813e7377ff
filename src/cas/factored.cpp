// Printing the factored form: the factors go into a product that GiNaC is told not to evaluate,
// so that the content stays in front of a lone sum; the printer orders and prints it as any
// other product. The held product never leaves this file.
#include "cas/factored.h"

#include "cas/printer.h"

namespace cas {

namespace {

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
    return print(held_product(f));
}

std::string latex(const Factored& f) {
    return latex(held_product(f));
}

}  // namespace cas
