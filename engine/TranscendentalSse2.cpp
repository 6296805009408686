// Built with SSE2 (every x86-64 processor) enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>
#include <sleef.h>

ORVANE_TRANSCENDENTAL_KERNELS(sse2, 2, __m128d, _mm_loadu_pd, _mm_storeu_pd, _mm_set1_pd,
                              Sleef_log10d2_u10sse2, Sleef_powd2_u10sse2)
