// Built with AVX2 and FMA enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>
#include <sleef.h>

ORVANE_TRANSCENDENTAL_KERNELS(avx2, 4, __m256d, _mm256_loadu_pd, _mm256_storeu_pd, _mm256_set1_pd,
                              Sleef_log10d4_u10avx2, Sleef_powd4_u10avx2)
