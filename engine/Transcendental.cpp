#include "Transcendental.h"

#include <array>

namespace orvane::transcendental {

// One file per instruction set, each built for it (TranscendentalAvx2.cpp...).
void sse2_log10(double*, unsigned long);
void sse2_exp10(double*, unsigned long);
void avx_log10(double*, unsigned long);
void avx_exp10(double*, unsigned long);
void avx2_log10(double*, unsigned long);
void avx2_exp10(double*, unsigned long);
void avx512_log10(double*, unsigned long);
void avx512_exp10(double*, unsigned long);

namespace {

struct Candidate {
    Kernels kernels;
    bool (*supported)();
};

// Widest first. The processor checks include the operating system's support for the wide
// registers.
const Candidate candidates[] = {
    {{"AVX-512F", true, avx512_log10, avx512_exp10},
     [] {
         return __builtin_cpu_supports("avx512f") != 0;
     }},
    {{"AVX2+FMA", true, avx2_log10, avx2_exp10},
     [] {
         return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
     }},
    {{"AVX", false, avx_log10, avx_exp10},
     [] {
         return __builtin_cpu_supports("avx") != 0;
     }},
    {{"SSE2", false, sse2_log10, sse2_exp10},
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

} // namespace orvane::transcendental
