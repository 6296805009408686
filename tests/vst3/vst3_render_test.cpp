// Rendering through the VST 3 plug-in gives the bits `orvane render` gives through the effect
// unit, the tail included, mono and stereo, at each rate and in any block size; automation
// points land at their frames and glide between them as the unit's ramps do; the bypass passes
// the input from its frame.
#include "../host/Cli.h"
#include "../lv2/Reference.h"
#include "../support/SameBits.h"
#include "../support/SoundFile.h"
#include "Vst3Host.h"
#include "core/Presets.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace orvane::test {
namespace {

using Channels = std::vector<std::vector<float>>;

Channels inputOf(std::uint32_t channels) {
    const auto signal = testSignal(9000, 0.7f);
    Channels input = {signal};
    if (channels == 2) {
        input.push_back(signal);
        for (float& s : input[1]) {
            s *= -0.5f;
        }
    }
    return input;
}

// `orvane render` of the input with this variant's settings, or the values given, (and `more`
// words), interleaved.
std::vector<float> reference(const Channels& input, int rate, const std::vector<std::string>& more,
                             const ParameterVector& values = settings()) {
    const TempFolder folder;
    EXPECT_TRUE(writeSoundFile(folder / "in.wav", input, rate));
    std::vector<std::string> words = {"render", ORVANE_BUNDLE, folder / "in.wav",
                                      folder / "out.wav"};
    for (const std::uint32_t p : variant.exposed) {
        words.insert(words.end(),
                     {"--set", std::string(definitions[p].name) + "=" + std::to_string(values[p])});
    }
    words.insert(words.end(), more.begin(), more.end());
    const CliResult rendered = orvane(words);
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    int channels = 0;
    auto out = readSoundFile(folder / "out.wav", channels);
    EXPECT_EQ(std::size_t(channels), input.size());
    return out;
}

// The settings as `orvane render --set` reads them, set as a host sets them between blocks.
void setUp(Vst3Instance& instance) {
    const ParameterVector values = settings();
    for (const std::uint32_t p : variant.exposed) {
        const double plain = std::stod(std::to_string(values[p]));
        ASSERT_EQ(instance.controller().setParamNormalized(
                      p, instance.controller().plainParamToNormalized(p, plain)),
                  vst3::resultOk);
    }
}

// The plug-in's render of `frames` of the input (silence after it) in blocks, with each block's
// points from `pointsAt(start, length)`; interleaved.
template <class PointsAt>
std::vector<float> render(Vst3Instance& instance, const Channels& input, std::size_t frames,
                          std::size_t block, PointsAt&& pointsAt) {
    std::vector<float> got;
    for (std::size_t start = 0; start < frames; start += block) {
        const std::size_t n = std::min(block, frames - start);
        Channels in(input.size(), std::vector<float>(n, 0.0f));
        for (std::size_t c = 0; c < input.size(); ++c) {
            for (std::size_t k = 0; k < n && start + k < input[c].size(); ++k) {
                in[c][k] = input[c][start + k];
            }
        }
        const Channels out = instance.process(in, pointsAt(start, n));
        for (std::size_t k = 0; k < n; ++k) {
            for (const auto& channel : out) {
                got.push_back(channel[k]);
            }
        }
    }
    return got;
}

TEST(Vst3Render, RendersWhatOrvaneRenderRendersAtEachRateAndBlockSize) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const std::uint32_t channels : {1u, 2u}) {
        for (const int rate : {44100, 48000, 96000}) {
            const Channels input = inputOf(channels);
            const std::vector<float> expected = reference(input, rate, {});
            const std::size_t frames = expected.size() / channels;
            ASSERT_GT(frames, input[0].size()); // the tail follows the input
            for (const std::size_t block : {64u, 256u, 1024u}) {
                SCOPED_TRACE(std::to_string(channels) + " channels at " + std::to_string(rate) +
                             " Hz in blocks of " + std::to_string(block));
                Vst3Instance instance(module, std::string(variant.name), channels, rate,
                                      std::uint32_t(block));
                setUp(instance);
                // As long as the plug-in says its tail is.
                EXPECT_EQ(frames, input[0].size() + instance.processor().getTailSamples());
                const std::vector<float> got =
                    render(instance, input, frames, block,
                           [](std::size_t, std::size_t) { return std::vector<Point>{}; });
                EXPECT_EQ(differing(got, expected), 0u);
                EXPECT_GT(*std::max_element(got.begin(), got.end()), 0.05f);
            }
        }
    }
}

