// Built with AVX2 and FMA enabled.
#include "TranscendentalKernels.h"

#include <immintrin.h>

namespace {
struct Avx2 {
    using Vector = __m256d;
    using Whole = __m256i; // 64-bit lanes
    using Natural = unsigned long long __attribute__((vector_size(32)));
    static constexpr unsigned long lanes = 4;
    static Vector load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, Vector v) { _mm256_storeu_pd(p, v); }
    static Vector fma(Vector a, Vector b, Vector c) { return _mm256_fmadd_pd(a, b, c); }
};
} // namespace

ORVANE_TRANSCENDENTAL_KERNELS(avx2, Avx2)
