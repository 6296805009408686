// Prints a digest of the engine's output and meter readings for a fixed table of signals and
// settings, one line per case. The same source is built with and without fused multiply-add
// instructions available; the two programs must print the same lines.
#include "Rig.h"
#include "core/RenderDriver.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>

namespace orvane::test {
namespace {

using namespace parameter;

struct Digest {
    std::uint64_t hash = 1469598103934665603u;

    void add(std::uint64_t bits) {
        for (int i = 0; i < 8; ++i) {
            hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211u;
        }
    }
    void add(const Signal& s) {
        for (float x : s) {
            add(std::bit_cast<std::uint32_t>(x));
        }
    }
    void add(const Rig& rig) {
        const MeterReading meters = readMeters(rig.engine);
        add(std::bit_cast<std::uint32_t>(meters.level));
        add(std::bit_cast<std::uint32_t>(meters.reduction));
    }
};

Signal programme(std::size_t frames, unsigned seed, double rate) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
    Signal s = sine(97, 0.6, frames, rate);
    const Signal high = sine(3100, 0.3, frames, rate);
    for (std::size_t n = 0; n < frames; ++n) {
        const double loud = (n / 4000) % 2 == 0 ? 1.0 : 0.03;
        s[n] = static_cast<float>(loud * (s[n] + high[n] + noise(random)));
    }
    return s;
}

struct Case {
    const char* name;
    ParameterVector start;
    ParameterVector moved; // taken halfway through
    double rate;
};

} // namespace
} // namespace orvane::test

int main() {
    using namespace orvane;
    using namespace orvane::test;
    const ParameterVector hot = settings({{drive, 85},
                                          {tone, -60},
                                          {bass, 4},
                                          {treble, -3},
                                          {midFrequency, 2400},
                                          {midGain, 3},
                                          {level, 90},
                                          {output, 5},
                                          {lowCut, 1}});
    const ParameterVector gentle =
        settings({{drive, 20}, {tone, 35}, {bass, -2}, {treble, 2}, {midGain, -2}, {level, 40}});
    const Case cases[] = {
        {"defaults", defaultValues, defaultValues, 48000},
        {"hot", hot, hot, 48000},
        {"gentle-to-hot", gentle, hot, 44100},
        {"hot-to-defaults", hot, defaultValues, 96000},
        {"gentle-low-rate", gentle, gentle, 8000},
    };
    for (const Case& c : cases) {
        const std::size_t frames = static_cast<std::size_t>(c.rate / 4);
        const Signal left = programme(frames, 1, c.rate);
        const Signal right = programme(frames, 2, c.rate);
        const std::size_t half = frames / 2 + 5; // off the control grid
        const Signal leftA(left.begin(), left.begin() + half);
        const Signal leftB(left.begin() + half, left.end());
        const Signal rightA(right.begin(), right.begin() + half);
        const Signal rightB(right.begin() + half, right.end());

        Digest stereo;
        Rig pair(c.start, c.rate);
        const auto [l1, r1] = pair.run(leftA, rightA);
        pair.engine.setTarget(c.moved);
        const auto [l2, r2] = pair.run(leftB, rightB);
        stereo.add(l1);
        stereo.add(r1);
        stereo.add(l2);
        stereo.add(r2);
        stereo.add(pair);

        Digest mono;
        Rig single(c.start, c.rate);
        mono.add(single.run(leftA));
        single.engine.setTarget(c.moved);
        mono.add(single.run(leftB));
        mono.add(single);

        std::printf("%s stereo %016llx mono %016llx\n", c.name,
                    static_cast<unsigned long long>(stereo.hash),
                    static_cast<unsigned long long>(mono.hash));
    }
}
