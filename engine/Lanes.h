#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The per-channel arithmetic is written once over a lane type: double for one channel, Pair
// for both channels of a stereo signal side by side in one register. Each lane of a Pair goes
// through the same IEEE operations in the same order as the double would, so stereo and mono
// give the same bits per channel; only the instructions are shared.
namespace orvane::lanes {

using Pair = double __attribute__((vector_size(16)));
using PairMask = std::int64_t __attribute__((vector_size(16)));

// One or two neighbouring doubles of an array, as the lane type holds them.
template <class V>
V get(const double* at) {
    V v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
template <class V>
void put(double* at, V v) {
    std::memcpy(at, &v, sizeof v);
}

// Per-channel state is kept as {left, right}; one channel uses the left.
template <class V>
V load(const std::array<double, 2>& state) {
    if constexpr (std::is_same_v<V, Pair>) {
        return Pair{state[0], state[1]};
    } else {
        return state[0];
    }
}

template <class V>
void store(std::array<double, 2>& state, V value) {
    if constexpr (std::is_same_v<V, Pair>) {
        state = {value[0], value[1]};
    } else {
        state[0] = value;
    }
}

template <class V>
V splat(double value) {
    if constexpr (std::is_same_v<V, Pair>) {
        return Pair{value, value};
    } else {
        return value;
    }
}

// One channel's value.
inline double channel(double v, unsigned) {
    return v;
}
inline double channel(Pair v, unsigned c) {
    return v[c];
}

inline double absolute(double v) {
    return std::fabs(v);
}
inline Pair absolute(Pair v) {
    return std::bit_cast<Pair>(std::bit_cast<PairMask>(v) & INT64_MAX);
}

// `magnitude` (not negative) with the sign of v.
inline double withSignOf(double magnitude, double v) {
    return std::copysign(magnitude, v);
}
inline Pair withSignOf(double magnitude, Pair v) {
    const PairMask sign = std::bit_cast<PairMask>(v) & INT64_MIN;
    return std::bit_cast<Pair>(sign | std::bit_cast<std::int64_t>(magnitude));
}

inline double select(bool condition, double ifTrue, double ifFalse) {
    return condition ? ifTrue : ifFalse;
}
inline Pair select(PairMask condition, Pair ifTrue, Pair ifFalse) {
    return condition ? ifTrue : ifFalse;
}

// Whether the condition holds in any lane.
inline bool any(bool condition) {
    return condition;
}
inline bool any(PairMask condition) {
#ifdef __SSE2__
    return __builtin_ia32_movmskpd(std::bit_cast<Pair>(condition)) != 0;
#else
    return (condition[0] | condition[1]) != 0;
#endif
}

// The larger and the smaller of two values that are not NaN, as the processor's own maximum
// and minimum decide (the second when they are equal), so that each is one instruction.
inline double maximum(double a, double b) {
    return a > b ? a : b;
}
inline double minimum(double a, double b) {
    return a < b ? a : b;
}
#ifdef __SSE2__
inline Pair maximum(Pair a, Pair b) {
    return __builtin_ia32_maxpd(a, b);
}
inline Pair minimum(Pair a, Pair b) {
    return __builtin_ia32_minpd(a, b);
}
#else
inline Pair maximum(Pair a, Pair b) {
    return a > b ? a : b;
}
inline Pair minimum(Pair a, Pair b) {
    return a < b ? a : b;
}
#endif

} // namespace orvane::lanes
