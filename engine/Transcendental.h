#pragma once

#include <span>
#include <string_view>

// Base-10 logarithms and powers of ten over a run of doubles at once, in vector code: SLEEF's
// functions with at most 1.0 ulp of error. The widest vector unit the processor offers is
// picked once, when the library loads; no allocation, lock or system call per call.
//
// Without fused multiply-adds (SSE2, AVX) every lane width computes the same bits; with them
// (AVX2 and FMA, AVX-512F) likewise among themselves, and the two families differ in the last
// place of a few values in a thousand.
namespace orvane::transcendental {

// Each value becomes its base-10 logarithm; values must be positive and finite.
void log10(std::span<double> values);

// Each value x becomes 10^x.
void exp10(std::span<double> values);

// One instruction set's way of computing both, in place over a run of any length.
struct Kernels {
    std::string_view name;
    bool fused; // rounds with fused multiply-adds
    void (*log10)(double* values, unsigned long count);
    void (*exp10)(double* values, unsigned long count);
};

// Every way this processor can run, the one in use first; for tests.
std::span<const Kernels> availableKernels();

} // namespace orvane::transcendental
