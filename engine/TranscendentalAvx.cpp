// Built with AVX enabled, so it holds the AVX kernels alone and includes nothing the rest of
// the program shares: an inline function compiled here could otherwise stand in for the plain
// one on a machine without AVX.
#include <immintrin.h>
#include <sleef.h>

namespace orvane::transcendental {

void log10Avx(double* v) {
    _mm256_storeu_pd(v, Sleef_log10d4_u10avx(_mm256_loadu_pd(v)));
}

void exp10Avx(double* v) {
    _mm256_storeu_pd(v, Sleef_powd4_u10avx(_mm256_set1_pd(10.0), _mm256_loadu_pd(v)));
}

} // namespace orvane::transcendental
