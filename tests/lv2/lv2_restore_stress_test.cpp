// A host restoring states on its own thread while the render thread runs, as
// state:threadSafeRestore allows, or saving them, as hosts save while they play: built with
// ThreadSanitizer in the sanitizer stage, where a race between the two fails the test.
#include "Lv2Host.h"
#include "Reference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace orvane::test {
namespace {

TEST(Lv2Concurrency, RestoreWhileRunningLeavesTheLastStateWhole) {
    Lv2World world;
    const auto input = testSignal(64);
    for (const std::string& uri : {lv2::pluginUri(), lv2::monoPluginUri()}) {
        SCOPED_TRACE(uri);
        Lv2Instance source(world, uri);
        Lv2Instance::Properties defaults;
        ASSERT_EQ(source.save(defaults), LV2_STATE_SUCCESS);
        for (std::uint32_t port = 0; port < lv2::controlPortCount; ++port) {
            source.port(port) = settings()[variant.exposed[port]];
        }
        source.run(input);
        Lv2Instance::Properties changed;
        ASSERT_EQ(source.save(changed), LV2_STATE_SUCCESS);

        Lv2Instance plugin(world, uri);
        LilvInstance* instance = plugin.instance();
        std::atomic<bool> done{false};
        std::thread host([&] {
            for (int k = 0; k < 2000; ++k) {
                EXPECT_EQ(plugin.restore(k % 2 == 0 ? changed : defaults), LV2_STATE_SUCCESS);
            }
            done.store(true);
        });
        while (!done.load()) {
            lilv_instance_run(instance, std::uint32_t(input.size()));
        }
        host.join();

        // The last state restored on the host thread (defaults) stands, and one restored now
        // reaches the engine whole at the next block.
        Lv2Instance::Properties now;
        ASSERT_EQ(plugin.save(now), LV2_STATE_SUCCESS);
        for (const auto& [key, value] : defaults) {
            EXPECT_EQ(now.at(key).body, value.body) << world.unmap(key);
        }
        ASSERT_EQ(plugin.restore(changed), LV2_STATE_SUCCESS);
        Reference reference(settings());
        EXPECT_EQ(plugin.run(input)[0], reference.render(input, plugin.channels()));
    }
}

// A host saving on its own thread while the render thread runs, its ports moved before either
// began: every save gives what the ports show, whether or not the render thread took them yet.
TEST(Lv2Concurrency, SaveWhileRunningGivesWhatThePortsShow) {
    Lv2World world;
    const auto input = testSignal(64);
    for (const std::string& uri : {lv2::pluginUri(), lv2::monoPluginUri()}) {
        SCOPED_TRACE(uri);
        Lv2Instance plugin(world, uri);
        plugin.run(input);
        for (std::uint32_t port = 0; port < lv2::controlPortCount; ++port) {
            plugin.port(port) = settings()[variant.exposed[port]];
        }
        std::vector<LV2_URID> keys;
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            keys.push_back(world.map(lv2::parameterUri(id)));
        }
        LilvInstance* instance = plugin.instance();
        std::atomic<bool> done{false};
        std::thread host([&] {
            bool whole = true;
            for (int k = 0; k < 2000 && whole; ++k) {
                Lv2Instance::Properties saved;
                whole = plugin.save(saved) == LV2_STATE_SUCCESS;
                EXPECT_TRUE(whole) << k;
                for (std::uint32_t id = 0; id < parameterCount && whole; ++id) {
                    float value = 0;
                    std::memcpy(&value, saved.at(keys[id]).body.data(), sizeof value);
                    whole = value == settings()[id];
                    EXPECT_EQ(value, settings()[id]) << k << ": " << definitions[id].name;
                }
            }
            done.store(true);
        });
        while (!done.load()) {
            lilv_instance_run(instance, std::uint32_t(input.size()));
        }
        host.join();
    }
}

} // namespace
} // namespace orvane::test
