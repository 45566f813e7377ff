#pragma once
// Element-wise kernels over arrays of doubles, one set per instruction set. Every kernel works on
// n values with n a multiple of KERNEL_PAD; callers pad their buffers. Results follow IEEE
// arithmetic: no kernel traps or throws.
#include <cstddef>

namespace cas::detail {

// Buffers hold a multiple of this many doubles, so that every kernel can run whole vectors.
inline constexpr std::size_t KERNEL_PAD = 8;

using UnaryKernel = void (*)(const double* in, double* out, std::size_t n);
using BinaryKernel = void (*)(const double* a, const double* b, double* out, std::size_t n);
// a op c, or c op a, for a constant c.
using ScalarKernel = void (*)(const double* a, double c, double* out, std::size_t n);

struct KernelSet {
    const char* name;
    UnaryKernel sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, asinh, acosh, atanh, exp, log,
        sqrt, abs;
    BinaryKernel add, subtract, multiply, divide, pow, atan2;
    ScalarKernel add_scalar, multiply_scalar, scalar_minus, scalar_over, pow_scalar, scalar_pow;
};

const KernelSet& sse2_kernels();
const KernelSet& avx2_kernels();
const KernelSet& avx512_kernels();

// The widest set this processor runs: AVX-512, AVX2 with FMA, or SSE2.
const KernelSet& best_kernels();

}  // namespace cas::detail
