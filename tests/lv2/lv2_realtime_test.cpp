// The LV2 run road, timed events, port changes, bypass and restored states included, makes no
// heap allocation, takes no lock and makes no system call (RealtimeWatch counts them).
#include "../unit/RealtimeWatch.h"
#include "Lv2Host.h"
#include "Reference.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::test {
namespace {

using namespace parameter;

TEST(Lv2Realtime, RunAllocatesLocksAndCallsNothing) {
    Lv2World world;
    for (const std::string& uri : {lv2::pluginUri(), lv2::monoPluginUri()}) {
        // The last: more timed sets a block than the automation queue holds.
        for (const auto& [block, dense] : {std::pair{256u, 0u}, {1u, 0u}, {1024u, 2000u}}) {
            SCOPED_TRACE(uri + ", blocks of " + std::to_string(block));
            Lv2Instance plugin(world, uri);
            const auto input = testSignal(block);
            // Forged before the watch: the host's work, not the plug-in's.
            std::vector<TimedSet> sets = {{0, lv2::parameterUri(drive), 40},
                                          {block - 1, lv2::parameterUri(level), 70},
                                          {block / 2, lv2::parameterUri(lowCut), 1}};
            for (const Change& c : denseChanges(dense, block)) {
                sets.push_back({c.frame, lv2::parameterUri(c.id), c.value});
            }
            std::stable_sort(sets.begin(), sets.end(), [](const TimedSet& a, const TimedSet& b) {
                return a.frame < b.frame;
            });
            Lv2Instance::Properties state;
            ASSERT_EQ(plugin.save(state), LV2_STATE_SUCCESS);
            plugin.run(input, sets);
            LilvInstance* instance = plugin.instance();
            const std::uint32_t levelPort = std::uint32_t(lv2::controlPortOf(level));

            RealtimeWatch watch;
            for (int call = 0; call < 2000; ++call) {
                plugin.port(levelPort) = float(call % 100);
                plugin.port(lv2::enabledPort) = call % 300 < 250 ? 1.0f : 0.0f;
                if (call % 500 == 499) {
                    plugin.restore(state); // a host thread's work, taken by the next run
                }
                lilv_instance_run(instance, block);
            }
            EXPECT_EQ(watch.calls(), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace orvane::test
