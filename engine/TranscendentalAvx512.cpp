// Built with AVX-512F enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>

// Defines avx512_log10 and avx512_exp10 from the shared kernels, eight doubles per vector.
ORVANE_TRANSCENDENTAL_KERNELS(avx512, __m512d, __m512i, 8, _mm512_loadu_pd, _mm512_storeu_pd,
                              _mm512_fmadd_pd)
