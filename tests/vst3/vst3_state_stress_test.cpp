// States loaded on a host thread while the audio thread processes: every block renders, and the
// plug-in ends holding the last state loaded. ThreadSanitizer watches it in the sanitizer stage.
#include "Vst3Host.h"
#include "variants/Variant.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane::test {
namespace {

TEST(Vst3StateStress, StatesLoadWhileTheAudioThreadProcesses) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.name));
        Vst3Instance instance(module, std::string(v.name), 2, 48000, 256);
        std::vector<std::string> states;
        for (const double n : {0.1, 0.9}) {
            for (const std::uint32_t id : v.exposed) {
                instance.controller().setParamNormalized(id, n);
            }
            states.push_back(instance.save());
        }
        ASSERT_NE(states[0], states[1]);
        // Each block also carries changes, which a block after the last load applies over it:
        // they agree with that state, so that it is what the plug-in ends with however the two
        // threads interleave.
        instance.prepare(256, {{0, v.exposed[0], 0.9}, {128, 1000, 0}});
        std::atomic<bool> done{false};
        std::thread audio([&] {
            while (!done.load()) {
                instance.processPrepared();
            }
        });
        for (int k = 0; k < 2000; ++k) {
            ASSERT_TRUE(instance.load(states[std::size_t(k % 2)]));
        }
        done.store(true);
        audio.join();
        instance.prepare(256, {});
        instance.processPrepared();
        EXPECT_EQ(instance.save(), states[1]);
    }
}

} // namespace
} // namespace orvane::test
