#pragma once
#include <ginac/ginac.h>

namespace cas {

// Numeric value at 15 significant digits; symbols that remain stay symbolic.
GiNaC::ex evaluate(const GiNaC::ex& e);

}  // namespace cas
