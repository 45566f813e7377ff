#pragma once
// A test for values beyond the reach of GiNaC's floats.
#include <ginac/ginac.h>

namespace cas::detail {

// True when e holds exp, sinh or cosh of a number so large that evaluating it with floats
// overflows even CLN's exponent range (whose evaluation then gives wrong values).
bool overflows_floats(const GiNaC::ex& e);

}  // namespace cas::detail
