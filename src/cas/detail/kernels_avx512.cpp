// Kernels for AVX-512; compiled for that set, run only when best_kernels() finds it.
#include <immintrin.h>
#include <sleef.h>

#include "cas/detail/kernels.h"

namespace cas::detail {

#define VEC __m512d
#define WIDTH 8
#define LOADU _mm512_loadu_pd
#define STOREU _mm512_storeu_pd
#define SET1 _mm512_set1_pd
#define SLEEF(f, acc) Sleef_##f##d8_##acc##avx512f
#define SLEEF_EXACT(f) Sleef_##f##d8_avx512f
#define SET_NAME avx512_kernels
#define SET_LABEL "avx512"
#include "cas/detail/kernels_impl.inc"

}  // namespace cas::detail
