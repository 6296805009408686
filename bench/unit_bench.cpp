// The unit rendered through AudioUnitRender as a host drives it, stereo at 48 kHz in blocks of
// 512 frames, against the bare engine doing the same work, measured side by side in one run:
//   plain    no automation
//   ramp     a Drive ramp running through every block (frame-by-frame processing)
//   events   32 immediate events spread over every block
// Each figure is the best of several repeats, in ns per stereo frame; the ratio is to the bare
// engine. Run from the build folder: bench/unit_bench.
#include "Workload.h"
#include "host/Plugin.h"
#include "tests/VariantUnderTest.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace orvane;
using namespace orvane::parameter;

constexpr double rate = 48000;
constexpr UInt32 block = 512;
constexpr std::size_t frames = 48000 * 4; // one pass: four seconds of audio
constexpr int repeats = 7;

// Times one pass over the signal, in ns per frame.
double pass(const std::function<void(std::size_t at)>& renderBlock) {
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at + block <= frames; at += block) {
        renderBlock(at);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / double(frames / block * block);
}

} // namespace

int main() {
    setenv("AUDIO_COMPONENT_PATH", ORVANE_BUNDLE_DIR, 0);
    const std::vector<float> left = bench::noise(frames, 1);
    const std::vector<float> right = bench::noise(frames, 2);
    std::vector<float> outLeft(frames);
    std::vector<float> outRight(frames);
    const ParameterVector values = bench::strip();

    EngineUnderTest engine;
    engine.prepare(rate, values);
    const auto bare = [&](std::size_t at) {
        const float* in[] = {left.data() + at, right.data() + at};
        float* out[] = {outLeft.data() + at, outRight.data() + at};
        engine.process(in, out, block, 2);
    };

    host::Plugin plugin(host::findComponent(std::string(variant.name)));
    plugin.setFormat(rate, 2);
    plugin.setMaximumFrames(block);
    plugin.initialize();
    for (AudioUnitParameterID id : variant.exposed) {
        AudioUnitSetParameter(plugin.unit(), id, kAudioUnitScope_Global, 0, values[id], 0);
    }
    AudioUnitReset(plugin.unit(), kAudioUnitScope_Global, 0); // start at the settings
    const auto renderUnit = [&](std::size_t at) {
        const float* in[] = {left.data() + at, right.data() + at};
        float* out[] = {outLeft.data() + at, outRight.data() + at};
        plugin.render(in, out, block);
    };

    AudioUnitParameterEvent rampEvent{};
    rampEvent.parameter = drive;
    rampEvent.eventType = kParameterEvent_Ramped;
    bool up = true;
    const auto ramp = [&](std::size_t at) {
        rampEvent.eventValues.ramp = {0, block, up ? 40.0f : 60.0f, up ? 60.0f : 40.0f};
        up = !up;
        AudioUnitScheduleParameters(plugin.unit(), &rampEvent, 1);
        renderUnit(at);
    };

    std::vector<AudioUnitParameterEvent> events(32);
    for (std::size_t k = 0; k < events.size(); ++k) {
        events[k].parameter = k % 2 == 0 ? level : output;
        events[k].eventType = kParameterEvent_Immediate;
        events[k].eventValues.immediate = {UInt32(k * block / events.size()),
                                           k % 2 == 0 ? 55.0f + float(k % 4) : -1.5f};
    }
    const auto many = [&](std::size_t at) {
        AudioUnitScheduleParameters(plugin.unit(), events.data(), UInt32(events.size()));
        renderUnit(at);
    };

    // Rounds over all four, keeping each one's best: a busy moment of the machine then spoils
    // one round of all of them rather than one case.
    const std::array<std::function<void(std::size_t)>, 4> cases{bare, renderUnit, ramp, many};
    std::array<double, 4> fastest;
    fastest.fill(1e300);
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t c = 0; c < cases.size(); ++c) {
            fastest[c] = std::min(fastest[c], pass(cases[c]));
        }
    }

    std::printf("%s, stereo, %g Hz, blocks of %u frames; best of %d passes over %zu frames\n",
                std::string(variant.name).c_str(), rate, block, repeats, frames);
    std::printf("%-34s %10s %10s\n", "", "ns/frame", "x engine");
    const auto row = [&](const char* what, double ns) {
        std::printf("%-34s %10.1f %10.2f\n", what, ns, ns / fastest[0]);
    };
    row("bare engine", fastest[0]);
    row("unit, no automation", fastest[1]);
    row("unit, a ramp through every block", fastest[2]);
    row("unit, 32 events per block", fastest[3]);
    std::printf("ramp / plain %.2f, events / plain %.2f\n", fastest[2] / fastest[1],
                fastest[3] / fastest[1]);
    return 0;
}
