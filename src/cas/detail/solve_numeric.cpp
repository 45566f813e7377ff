// The last resort: real roots found numerically in the search window.
#include <cmath>

#include "cas/detail/numeric_roots.h"
#include "cas/detail/solve_strategies.h"
#include "cas/error.h"
#include "cas/numeric_function.h"
#include "cas/printer.h"

namespace cas::detail {

using GiNaC::ex;
using GiNaC::numeric;

// A root from the numeric search as an exact integer when it is one.
ex tidy_numeric_root(const ex& f, const GiNaC::symbol& s, double r) {
    double nearest = std::round(r);
    if (std::abs(r - nearest) < NEAR_INTEGER) {
        ex exact = numeric(static_cast<long>(nearest));
        try {
            if (f.subs(s == exact).normal().is_zero())
                return exact;
        } catch (const std::exception&) {
            // Undefined at the integer (a pole): the float root stays.
        }
    }
    return numeric(r);
}

Solutions solve_numerically(const ex& f, const GiNaC::symbol& s, const SolveOptions& options) {
    for (GiNaC::const_preorder_iterator it = f.preorder_begin(); it != f.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it) && !it->is_equal(s)) {
            throw CasError("cannot solve " + print(f) + " = 0 for " + s.get_name() +
                           ": no formula applies, and the numeric search needs numbers in place "
                           "of the symbol " +
                           GiNaC::ex_to<GiNaC::symbol>(*it).get_name());
        }
    }
    const NumericFunction function(f, {s});
    const NumericFunction derivative(f.diff(s), {s});
    Solutions roots;
    for (double r :
         detail::real_roots(function, derivative, options.window.lo, options.window.hi)) {
        roots.push_back(tidy_numeric_root(f, s, r));
    }
    return roots;
}

}  // namespace cas::detail
