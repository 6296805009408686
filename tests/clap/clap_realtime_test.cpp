// The CLAP process road, value events, bypass changes and loaded states included, makes no heap
// allocation, takes no lock and makes no system call (RealtimeWatch counts them).
#include "../lv2/Reference.h"
#include "../unit/RealtimeWatch.h"
#include "ClapHost.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TEST(ClapRealtime, ProcessAllocatesLocksAndCallsNothing) {
    const ClapModule module(ClapModule::builtModule());
    const std::string id = std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME;
    for (const std::string& plugin : {id, id + "-mono"}) {
        // The last: more value events a block than the automation queue holds.
        for (const auto& [block, events] : {std::pair{256u, 4u}, {1u, 4u}, {1024u, 2000u}}) {
            SCOPED_TRACE(plugin + ", blocks of " + std::to_string(block) + " with " +
                         std::to_string(events) + " events");
            ClapInstance instance(module, plugin);
            ASSERT_TRUE(instance.activate(48000, block));
            const std::string state = *instance.save();
            instance.processPrepared(block, events); // buffers and events made before the watch

            std::vector<std::string> calls;
            for (int round = 0; round < 4; ++round) {
                {
                    RealtimeWatch watch;
                    for (int call = 0; call < 500; ++call) {
                        instance.processPrepared(block, events);
                    }
                    calls = watch.calls();
                }
                ASSERT_EQ(calls, std::vector<std::string>{});
                // A host thread's work between the watched blocks: the next block takes it.
                ASSERT_TRUE(instance.load(state));
                instance.flush({{0, 1000, double(round % 2)}});
            }
        }
    }
}

} // namespace
} // namespace orvane::test
