// Built with AVX-512F enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>
#include <sleef.h>

namespace {
struct Avx512 {
    using Vector = __m512d;
    using Whole = __m512i; // 64-bit lanes
    static constexpr unsigned long lanes = 8;
    static Vector load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm512_storeu_pd(p, v); }
    static Vector fma(Vector a, Vector b, Vector c) { return _mm512_fmadd_pd(a, b, c); }
    static Vector log10(Vector v) { return Sleef_log10d8_u10avx512f(v); }
};
} // namespace

ORVANE_TRANSCENDENTAL_KERNELS(avx512, Avx512)
