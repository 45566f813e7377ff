#pragma once
// The texts shown when the pointer rests on a root marker of a graph: the root as the solution
// list prints it and as a decimal.
#include <ginac/ginac.h>

#include <QString>

namespace plots {

// "x = 2", "x = 1/4 = 0.25", "x = sqrt(2) ≈ 1.4142135623731", "x = 0.739085133215161": the
// decimal follows when it says something the printed form does not, with "=" when it is exact.
QString exact_root_text(const GiNaC::ex& root);

// "x ≈ 3.14159265358979" for a root found numerically; one where f only touches zero is known
// to about eight digits and shown with no more.
QString numeric_root_text(double x, bool touching);

}  // namespace plots
