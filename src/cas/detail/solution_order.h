#pragma once
// The order of solutions that hold symbols, such as [-sqrt(a), sqrt(a)] or [a, b]. GiNaC finds
// them in an order that follows its hash values, which change from run to run, so they are
// sorted by a key of their own.
#include <ginac/ginac.h>

#include <optional>
#include <vector>

namespace cas::detail {

// The positions of the items, sorted by their value with every symbol set to a fixed sample value
// (the names in alphabetical order get 1.3, 2.1, 2.9, ...): the real ones ascending, then the
// complex ones by real part, then imaginary part; those without a value at the sample after them;
// equal keys by their printed text.
struct SymbolicOrder {
    std::vector<std::size_t> order;
    // Each item's value at the sample point, nothing where it has none there: two items with
    // different samples are different. Floats, not doubles: the values may lie beyond the
    // range of doubles, as the roots near 1e-308 of (1e308*x)**132*y + 515 do.
    std::vector<std::optional<GiNaC::numeric>> samples;
};
SymbolicOrder symbolic_order(const std::vector<GiNaC::ex>& items);

}  // namespace cas::detail
