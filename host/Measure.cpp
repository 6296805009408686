/*
 * Measures a plug-in offline by rendering synthetic signals through it from a reset and keeping
 * channel 0 of the output. An impulse gives the magnitude response, and a 1 kHz sine at each input
 * level gives the level curve. Both go through renderFromReset in blocks of 512 frames, so the
 * plug-in must be initialised to take at least 512 frames per render.
 */
#include "Measure.h"

#include "Failure.h"
#include "core/Response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvane::host {

namespace {

constexpr int responsePoints = 241;

// Renders the whole input through the plug-in from a reset, channel 0 fed on every channel;
// returns channel 0 of the output.
std::vector<float> renderFromReset(Plugin& plugin, unsigned channels,
                                   const std::vector<float>& input) {
    // Clears whatever the previous measurement left in the plug-in, so every render starts from
    // the same state.
    AudioUnitReset(plugin.unit(), kAudioUnitScope_Global, 0);
    constexpr std::size_t block = 512;
    std::vector<float> out(input.size()), other(block);
    for (std::size_t at = 0; at < input.size(); at += block) {
        const auto frames = std::uint32_t(std::min(block, input.size() - at));
        std::array<const float*, 2> from{input.data() + at, input.data() + at};
        // With two channels the second output goes to a scratch block and is thrown away; with one
        // channel both slots point into out.
        std::array<float*, 2> to{out.data() + at, channels == 2 ? other.data() : out.data() + at};
        if (plugin.render(from.data(), to.data(), frames) != noErr) {
            throw Failure(plugin.name() + " failed to render.");
        }
    }
    return out;
}

} // namespace

std::vector<CurvePoint> magnitudeResponse(Plugin& plugin, double sampleRate, unsigned channels) {
    // The buffer covers response::renderSeconds at this rate, and only sample 0 is non-zero.
    std::vector<float> impulse(std::size_t(sampleRate * response::renderSeconds), 0.0f);
    impulse[0] = float(response::impulseLevel);
    const std::vector<float> rendered = renderFromReset(plugin, channels, impulse);
    std::vector<CurvePoint> curve;
    for (int k = 0; k < responsePoints; ++k) {
        const double hz = response::frequency(std::size_t(k), responsePoints);
        curve.push_back({hz, response::gainAt(rendered, hz, sampleRate)});
    }
    return curve;
}

LevelCurve levelCurve(Plugin& plugin, double sampleRate, unsigned channels) {
    // Each level renders 0.6 s and takes its power from the last 0.1 s. At 48 kHz that is frames
    // 24000 to 28799 of 28800.
    const auto frames = std::size_t(sampleRate * 0.6);
    const auto measured = std::size_t(sampleRate * 0.1);
    LevelCurve curve;
    // Going from -48 to +12 in steps of 1.5 dB gives 41 levels. The steps add up exactly in
    // binary, so +12 itself is reached.
    for (double level = lowestInput; level <= highestInput; level += 1.5) {
        const double peak = std::pow(10.0, level / 20);
        std::vector<float> tone(frames);
        for (std::size_t n = 0; n < frames; ++n) {
            tone[n] = float(peak * std::sin(2 * std::numbers::pi * 1000 * double(n) / sampleRate));
        }
        const std::vector<float> out = renderFromReset(plugin, channels, tone);
        double power = 0;
        for (std::size_t n = frames - measured; n < frames; ++n) {
            power += double(out[n]) * out[n];
        }
        // sqrt(2 × mean square) turns the RMS into the peak of a sine: a peak of 1 has a mean
        // square of 0.5, which gives back 1, or 0 dB.
        curve.output.push_back(
            {level, response::decibels(std::sqrt(2 * power / double(measured)))});
        // A reduction point is added only for levels where meters() returns a value; the second
        // meter entry is the one plotted.
        if (const auto meters = plugin.meters()) {
            curve.reduction.push_back({level, double((*meters)[1])});
        }
    }
    return curve;
}

} // namespace orvane::host
