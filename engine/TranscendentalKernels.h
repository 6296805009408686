#pragma once

// The loops over a run, and the power of ten, written once over a vector unit `Unit` (its
// vector types, lane count, load, store, fused multiply-add and SLEEF's log10) and
// compiled once per instruction set, each in its own file. Includes nothing the rest of the
// program shares: an inline function compiled for a wider unit could otherwise stand in for the
// plain one on a machine without it.
namespace orvane_transcendental::kernels {

// Whole vectors in place, then the rest through a padded copy, so nothing past the run is read
// or written.
template <class Unit, class Step>
void run(double* values, unsigned long count, Step step) {
    unsigned long i = 0;
    for (; i + Unit::lanes <= count; i += Unit::lanes) {
        Unit::store(values + i, step(Unit::load(values + i)));
    }
    if (i < count) {
        double rest[Unit::lanes];
        for (unsigned long j = 0; j < Unit::lanes; ++j) {
            rest[j] = i + j < count ? values[i + j] : 1.0;
        }
        Unit::store(rest, step(Unit::load(rest)));
        for (unsigned long j = 0; i + j < count; ++j) {
            values[i + j] = rest[j];
        }
    }
}

// 10^x for x within ±300 (beyond, that of ±300), within 0.6 ulp. x = n·log10(2) + r with n
// whole and |r| at most about log10(2)/2, so 10^x = 2^n · e^t with t = r·ln 10. r comes out
// exact: the high part of log10(2) has few enough bits that n times it is exact. t is carried
// as a sum of two doubles, as is e^t at the end, so the only rounding that counts is the
// last addition; the Taylor series of e^t to t^14 is exact to far below that over |t| ≤ 0.35.
// Bits are the same for every lane count: every step is one IEEE operation.
template <class Unit>
typename Unit::Vector exp10(typename Unit::Vector x) {
    using V = typename Unit::Vector;
    using Whole = typename Unit::Whole;
    constexpr double log2Of10 = 0x1.a934f0979a371p+1;
    constexpr double log10Of2High = 0x1.34413509f7800p-2; // 42 significant bits
    constexpr double log10Of2Low = 0x1.fef311f12b358p-46;
    constexpr double ln10High = 0x1.26bb1bbb55516p+1;
    constexpr double ln10Low = -0x1.f48ad494ea3e9p-53;
    constexpr double log10Of2LowTimesLn10 = 0x1.26204cc14dc2dp-44;
    // Adding 1.5 · 2^52 rounds to a whole number, which then sits in the low bits.
    constexpr double shifter = 0x1.8p52;
    static_assert(log10Of2Low * ln10High == log10Of2LowTimesLn10);

    const V zero{};
    x = x < -300.0 ? zero - 300.0 : x;
    x = x > 300.0 ? zero + 300.0 : x;
    const V shifted = x * log2Of10 + shifter;
    const V n = shifted - shifter;
    const V r = Unit::fma(zero - n, zero + log10Of2High, x);
    const V t = r * ln10High;
    V tail = Unit::fma(r, zero + ln10High, zero - t);
    tail = Unit::fma(r, zero + ln10Low, tail);
    tail = Unit::fma(zero - n, zero + log10Of2LowTimesLn10, tail);
    // (e^t - 1 - t) / t² = Σ t^k / (k + 2)!
    constexpr double series[] = {
        0x1.93974a8c07c9dp-37, 0x1.6124613a86d09p-33, 0x1.1eed8eff8d898p-29, 0x1.ae64567f544e4p-26,
        0x1.27e4fb7789f5cp-22, 0x1.71de3a556c734p-19, 0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-13,
        0x1.6c16c16c16c17p-10, 0x1.1111111111111p-7,  0x1.5555555555555p-5,  0x1.5555555555555p-3,
        0x1.0000000000000p-1,
    };
    V p = zero + series[0];
    for (unsigned k = 1; k < sizeof series / sizeof series[0]; ++k) {
        p = Unit::fma(p, t, zero + series[k]);
    }
    // e^(t + tail) = e^t + tail · e^t: the tail, n·log10(2)'s low part above all, is scaled
    // by e^t, of which a double's worth is plenty for a term that small.
    const V square = t * t;
    tail = Unit::fma(tail, t + square * p, tail);
    tail = Unit::fma(square, p, tail);
    const V head = t + 1.0;
    const V lost = (1.0 - head) + t; // exact, as |t| < 1
    const V power = head + (lost + tail);
    return (V)((Whole)power + (((Whole)shifted - (Whole)(zero + shifter)) << 52));
}

template <class Unit>
void log10(double* values, unsigned long count) {
    run<Unit>(values, count, [](auto v) { return Unit::log10(v); });
}

template <class Unit>
void exp10(double* values, unsigned long count) {
    run<Unit>(values, count, [](auto v) { return kernels::exp10<Unit>(v); });
}

} // namespace orvane_transcendental::kernels

// One file per instruction set defines its entry points with this: NAME_log10 and NAME_exp10.
#define ORVANE_TRANSCENDENTAL_KERNELS(NAME, UNIT)                                                  \
    namespace orvane_transcendental {                                                              \
    void NAME##_log10(double* values, unsigned long count) {                                       \
        kernels::log10<UNIT>(values, count);                                                       \
    }                                                                                              \
    void NAME##_exp10(double* values, unsigned long count) {                                       \
        kernels::exp10<UNIT>(values, count);                                                       \
    }                                                                                              \
    }
