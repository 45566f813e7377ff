#pragma once
// The elementary functions of the input syntax, in one table: what the parser builds for a name,
// how the numeric compiler evaluates it, how the LaTeX printer writes it and how the solver
// turns it round. Every part of the layer that knows a function by name looks it up here.
#include <ginac/ginac.h>

#include <span>
#include <string_view>
#include <vector>

#include "cas/detail/kernels.h"

namespace cas {

// Where the solutions of f(u) = t lie, beside the principal ones the inverse gives.
enum class Branches {
    Single,    // one value of u for each t (exp, log, the inverse functions)
    Periodic,  // the principal values repeat with a period (sin, cos, tan)
    Mirrored,  // u and a mirror image of it (abs, cosh)
};

// How the parser builds a function.
enum class Form {
    Kernel,     // as GiNaC's function of the same name (sin, log, abs)
    Rewritten,  // in terms of other functions or powers (sqrt, cot, ln, log(x, b))
};

struct ElementaryFunction {
    std::string_view name;  // as typed; GiNaC's own name for the Kernel form
    Form form;
    int arity;  // 1, or 2 for log(x, b) and atan2(y, x)
    // The kernel expression for the arguments; cot(x) is built as 1/tan(x), ln(x) as log(x).
    GiNaC::ex (*build)(std::span<const GiNaC::ex> arguments);
    // The SIMD kernel of the numeric compiler; nullptr for the names built from other functions.
    detail::UnaryKernel detail::KernelSet::*kernel;
    // The same function on one double, as the C library computes it.
    double (*scalar)(double);
    std::string_view latex;  // the LaTeX command, with its backslash
    // The principal values of u where f(u) = t; empty when t is out of the function's range.
    // nullptr for the Rewritten forms, which the solver never meets.
    std::vector<GiNaC::ex> (*inverse)(const GiNaC::ex& t);
    Branches branches;
    // For a Kernel form of two arguments (atan2), in place of `kernel` and `scalar`.
    detail::BinaryKernel detail::KernelSet::*binary_kernel = nullptr;
    double (*binary_scalar)(double, double) = nullptr;
};

// Every function of the input syntax, in a fixed order.
std::span<const ElementaryFunction> elementary_functions();
// The entry for a typed name taking `arity` arguments, or nullptr.
const ElementaryFunction* find_function(std::string_view name, int arity);
// Whether some entry has this name, whatever its arity.
bool is_function_name(std::string_view name);
// The smallest arity of the entries with this name; 0 when there is none.
int fewest_arguments(std::string_view name);
// The entry for a function GiNaC holds, with its kernel and inverse; nullptr for any other.
const ElementaryFunction* kernel_function(const GiNaC::ex& e);
// abs(u) as GiNaC evaluates it, or held as it stands where that fails: GiNaC writes
// abs(2**u) as 2**real_part(u), and the real part of 0**b takes log(0).
GiNaC::ex abs_of(const GiNaC::ex& u);
// abs_of(u) as the typed abs(u) gives it; throws CasError where the real parts GiNaC works out
// for it, or the result, would be too large.
GiNaC::ex checked_abs(const GiNaC::ex& u);
// e with each call of abs taken apart as abs_of takes it, abs(-x) as abs(x).
GiNaC::ex abs_factors_out(const GiNaC::ex& e);
// e is a call of GiNaC's function of this name ("abs", "conjugate", "exp", ...).
bool is_call_of(const GiNaC::ex& e, std::string_view name);

}  // namespace cas
