#include "Transcendental.h"

#include <array>
#include <cmath>

namespace orvane_transcendental {

// One file per vector unit, each built for it (TranscendentalAvx2.cpp...).
void avx2_log10(double*, unsigned long);
void avx2_exp10(double*, unsigned long);
void avx512_log10(double*, unsigned long);
void avx512_exp10(double*, unsigned long);

namespace {

void libraryLog10(double* values, unsigned long count) {
    for (unsigned long i = 0; i < count; ++i) {
        values[i] = std::log10(values[i]);
    }
}

void libraryExp10(double* values, unsigned long count) {
    for (unsigned long i = 0; i < count; ++i) {
        values[i] = std::pow(10.0, values[i]);
    }
}

struct Candidate {
    Kernels kernels;
    bool (*supported)();
};

// Widest first. The processor checks include the operating system's support for the wide
// registers. Without fused multiply-adds the kernels lose their exactness, so older processors
// keep the C library.
const Candidate candidates[] = {
    {{"AVX-512F", true, avx512_log10, avx512_exp10},
     [] {
         return __builtin_cpu_supports("avx512f") != 0;
     }},
    {{"AVX2+FMA", true, avx2_log10, avx2_exp10},
     [] {
         return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
     }},
    {{"C library", false, libraryLog10, libraryExp10},
     [] {
         return true;
     }},
};

struct Available {
    std::array<Kernels, std::size(candidates)> list;
    std::size_t count = 0;
};

Available probe() {
    // Runs before other constructors may have had the processor probed.
    __builtin_cpu_init();
    Available a;
    for (const Candidate& c : candidates) {
        if (c.supported()) {
            a.list[a.count++] = c.kernels;
        }
    }
    return a;
}

const Available available = probe();

} // namespace

void log10(std::span<double> values) {
    available.list[0].log10(values.data(), values.size());
}

void exp10(std::span<double> values) {
    available.list[0].exp10(values.data(), values.size());
}

std::span<const Kernels> availableKernels() {
    return {available.list.data(), available.count};
}

} // namespace orvane_transcendental
