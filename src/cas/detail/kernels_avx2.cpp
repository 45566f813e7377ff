// Kernels for AVX2 with FMA; compiled for that set, run only when best_kernels() finds it.
#include <immintrin.h>
#include <sleef.h>

#include "cas/detail/kernels.h"

namespace cas::detail {

#define VEC __m256d
#define WIDTH 4
#define LOADU _mm256_loadu_pd
#define STOREU _mm256_storeu_pd
#define SET1 _mm256_set1_pd
#define SLEEF(f, acc) Sleef_##f##d4_##acc##avx2
#define SLEEF_EXACT(f) Sleef_##f##d4_avx2
#define SET_NAME avx2_kernels
#define SET_LABEL "avx2"
#include "cas/detail/kernels_impl.inc"

}  // namespace cas::detail
