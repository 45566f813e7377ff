// Kernels for SSE2. Every x86-64 processor runs these.
#include <immintrin.h>
#include <sleef.h>

#include "cas/detail/kernels.h"

namespace cas::detail {

#define VEC __m128d
#define WIDTH 2
#define LOADU _mm_loadu_pd
#define STOREU _mm_storeu_pd
#define SET1 _mm_set1_pd
#define SLEEF(f, acc) Sleef_##f##d2_##acc##sse2
#define SLEEF_EXACT(f) Sleef_##f##d2_sse2
#define SET_NAME sse2_kernels
#define SET_LABEL "sse2"
#include "cas/detail/kernels_impl.inc"

}  // namespace cas::detail
