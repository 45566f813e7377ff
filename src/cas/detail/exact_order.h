#pragma once
// An order of expressions for maps that must tell a float from the exact number of the same
// value. GiNaC's compare() takes 3 and 3.0 for equal, and lets the two handles it compared share
// one tree from then on: a map of printed texts keyed by it hands out the text of x**3.0 for
// x**3, and turns the one into the other. This order does neither; it is a strict weak order
// within one run (it starts from GiNaC's hashes), not the same order in every run.
#include <ginac/ginac.h>

namespace cas::detail {

// Negative, zero or positive as a comes before b, is the same as b, or comes after it.
int exact_compare(const GiNaC::ex& a, const GiNaC::ex& b);

struct ExactLess {
    bool operator()(const GiNaC::ex& a, const GiNaC::ex& b) const {
        return exact_compare(a, b) < 0;
    }
};

}  // namespace cas::detail
