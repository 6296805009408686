#pragma once

#include "Lanes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace orvane {

// One equaliser section in Direct Form I, with state for two channels. The designs are the
// Audio EQ Cookbook's shelves (slope 1) and peaking filter (Q 0.75).
struct Biquad {
    double b0 = 1;
    double b1 = 0;
    double b2 = 0;
    double a1 = 0;
    double a2 = 0;
    std::array<double, 2> x1{};
    std::array<double, 2> x2{};
    std::array<double, 2> y1{};
    std::array<double, 2> y2{};

    // One sample of each channel the lane type holds.
    template <class V>
    V process(V x) {
        const V in1 = lanes::load<V>(x1);
        const V in2 = lanes::load<V>(x2);
        const V out1 = lanes::load<V>(y1);
        const V out2 = lanes::load<V>(y2);
        const V y = b1 * in1 + b0 * x + b2 * in2 - a1 * out1 - a2 * out2;
        lanes::store(x2, in1);
        lanes::store(x1, x);
        lanes::store(y2, out1);
        // Only the stored feedback is flushed, so silence never decays into subnormals; the
        // sample passed on stays exact.
        lanes::store(y1, lanes::select(lanes::absolute(y) < 1e-25, V{}, y));
        return y;
    }

    void setLowShelf(double sampleRate, double frequency, double gainDb) {
        const Corner k = corner(sampleRate, frequency, gainDb);
        const double A = k.A;
        const double a0 = (A + 1) + (A - 1) * k.c + k.r;
        b0 = A * ((A + 1) - (A - 1) * k.c + k.r) / a0;
        b1 = 2 * A * ((A - 1) - (A + 1) * k.c) / a0;
        b2 = A * ((A + 1) - (A - 1) * k.c - k.r) / a0;
        a1 = -2 * ((A - 1) + (A + 1) * k.c) / a0;
        a2 = ((A + 1) + (A - 1) * k.c - k.r) / a0;
    }

    void setHighShelf(double sampleRate, double frequency, double gainDb) {
        const Corner k = corner(sampleRate, frequency, gainDb);
        const double A = k.A;
        const double a0 = (A + 1) - (A - 1) * k.c + k.r;
        b0 = A * ((A + 1) + (A - 1) * k.c + k.r) / a0;
        b1 = -2 * A * ((A - 1) + (A + 1) * k.c) / a0;
        b2 = A * ((A + 1) + (A - 1) * k.c - k.r) / a0;
        a1 = 2 * ((A - 1) - (A + 1) * k.c) / a0;
        a2 = ((A + 1) - (A - 1) * k.c - k.r) / a0;
    }

    void setBell(double sampleRate, double frequency, double gainDb) {
        const Corner k = corner(sampleRate, frequency, gainDb);
        const double A = k.A;
        const double alpha = k.s / 1.5;
        const double a0 = 1 + alpha / A;
        b0 = (1 + alpha * A) / a0;
        b1 = -2 * k.c / a0;
        b2 = (1 - alpha * A) / a0;
        a1 = -2 * k.c / a0;
        a2 = (1 - alpha / A) / a0;
    }

private:
    // What the three designs share: the frequency held at or below 0.44 fs, sin and cos of
    // w0, the amplitude A and the shelves' sqrt(2A)·sin w0.
    struct Corner {
        double s;
        double c;
        double A;
        double r;
    };

    static Corner corner(double sampleRate, double frequency, double gainDb) {
        const double limited = std::fmin(0.44 * sampleRate, frequency);
        const double w0 = 2 * std::numbers::pi * limited / sampleRate;
        const double s = std::sin(w0);
        const double c = std::cos(w0);
        const double A = std::sqrt(std::pow(10.0, gainDb / 20));
        return {s, c, A, std::sqrt(2 * A) * s};
    }
};

} // namespace orvane
