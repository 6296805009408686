// The VST 3 process road, parameter points, glides, bypass changes and loaded states included,
// makes no heap allocation, takes no lock and makes no system call (RealtimeWatch counts them).
#include "../unit/RealtimeWatch.h"
#include "Vst3Host.h"
#include "variants/Variant.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Points for every exposed parameter, two a queue (a glide), and the bypass off.
std::vector<Point> pointsOf(const Variant& v, std::uint32_t block) {
    std::vector<Point> points;
    for (const std::uint32_t id : v.exposed) {
        points.push_back({0, id, 0.25});
        points.push_back({block - 1, id, 0.75});
    }
    points.push_back({block / 2, 1000, 0});
    return points;
}

TEST(Vst3Realtime, ProcessAllocatesLocksAndCallsNothing) {
    const Vst3Module module(Vst3Module::builtModule());
    for (const Variant& v : variants) {
        for (const std::uint32_t channels : {1u, 2u}) {
            for (const std::uint32_t block : {1u, 256u, 1024u}) {
                SCOPED_TRACE(std::string(v.name) + ", " + std::to_string(channels) +
                             " channels, blocks of " + std::to_string(block));
                Vst3Instance instance(module, std::string(v.name), channels, 48000, block);
                const std::string state = instance.save();
                instance.prepare(block, pointsOf(v, block)); // made before the watch
                instance.processPrepared();
                std::vector<std::string> calls;
                for (int round = 0; round < 4; ++round) {
                    {
                        RealtimeWatch watch;
                        for (int call = 0; call < 200; ++call) {
                            instance.processPrepared();
                        }
                        calls = watch.calls();
                    }
                    ASSERT_EQ(calls, std::vector<std::string>{});
                    // A host thread's work between the watched blocks: the next block takes it.
                    ASSERT_TRUE(instance.load(state));
                    instance.controller().setParamNormalized(1000, double(round % 2));
                }
            }
        }
    }
}

} // namespace
} // namespace orvane::test
