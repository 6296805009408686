#pragma once

#include <span>
#include <string_view>

// Base-10 logarithms and powers of ten over a run of doubles at once: in vector code of our own
// (at most 0.7 ulp off) where the processor has AVX2 and FMA, or AVX-512F, both of which compute
// the same bits; elsewhere through the C library, as the kernels need fused multiply-adds. The
// way is picked once, when the library loads; no allocation, lock or system call per call.
// Outside the orvane namespace, which the CLAP module renames for each variant it holds, so they
// all call this one copy.
namespace orvane_transcendental {

// Each value becomes its base-10 logarithm; values must be positive and finite.
void log10(std::span<double> values);

// Each value x becomes 10^x; x is held to ±300.
void exp10(std::span<double> values);

// One instruction set's way of computing both, in place over a run of any length.
struct Kernels {
    std::string_view name;
    bool vector; // within 1.0 ulp, the same bits at every width
    void (*log10)(double* values, unsigned long count);
    void (*exp10)(double* values, unsigned long count);
};

// Every way this processor can run, the one in use first; for tests.
std::span<const Kernels> availableKernels();

} // namespace orvane_transcendental
