// Built with AVX-512F enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>
#include <sleef.h>

ORVANE_TRANSCENDENTAL_KERNELS(avx512, 8, __m512d, _mm512_loadu_pd, _mm512_storeu_pd, _mm512_set1_pd,
                              Sleef_log10d8_u10avx512f, Sleef_powd8_u10avx512f)