// A change at a frame, and a glide between two points of one queue, against the same script
// played by `orvane render --automation` in blocks of the same size.
TEST(Vst3Render, AutomationPointsLandAtTheirFramesAndGlideBetween) {
    const Vst3Module module(Vst3Module::builtModule());
    const ParameterVector held = settings();
    struct Change {
        std::uint32_t frame;
        std::uint32_t id;
        float value;
        std::uint32_t ramp;
    };
    const std::vector<Change> script{{1500, parameter::drive, 80, 0},
                                     {3000, parameter::output, 3, 0},
                                     {4100, parameter::lowCut, 0, 0},
                                     {9000, parameter::level, 60, 200}};
    constexpr std::size_t block = 1024;
    const TempFolder folder;
    {
        std::ofstream file(folder / "moves.csv");
        for (const Change& c : script) {
            file << c.frame << "f, " << definitions[c.id].name << ", " << c.value;
            if (c.ramp > 0) {
                file << ", " << c.ramp << "f";
            }
            file << "\n";
        }
    }
    for (const std::uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        const Channels input = inputOf(channels);
        const std::vector<float> expected = reference(
            input, 48000, {"--automation", folder / "moves.csv", "--block", std::to_string(block)});
        const std::vector<float> plain = reference(input, 48000, {});
        ASSERT_GT(differing(plain, expected), 0u); // the script changes the sound
        Vst3Instance instance(module, std::string(variant.name), channels, 48000, block);
        setUp(instance);
        vst3::IEditController& c = instance.controller();
        const auto pointsAt = [&](std::size_t start, std::size_t n) {
            std::vector<Point> points;
            for (const Change& change : script) {
                const auto at = [&](std::uint32_t frame, std::uint32_t id, float value) {
                    if (frame >= start && frame < start + n) {
                        points.push_back({std::uint32_t(frame - start), id,
                                          c.plainParamToNormalized(id, value)});
                    }
                };
                // Points are corners: a jump inside a block holds the value until the frame
                // before it, and a glide starts from a point that holds it.
                if (change.ramp > 0) {
                    at(change.frame, change.id, held[change.id]);
                } else if (change.frame % block != 0) {
                    at(change.frame - 1, change.id, held[change.id]);
                }
                at(change.frame + change.ramp, change.id, change.value);
            }
            return points;
        };
        const std::vector<float> got =
            render(instance, input, expected.size() / channels, block, pointsAt);
        EXPECT_EQ(differing(got, expected), 0u);
    }
}

