// Built with AVX-512F enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>

namespace {
struct Avx512 {
    using Vector = __m512d;
    using Whole = __m512i; // 64-bit lanes
    using Natural = unsigned long long __attribute__((vector_size(64)));
    static constexpr unsigned long lanes = 8;
    static Vector load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm512_storeu_pd(p, v); }
    static Vector fma(Vector a, Vector b, Vector c) { return _mm512_fmadd_pd(a, b, c); }
};
} // namespace

ORVANE_TRANSCENDENTAL_KERNELS(avx512, Avx512)
