#include "DemoSignal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace orvane::host {

namespace {

constexpr double rate = 48000;
constexpr double seconds = 8;
constexpr double beat = 0.5; // 120 beats per minute
constexpr double pi = std::numbers::pi;

// A small fixed-seed generator: the demo must be the same everywhere.
class Noise {
public:
    double next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return double(state >> 11) / double(1ull << 53) * 2 - 1;
    }

private:
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
};

// Adds fn(t) for t from 0 to `length` seconds into both channels from `start` on, with the
// given gains per channel.
template <class Voice>
void add(StereoSignal& s, double start, double length, double leftGain, double rightGain,
         Voice&& voice) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    for (std::size_t n = 0; n < count && first + n < s.left.size(); ++n) {
        const double v = voice(double(n) / rate);
        s.left[first + n] += static_cast<float>(v * leftGain);
        s.right[first + n] += static_cast<float>(v * rightGain);
    }
}

void drums(StereoSignal& s) {
    Noise noise;
    for (int b = 0; b < int(seconds / beat); ++b) {
        const double at = b * beat;
        if (b % 2 == 0 || b % 8 == 7) {
            // Kick: a sine whose pitch falls from 120 Hz to 50 Hz as it decays.
            double phase = 0;
            add(s, at, 0.45, 0.7, 0.7, [&](double t) {
                phase += 2 * pi * (50 + 70 * std::exp(-t / 0.03)) / rate;
                return std::sin(phase) * std::exp(-t / 0.22);
            });
        } else {
            // Snare: a noise burst over a short 190 Hz body.
            add(s, at, 0.3, 0.45, 0.5, [&](double t) {
                return 0.6 * noise.next() * std::exp(-t / 0.09) +
                       0.4 * std::sin(2 * pi * 190 * t) * std::exp(-t / 0.06);
            });
        }
        for (int half = 0; half < 2; ++half) {
            // Hats on the eighths: differenced noise, bright and short, right of centre.
            double previous = 0;
            add(s, at + half * beat / 2, 0.08, 0.06, 0.14, [&](double t) {
                const double white = noise.next();
                const double bright = white - previous;
                previous = white;
                return bright * std::exp(-t / 0.018);
            });
        }
    }
}

void bass(StereoSignal& s) {
    // A, A, C, D over and over, eighth notes, a few harmonics through a gentle decay.
    constexpr std::array<double, 4> notes{55.0, 55.0, 65.41, 73.42};
    for (int k = 0; k < int(seconds / (beat / 2)); ++k) {
        const double hz = notes[std::size_t(k / 2) % notes.size()];
        add(s, k * beat / 2, beat / 2, 0.32, 0.32, [&](double t) {
            double v = 0;
            for (int h = 1; h <= 6; ++h) {
                v += std::sin(2 * pi * hz * h * t) / (h * h);
            }
            return v * std::exp(-t / 0.2) * std::min(1.0, t / 0.004);
        });
    }
}

void sweep(StereoSignal& s) {
    // 30 Hz to 16 kHz, exponentially over the whole signal, left of centre.
    const double ratio = std::log(16000.0 / 30);
    add(s, 0, seconds, 0.09, 0.04, [&](double t) {
        const double phase = 2 * pi * 30 * seconds / ratio * (std::exp(ratio * t / seconds) - 1);
        return std::sin(phase);
    });
}

} // namespace

StereoSignal demoSignal() {
    StereoSignal s;
    s.sampleRate = rate;
    s.left.assign(std::size_t(rate * seconds), 0.0f);
    s.right.assign(s.left.size(), 0.0f);
    drums(s);
    bass(s);
    sweep(s);
    // Peaks at -1 dBFS, whatever the voices add up to.
    float peak = 0;
    for (const auto* channel : {&s.left, &s.right}) {
        for (float x : *channel) {
            peak = std::max(peak, std::fabs(x));
        }
    }
    const float scale = 0.891f / peak;
    for (auto* channel : {&s.left, &s.right}) {
        for (float& x : *channel) {
            x *= scale;
        }
    }
    return s;
}

} // namespace orvane::host
