#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// Base-10 logarithms and powers of ten over a run of doubles at once, in vector code (SLEEF's
// 1.0-ulp functions). The widest vector unit the processor offers among those whose results
// are the same bit for bit is picked once, when the library loads: the 4-lane AVX and the
// 2-lane SSE2 forms run the same operations without fused multiply-adds, so every x86-64
// machine computes the same values. No allocation, lock or system call per call.
namespace orvane::transcendental {

// Each value becomes its base-10 logarithm; values must be positive and finite.
void log10(std::span<double> values);

// Each value x becomes 10^x.
void exp10(std::span<double> values);

// One way of computing both, for tests that hold every way to the same results.
struct Kernels {
    std::string_view name;
    std::size_t lanes;
    void (*log10)(double*); // `lanes` values in place
    void (*exp10)(double*);
};

// Every way this processor can run, the one in use first.
std::span<const Kernels> availableKernels();

} // namespace orvane::transcendental
