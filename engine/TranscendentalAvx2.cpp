// Built with AVX2 and FMA enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>

ORVANE_TRANSCENDENTAL_KERNELS(avx2, __m256d, __m256i, 4, _mm256_loadu_pd, _mm256_storeu_pd,
                              _mm256_fmadd_pd)
