#include "engine/Transcendental.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using orvane_transcendental::Kernels;

// How far `value` is from the exact `reference`, in units of the last place of the double
// nearest the reference.
double ulpsFrom(double value, long double reference) {
    const double nearest = std::fabs(static_cast<double>(reference));
    const double ulp = std::nextafter(nearest, std::numeric_limits<double>::infinity()) - nearest;
    return static_cast<double>(std::fabs(static_cast<long double>(value) - reference) / ulp);
}

// How many doubles apart two finite values of one sign are.
std::int64_t steps(double a, double b) {
    const auto ordered = [](double v) {
        const auto bits = std::bit_cast<std::int64_t>(v);
        return bits < 0 ? INT64_MIN - bits : bits;
    };
    const std::int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

struct Function {
    const char* name;
    void (*Kernels::*kernel)(double*, unsigned long);
    void (*run)(std::span<double>);
    double low, high; // the arguments the strip gives it
    bool geometric;   // arguments spread evenly on a logarithmic scale
    long double (*exact)(long double);
    double (*library)(double);
};

long double exactLog10(long double v) {
    return std::log10(v);
}
double libraryLog10(double v) {
    return std::log10(v);
}
long double exactExp10(long double v) {
    return std::pow(10.0L, v);
}
double libraryExp10(double v) {
    return std::pow(10.0, v);
}

// The compressor takes the logarithm of the detector's power, held at 1e-16 or more and at
// most (64 · +24 dB)² or so, and raises 10 to (make-up − reduction) / 20, which lies between
// about −8 and +0.1; the first two ranges reach past those. The others hold the functions to
// their word everywhere: the logarithm from the subnormals up, the power over ±300.
const Function functions[] = {
    {"log10", &Kernels::log10, orvane_transcendental::log10, 1e-16, 1e10, true, exactLog10,
     libraryLog10},
    {"exp10", &Kernels::exp10, orvane_transcendental::exp10, -10, 1, false, exactExp10,
     libraryExp10},
    {"log10, all doubles", &Kernels::log10, orvane_transcendental::log10, 1e-320, 1e300, true,
     exactLog10, libraryLog10},
    {"exp10 over ±300", &Kernels::exp10, orvane_transcendental::exp10, -300, 300, false, exactExp10,
     libraryExp10},
};

std::vector<double> arguments(const Function& f) {
    constexpr int count = 200000;
    std::vector<double> v;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> jitter(0, 1);
    for (int i = 0; i < count; ++i) {
        const double t = (i + jitter(random)) / count;
        v.push_back(f.geometric ? std::exp(std::log(f.low) + t * std::log(f.high / f.low))
                                : f.low + t * (f.high - f.low));
    }
    // Both ends, and the values either side of exact results.
    for (double x : {f.low, f.high, 1.0, 10.0, 0.1, 0.0, -1.0, 0.5}) {
        if (x >= f.low && x <= f.high) {
            v.push_back(x);
            v.push_back(std::nextafter(x, 0.0));
            v.push_back(std::nextafter(x, 100.0));
        }
    }
    v.resize(v.size() / 4 * 4);
    return v;
}

TEST(Transcendental, EveryVectorKernelIsWithinOneUlpOfTheExactValueOverTheStripsRange) {
    for (const Function& f : functions) {
        const std::vector<double> input = arguments(f);
        for (const Kernels& k : orvane_transcendental::availableKernels()) {
            if (!k.vector) {
                continue;
            }
            std::vector<double> v = input;
            (k.*f.kernel)(v.data(), v.size());
            double worst = 0;
            std::int64_t worstLibrary = 0;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const long double exact = f.exact(input[i]);
                worst = std::max(worst, ulpsFrom(v[i], exact));
                // glibc's log10 strays up to 1.5 ulp (near 1.29, for one); where the C library
                // is within an ulp itself, the two are at most one double apart.
                const double library = f.library(input[i]);
                if (ulpsFrom(library, exact) <= 1.0) {
                    worstLibrary = std::max(worstLibrary, steps(v[i], library));
                }
            }
            EXPECT_LE(worst, 1.0) << f.name << " " << k.name;
            EXPECT_LE(worstLibrary, 1) << f.name << " " << k.name << " against the C library";
        }
    }
}

// Every machine with a vector unit computes the same values, whichever unit it has.
TEST(Transcendental, VectorKernelsGiveTheSameBits) {
    for (const Function& f : functions) {
        const std::vector<double> input = arguments(f);
        std::vector<double> first;
        for (const Kernels& k : orvane_transcendental::availableKernels()) {
            if (!k.vector) {
                continue;
            }
            std::vector<double> v = input;
            (k.*f.kernel)(v.data(), v.size());
            if (first.empty()) {
                first = v;
            }
            EXPECT_EQ(first, v) << f.name << " " << k.name;
        }
    }
}

// Runs of any length give each value what a whole vector gives it, and touch nothing past
// their end.
TEST(Transcendental, RunsOfAnyLengthStayInsideTheirSpan) {
    for (const Function& f : functions) {
        for (std::size_t length = 0; length <= 17; ++length) {
            std::vector<double> v(20, -123.0);
            std::vector<double> expected(20, -123.0);
            for (std::size_t i = 0; i < length; ++i) {
                v[i] = f.geometric ? std::pow(10.0, double(i) - 8) : 0.37 * double(i) - 4;
            }
            // The same values in the middle of a long run, so each goes through a whole vector.
            std::vector<double> whole(64, 1.0);
            std::copy_n(v.begin(), length, whole.begin() + 16);
            (orvane_transcendental::availableKernels()[0].*f.kernel)(whole.data(), whole.size());
            std::copy_n(whole.begin() + 16, length, expected.begin());
            f.run(std::span(v.data(), length));
            EXPECT_EQ(v, expected) << f.name << " length " << length;
        }
    }
}

} // namespace
