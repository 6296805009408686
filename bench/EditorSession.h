#pragma once

#include "Workload.h"
#include "editor/Layout.h"
#include "host/Plugin.h"
#include "platform/ui/OffscreenWindow.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewFactory.h"
#include "tests/VariantUnderTest.h"
#include "variants/Component.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// What the editor benchmarks share: the panel on a plug-in that plays audio.
namespace orvane::bench {

inline constexpr double pollInterval = 1.0 / 30;
inline constexpr double rate = 48000;
inline constexpr UInt32 framesPerPoll = 1600;

// This build's OrvaneThree, found in the build folder unless the search path says otherwise.
inline AudioComponent bundledPlugin() {
    setenv("AUDIO_COMPONENT_PATH", ORVANE_BUNDLE_DIR, 0);
    return host::findComponent(std::string(variant.name));
}

// The plug-in from its bundle with every stage at work, and its panel in an offscreen window.
struct Session {
    host::Plugin plugin{bundledPlugin()};
    std::shared_ptr<ui::View> panel;
    std::unique_ptr<ui::OffscreenWindow> window;
    std::vector<float> signal = noise(framesPerPoll, 1);
    std::vector<float> in = signal, left = signal, right = signal;
    unsigned polls = 0;

    Session() {
        plugin.setFormat(rate, 2);
        plugin.setMaximumFrames(framesPerPoll);
        plugin.initialize();
        const ParameterVector values = strip();
        for (const AudioUnitParameterID id : variant.exposed) {
            AudioUnitSetParameter(plugin.unit(), id, kAudioUnitScope_Global, 0, values[id], 0);
        }
        // The factory the bundle registered as it loaded, as a host finds it.
        panel = ui::makeViewFactory(viewFactoryClass(variant))
                    ->uiViewForAudioUnit(plugin.unit(), panelSize);
        window = std::make_unique<ui::OffscreenWindow>(panel);
    }

    // A poll's worth of audio, louder and quieter in turn, then the poll itself.
    void poll() {
        const float gain = 0.25f + 1.5f * float(polls++ % 8) / 7;
        for (std::size_t i = 0; i < signal.size(); ++i) {
            in[i] = gain * signal[i];
        }
        const float* input[] = {in.data(), in.data()};
        float* output[] = {left.data(), right.data()};
        plugin.render(input, output, framesPerPoll);
        window->advance(pollInterval);
    }
};

} // namespace orvane::bench
