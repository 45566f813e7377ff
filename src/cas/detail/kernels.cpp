/*
 * Probes the processor on the first call and keeps the chosen kernel set for later ones.
 */
#include "cas/detail/kernels.h"

namespace cas::detail {

const KernelSet& best_kernels() {
    static const KernelSet& best = []() -> const KernelSet& {
        __builtin_cpu_init();
        // Widest first, since AVX-512 processors also pass the AVX2 test below.
        if (__builtin_cpu_supports("avx512f"))
            return avx512_kernels();
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
            return avx2_kernels();
        return sse2_kernels();
    }();
    return best;
}

}  // namespace cas::detail
