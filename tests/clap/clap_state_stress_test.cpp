// A host loading states on its main thread while the audio thread processes, as CLAP allows:
// built with ThreadSanitizer in the sanitizer stage, where a race between the two fails the test.
#include "../lv2/Reference.h"
#include "ClapHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orvane::test {
namespace {

TEST(ClapConcurrency, LoadWhileProcessingLeavesTheLastStateWhole) {
    const ClapModule module(ClapModule::builtModule());
    const std::string id = std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME;
    const auto input = testSignal(64);
    for (const std::string& plugin : {id, id + "-mono"}) {
        SCOPED_TRACE(plugin);
        ClapInstance source(module, plugin);
        const std::string defaults = *source.save();
        std::vector<ParamEvent> events;
        for (const std::uint32_t p : variant.exposed) {
            events.push_back({0, p, settings()[p]});
        }
        source.flush(events);
        const std::string changed = *source.save();

        ClapInstance instance(module, plugin);
        ASSERT_TRUE(instance.activate(48000, 64));
        std::atomic<bool> done{false};
        std::thread host([&] {
            for (int k = 0; k < 2000; ++k) {
                EXPECT_TRUE(instance.load(k % 2 == 0 ? changed : defaults));
            }
            done.store(true);
        });
        while (!done.load()) {
            instance.process(input);
        }
        host.join();

        // The last state loaded on the host thread (defaults) stands, and one loaded now reaches
        // the engine whole at the next block.
        EXPECT_EQ(instance.save(), defaults);
        ASSERT_TRUE(instance.load(changed));
        Reference reference(settings());
        EXPECT_EQ(instance.process(input)[0], reference.render(input, instance.channels()));
    }
}

} // namespace
} // namespace orvane::test
