#include "Transcendental.h"

#include <algorithm>
#include <array>
#include <immintrin.h>
#include <sleef.h>

namespace orvane::transcendental {

// TranscendentalAvx.cpp
void log10Avx(double* v);
void exp10Avx(double* v);

namespace {

void log10Sse2(double* v) {
    _mm_storeu_pd(v, Sleef_log10d2_u10sse2(_mm_loadu_pd(v)));
}

void exp10Sse2(double* v) {
    _mm_storeu_pd(v, Sleef_powd2_u10sse2(_mm_set1_pd(10.0), _mm_loadu_pd(v)));
}

constexpr Kernels sse2{"SSE2", 2, log10Sse2, exp10Sse2};
constexpr Kernels avx{"AVX", 4, log10Avx, exp10Avx};

struct Available {
    std::array<Kernels, 2> list;
    std::size_t count;
};

Available probe() {
    // Runs before other constructors may have had the processor probed.
    __builtin_cpu_init();
    // Checks the operating system keeps the wide registers too, not only the processor.
    if (__builtin_cpu_supports("avx")) {
        return {{avx, sse2}, 2};
    }
    return {{sse2, sse2}, 1};
}

const Available available = probe();

// Whole vectors in place, then the rest through a padded copy so no value past the span is
// read or written.
void apply(std::span<double> values, std::size_t lanes, void (*kernel)(double*)) {
    std::size_t i = 0;
    for (; i + lanes <= values.size(); i += lanes) {
        kernel(values.data() + i);
    }
    if (i < values.size()) {
        std::array<double, 4> rest;
        rest.fill(1.0);
        std::copy(values.begin() + i, values.end(), rest.begin());
        kernel(rest.data());
        std::copy_n(rest.begin(), values.size() - i, values.begin() + i);
    }
}

} // namespace

void log10(std::span<double> values) {
    apply(values, available.list[0].lanes, available.list[0].log10);
}

void exp10(std::span<double> values) {
    apply(values, available.list[0].lanes, available.list[0].exp10);
}

std::span<const Kernels> availableKernels() {
    return {available.list.data(), available.count};
}

} // namespace orvane::transcendental