// A ramp across many blocks sent as hosts on the SDK send one: a point at each block's last
// frame, the start of each block's line left out, so that it runs on from where the last block
// left the value. It renders the glide `orvane render --automation` renders of one ramp, not a
// staircase that steps once a block.
TEST(Vst3Render, RampsSentAsEachBlocksLastPointGlide) {
    const Vst3Module module(Vst3Module::builtModule());
    constexpr std::uint32_t block = 512;
    constexpr std::uint32_t start = 2 * block - 1; // the last frame of the second block
    constexpr std::uint32_t length = 150 * block;
    const double from = settings()[parameter::output];
    const auto lineAt = [&](std::size_t frame) {
        const double t = std::clamp((double(frame) - start) / length, 0.0, 1.0);
        return from + (12 - from) * t;
    };
    const TempFolder folder;
    {
        std::ofstream file(folder / "ramp.csv");
        file << start << "f, Output, 12, " << length << "f\n";
    }
    Channels input = {testSignal(start + length + 4 * block, 0.7f)};
    input.push_back(input[0]);
    const std::vector<float> expected =
        reference(input, 48000, {"--automation", folder / "ramp.csv"});
    Vst3Instance instance(module, std::string(variant.name), 2, 48000, block);
    setUp(instance);
    vst3::IEditController& c = instance.controller();
    const std::vector<float> got =
        render(instance, input, expected.size() / 2, block, [&](std::size_t first, std::size_t n) {
            const std::size_t last = first + n - 1;
            return last < start ? std::vector<Point>{}
                                : std::vector<Point>{
                                      {std::uint32_t(n - 1), parameter::output,
                                       c.plainParamToNormalized(parameter::output, lineAt(last))}};
        });
    ASSERT_EQ(got.size(), expected.size());
    float worst = 0;
    for (std::size_t k = 0; k < got.size(); ++k) {
        worst = std::max(worst, std::abs(got[k] - expected[k]));
    }
    EXPECT_LT(worst, 1e-5f);
    EXPECT_NEAR(
        c.normalizedParamToPlain(parameter::output, c.getParamNormalized(parameter::output)), 12,
        1e-6);
}

// Each preset chosen through the program-change parameter, over other settings, renders what
// `orvane render --set` of the preset's values renders.
TEST(Vst3Render, APresetChosenRendersWhatOrvaneRenderRendersOfItsValues) {
    const Vst3Module module(Vst3Module::builtModule());
    const Channels input = inputOf(2);
    for (std::size_t k = 0; k < presets.size(); ++k) {
        SCOPED_TRACE(std::string(presets[k].name));
        const std::vector<float> expected =
            reference(input, 48000, {}, presetValues(presets[k], variant));
        Vst3Instance instance(module, std::string(variant.name), 2);
        setUp(instance);
        ASSERT_EQ(instance.controller().setParamNormalized(1001, double(k) / (presets.size() - 1)),
                  vst3::resultOk);
        const std::vector<float> got =
            render(instance, input, expected.size() / 2, 1024,
                   [](std::size_t, std::size_t) { return std::vector<Point>{}; });
        EXPECT_EQ(differing(got, expected), 0u);
    }
}

// From the bypass point's frame the input passes unchanged; before it, the effect's sound.
TEST(Vst3Render, BypassPassesTheInputFromItsFrame) {
    const Vst3Module module(Vst3Module::builtModule());
    const Channels input = inputOf(2);
    Vst3Instance plain(module, std::string(variant.name), 2);
    Vst3Instance bypassed(module, std::string(variant.name), 2);
    setUp(plain);
    setUp(bypassed);
    const std::vector<float> effect = render(
        plain, input, 4096, 1024, [](std::size_t, std::size_t) { return std::vector<Point>{}; });
    const std::vector<float> got =
        render(bypassed, input, 4096, 1024, [](std::size_t start, std::size_t) {
            return start == 1024 ? std::vector<Point>{{300, 1000, 1.0}} : std::vector<Point>{};
        });
    const std::size_t from = (1024 + 300) * 2;
    EXPECT_EQ(differing({effect.begin(), effect.begin() + from}, {got.begin(), got.begin() + from}),
              0u);
    std::vector<float> passed;
    for (std::size_t k = 1024 + 300; k < 4096; ++k) {
        passed.insert(passed.end(), {input[0][k], input[1][k]});
    }
    EXPECT_EQ(differing({got.begin() + from, got.end()}, passed), 0u);
    EXPECT_EQ(bypassed.controller().getParamNormalized(1000), 1);
    EXPECT_GT(differing({effect.begin() + from, effect.end()}, passed), 0u);
}

} // namespace
} // namespace orvane::test
