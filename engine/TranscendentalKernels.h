#pragma once

// The loops over a run, the logarithm and the power of ten, written once over a vector unit
// `Unit` (its vector types, lane count, load, store and fused multiply-add) and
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

// log10(2) as the sum of two doubles, the first with 42 significant bits, so that it times any
// exponent of a double is exact.
constexpr double log10Of2High = 0x1.34413509f7800p-2;
constexpr double log10Of2Low = 0x1.fef311f12b358p-46;

// 10^x for x within ±300 (beyond, that of ±300), within 0.6 ulp. x = n·log10(2) + r with n
// whole and |r| at most about log10(2)/2, so 10^x = 2^n · e^t with t = r·ln 10. r comes out
// exact: the high part of log10(2) has few enough bits that n times it is exact. t is carried
// as a sum of two doubles, as is e^t at the end, so the only rounding that counts is the
// last addition; the Taylor series of e^t to t^14 is exact to far below that over |t| ≤ 0.35.
// Bits are the same for every lane count: every step is one IEEE operation.
template <class Unit>
[[gnu::always_inline]] inline typename Unit::Vector exp10(typename Unit::Vector x) {
    using V = typename Unit::Vector;
    using Whole = typename Unit::Whole;
    constexpr double log2Of10 = 0x1.a934f0979a371p+1;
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

// log10(x) for positive finite x, within 0.6 ulp. x = 2^e · (1 + f) with 1 + f between √½ and
// √2; then ln(1 + f) = 2·atanh(s) with s = f / (2 + f), |s| < 0.172, taken as
// f − f²/2 + s·(f²/2 + R(s²)) so that the large part, f − f²/2, is formed exactly as a sum of two
// doubles; the series R to s^22 is exact to far below an ulp. The sum e·log10(2) + ln(1 + f)/ln 10
// is carried in two doubles up to the last addition.
template <class Unit>
[[gnu::always_inline]] inline typename Unit::Vector log10(typename Unit::Vector x) {
    using V = typename Unit::Vector;
    using Whole = typename Unit::Whole;
    constexpr double inverseLn10High = 0x1.bcb7b1526e50ep-2;
    constexpr double inverseLn10Low = 0x1.95355baaafad3p-57;
    // The bits of 1 less those of √½: added to x's, they carry into the exponent exactly when
    // the significand reaches √½.
    constexpr long long toSqrtHalf = 0x95f619980c433;
    constexpr long long one = 0x3ff0000000000000;
    constexpr double twoTo52 = 0x1p52;
    const V zero{};
    const Whole wholeZero{};

    // Subnormal values are scaled into the normal range first.
    const auto tiny = x < 0x1p-1022;
    x = tiny ? x * 0x1p54 : x;
    const Whole shifted = (Whole)x + toSqrtHalf;
    using Natural = typename Unit::Natural;
    const Whole exponent = (Whole)((Natural)shifted >> 52) - (one >> 52);
    const V f = (V)((Whole)x - (exponent << 52)) - 1.0;
    // e as a double: its bits set into those of 2^52.
    V e = (V)((exponent + (long long)(one >> 52)) | (wholeZero + (long long)0x4330000000000000)) -
          (twoTo52 + 1023);
    e = tiny ? e - 54.0 : e;

    const V s = f / (f + 2.0);
    const V z = s * s;
    // R(z) = Σ 2 z^k / (2k + 1), k = 1 … 11
    constexpr double series[] = {
        0x1.642c8590b2164p-4, 0x1.8618618618618p-4, 0x1.af286bca1af28p-4, 0x1.e1e1e1e1e1e1ep-4,
        0x1.1111111111111p-3, 0x1.3b13b13b13b14p-3, 0x1.745d1745d1746p-3, 0x1.c71c71c71c71cp-3,
        0x1.2492492492492p-2, 0x1.999999999999ap-2, 0x1.5555555555555p-1,
    };
    V r = zero + series[0];
    for (unsigned k = 1; k < sizeof series / sizeof series[0]; ++k) {
        r = Unit::fma(r, z, zero + series[k]);
    }
    r = r * z;
    // f²/2 exactly, as two doubles; then f − f²/2, exactly, as two doubles.
    const V square = f * f;
    const V half = square * 0.5;
    const V halfLow = Unit::fma(f, f, zero - square) * 0.5;
    const V head = f - half;
    const V headLow = ((f - head) - half) - halfLow;
    const V lnTail = headLow + s * (half + r);
    // ln(1 + f) / ln 10 = head·(1/ln 10) + the rest.
    const V scaled = head * inverseLn10High;
    const V scaledTail = Unit::fma(head, zero + inverseLn10High, zero - scaled) +
                         Unit::fma(head, zero + inverseLn10Low, lnTail * inverseLn10High);
    // e·log10(2) is exact and at least as large as the rest when e is not 0.
    const V big = e * log10Of2High;
    const V sum = big + scaled;
    const V lost = (big - sum) + scaled;
    return sum + (lost + Unit::fma(e, zero + log10Of2Low, scaledTail));
}

template <class Unit>
void log10(double* values, unsigned long count) {
    run<Unit>(values, count, [](auto v) { return kernels::log10<Unit>(v); });
}

template <class Unit>
void exp10(double* values, unsigned long count) {
    run<Unit>(values, count, [](auto v) { return kernels::exp10<Unit>(v); });
}

} // namespace orvane_transcendental::kernels

// One file per instruction set defines its unit and its entry points, NAME_log10 and NAME_exp10,
// with this: the vector type of doubles, that of 64-bit integers, the lane count and the
// intrinsics for load, store and fused multiply-add.
#define ORVANE_TRANSCENDENTAL_KERNELS(NAME, VECTOR, WHOLE, LANES, LOAD, STORE, FMA)                \
    namespace orvane_transcendental {                                                              \
    namespace {                                                                                    \
    struct NAME##Unit {                                                                            \
        using Vector = VECTOR;                                                                     \
        using Whole = WHOLE;                                                                       \
        using Natural = unsigned long long __attribute__((vector_size(sizeof(WHOLE))));            \
        static constexpr unsigned long lanes = LANES;                                              \
        static Vector load(const double* p) { return LOAD(p); }                                    \
        static void store(double* p, Vector v) { STORE(p, v); }                                    \
        static Vector fma(Vector a, Vector b, Vector c) { return FMA(a, b, c); }                   \
    };                                                                                             \
    }                                                                                              \
    void NAME##_log10(double* values, unsigned long count) {                                       \
        kernels::log10<NAME##Unit>(values, count);                                                 \
    }                                                                                              \
    void NAME##_exp10(double* values, unsigned long count) {                                       \
        kernels::exp10<NAME##Unit>(values, count);                                                 \
    }                                                                                              \
    }
