#pragma once

#include "core/Parameters.h"
#include "host/Plugin.h"
#include "tests/VariantUnderTest.h"
#include "variants/Component.h"

#include <AudioToolbox/AudioToolbox.h>

#include <array>
#include <cmath>
#include <vector>

namespace orvane::test {

using Signal = std::vector<float>;

// This build's plug-in, found by the registry on the search path, set up as a host would:
// the given format, blocks up to 4096 frames, initialised.
struct UnitRig {
    host::Plugin plugin{host::findComponent(std::string(variant.name))};
    unsigned channels;

    explicit UnitRig(unsigned channelCount = 2, double rate = 48000, bool start = true)
        : channels(channelCount) {
        plugin.setFormat(rate, channelCount);
        plugin.setMaximumFrames(4096);
        if (start) {
            plugin.initialize();
        }
    }

    AudioUnit unit() const { return plugin.unit(); }

    OSStatus set(AudioUnitParameterID id, float value, UInt32 offset = 0) {
        return AudioUnitSetParameter(unit(), id, kAudioUnitScope_Global, 0, value, offset);
    }

    float get(AudioUnitParameterID id) const {
        float value = std::nanf("");
        AudioUnitGetParameter(unit(), id, kAudioUnitScope_Global, 0, &value);
        return value;
    }

    // The class-info state, as a host saves it in a project; the caller releases it.
    CFPropertyListRef save() const {
        CFPropertyListRef state = nullptr;
        UInt32 size = sizeof state;
        AudioUnitGetProperty(unit(), kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                             &state, &size);
        return state;
    }

    OSStatus restore(CFPropertyListRef state) {
        return AudioUnitSetProperty(unit(), kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                    &state, sizeof state);
    }

    // The same signal on every channel, in render calls of up to `block` frames; returns
    // channel 0 of the output. status holds the first failure.
    Signal render(const Signal& input, UInt32 block = 512,
                  AudioUnitRenderActionFlags* flags = nullptr) {
        std::vector<Signal> out(channels, Signal(input.size()));
        status = noErr;
        for (std::size_t at = 0; at < input.size() && status == noErr; at += block) {
            const auto frames = UInt32(std::min<std::size_t>(block, input.size() - at));
            std::array<const float*, 2> in{input.data() + at, input.data() + at};
            std::array<float*, 2> to{out[0].data() + at, out[channels - 1].data() + at};
            status = plugin.render(in.data(), to.data(), frames, flags);
        }
        return out[0];
    }

    // VU level, gain reduction.
    std::array<float, 2> meters() const {
        std::array<float, 2> m{};
        UInt32 size = sizeof m;
        AudioUnitGetProperty(unit(), meterProperty, kAudioUnitScope_Global, 0, m.data(), &size);
        return m;
    }

    OSStatus status = noErr; // of the last render
};

inline Signal sine(double hz, double peak, std::size_t frames, double rate = 48000) {
    Signal s(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        s[n] = float(peak * std::sin(2 * M_PI * hz * double(n) / rate));
    }
    return s;
}

} // namespace orvane::test
