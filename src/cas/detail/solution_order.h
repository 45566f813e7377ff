#pragma once
// The order of solutions that hold symbols, such as [-sqrt(a), sqrt(a)] or [a, b]. GiNaC finds
// them in an order that follows its hash values, which change from run to run, so they are
// sorted by a key of their own.
#include <ginac/ginac.h>

#include <complex>
#include <optional>
#include <vector>

namespace cas::detail {

// The positions of the items, sorted by their value with every symbol set to a fixed sample value
// (the names in alphabetical order get 1.3, 2.1, 2.9, ...): the real ones ascending, then the
// complex ones by real part, then imaginary part (beyond the double range by the exact sample);
// those without a value at the sample after them; equal keys by their printed text.
struct SymbolicOrder {
    std::vector<std::size_t> order;
    // Each item's value at the sample point, nothing where it has none there: two items with
    // different samples are different. All are divided by one common factor, which keeps
    // values beyond the doubles apart.
    std::vector<std::optional<std::complex<double>>> samples;
    // The size of the largest term of each item at the sample (its value for a single term),
    // divided by the same factor: rounding in the sample is small against it, so a difference
    // far above it is real.
    std::vector<double> scales;
    // Where some item has no value at the sample (r**(a**805) overflows there), every item's
    // value at a second point with the symbols between 0.3 and 0.8.
    std::vector<std::optional<GiNaC::numeric>> second_samples;
    // For an item c + u with a number c, or with terms c that every item holds, c and the
    // sample of u: c + w*a**(1/99) for several w differ in the last of 30 digits when c is
    // 10**24, or -5e309/b, and u shows it plainly.
    std::vector<GiNaC::ex> constants;
    std::vector<std::optional<GiNaC::numeric>> rest_samples;
    // The common factor the samples and scales were multiplied by: a number compared with the
    // items is put on their scale with it.
    GiNaC::numeric unit = 1;
};
SymbolicOrder symbolic_order(const std::vector<GiNaC::ex>& items);
// Whether d, the difference of two solutions, is plainly not zero at one point of its symbols:
// its value there lies far above the rounding of its largest term. Subtracting cancels the
// parts the two share, so a difference that a huge common part hides in each sample shows.
bool nonzero_at_sample(const GiNaC::ex& d);

}  // namespace cas::detail
