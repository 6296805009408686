// Rendering a file through the CLAP plug-ins gives the bits `orvane render` gives through the
// effect unit, the tail included, with the same settings applied before the first sample, or a
// preset loaded.
#include "../host/Cli.h"
#include "../lv2/Reference.h"
#include "../support/SoundFile.h"
#include "ClapHost.h"
#include "core/Presets.h"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace orvane::test {
namespace {

// Renders a signal through `orvane render` with `values` set, and through each of this variant's
// plug-ins after `setUp` has given it those values: the two must agree bit for bit, the tail
// included.
void expectTheSameRender(const ParameterVector& values,
                         const std::function<void(ClapInstance&)>& setUp) {
    const ClapModule module(ClapModule::builtModule());
    const std::string id = std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME;
    for (const std::string& plugin : {id, id + "-mono"}) {
        SCOPED_TRACE(plugin);
        const TempFolder folder;
        const auto signal = testSignal(9000, 0.7f);
        std::vector<std::vector<float>> input = {signal};
        if (plugin == id) {
            input.push_back(signal);
            for (float& s : input[1]) {
                s *= -0.5f;
            }
        }
        ASSERT_TRUE(writeSoundFile(folder / "in.wav", input, 48000));
        std::vector<std::string> words = {"render", ORVANE_BUNDLE, folder / "in.wav",
                                          folder / "out.wav"};
        for (const std::uint32_t p : variant.exposed) {
            words.insert(words.end(), {"--set", std::string(definitions[p].name) + "=" +
                                                    std::to_string(values[p])});
        }
        const CliResult rendered = orvane(words);
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        int channels = 0;
        const auto expected = readSoundFile(folder / "out.wav", channels);
        ASSERT_EQ(std::size_t(channels), input.size());
        const std::size_t frames = expected.size() / input.size();
        ASSERT_GT(frames, signal.size()); // the tail follows the input

        ClapInstance instance(module, plugin);
        setUp(instance);
        std::vector<float> got;
        for (std::size_t start = 0; start < frames; start += 512) {
            const std::size_t n = std::min<std::size_t>(512, frames - start);
            std::vector<std::vector<float>> block(input.size(), std::vector<float>(n, 0.0f));
            for (std::size_t c = 0; c < input.size(); ++c) {
                for (std::size_t k = 0; k < n && start + k < signal.size(); ++k) {
                    block[c][k] = input[c][start + k];
                }
            }
            const auto out = instance.process(block);
            for (std::size_t k = 0; k < n; ++k) {
                for (const auto& channel : out) {
                    got.push_back(channel[k]);
                }
            }
        }
        ASSERT_EQ(got.size(), expected.size());
        std::size_t differing = 0;
        for (std::size_t k = 0; k < got.size(); ++k) {
            differing += std::memcmp(&got[k], &expected[k], sizeof(float)) != 0;
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(*std::max_element(got.begin(), got.end()), 0.05f);
    }
}

// The values as `orvane render --set` reads them.
std::vector<ParamEvent> eventsOf(const ParameterVector& values) {
    std::vector<ParamEvent> events;
    for (const std::uint32_t p : variant.exposed) {
        events.push_back({0, p, std::stod(std::to_string(values[p]))});
    }
    return events;
}

TEST(ClapRender, TheModuleRendersWhatOrvaneRenderRenders) {
    expectTheSameRender(settings(), [](ClapInstance& instance) {
        instance.flush(eventsOf(settings()));
        ASSERT_TRUE(instance.activate(48000, 512));
    });
}

// Loaded while the plug-in plays other settings, a preset renders from the next block as the
// unit renders its values from the start.
TEST(ClapRender, EachPresetRendersWhatOrvaneRenderRendersWithItsValues) {
    for (const Preset& p : presets) {
        SCOPED_TRACE(std::string(p.name));
        const ParameterVector values = presetValues(p, variant);
        // orvane is told them as decimals, which must read back as the preset's own values.
        for (const std::uint32_t id : variant.exposed) {
            ASSERT_EQ(std::stof(std::to_string(values[id])), values[id]);
        }
        expectTheSameRender(values, [&p](ClapInstance& instance) {
            instance.flush(eventsOf(settings()));
            ASSERT_TRUE(instance.activate(48000, 512));
            instance.process(testSignal(512, 0.7f));
            const auto* load = instance.extension<clap_plugin_preset_load_t>(clapExtPresetLoad);
            ASSERT_NE(load, nullptr);
            const std::string key(p.name);
            ASSERT_TRUE(load->from_location(instance.plugin(), clapPresetLocationPlugin, nullptr,
                                            key.c_str()));
        });
    }
}

} // namespace
} // namespace orvane::test
