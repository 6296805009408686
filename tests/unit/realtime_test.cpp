// The render road, automation included, makes no heap allocation, takes no lock and makes no
// system call: every such function is replaced in this binary and counted (RealtimeWatch).
#include "RealtimeWatch.h"
#include "UnitRig.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace orvane::test {
namespace {

using namespace parameter;

bool saw(const std::vector<std::string>& calls, const std::string& name) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.starts_with(name + " x "); });
}

TEST(Realtime, TheWatchSeesCallsFromThisBinaryAndFromALoadedBundle) {
    const int fd = ::open("/dev/null", O_WRONLY);
    ASSERT_GE(fd, 0);
    UnitRig rig(2, 1000, false); // a rate the unit refuses
    std::vector<std::string> calls;
    {
        std::mutex m;
        RealtimeWatch watch;
        { const std::lock_guard lock(m); }
        EXPECT_EQ(::write(fd, "x", 1), 1);
        delete new int(1);
        // The bundle's kit logs a refused initialisation to the system log.
        EXPECT_NE(AudioUnitInitialize(rig.unit()), noErr);
        calls = watch.calls();
    }
    ::close(fd);
    for (const char* name : {"pthread_mutex_lock", "write", "malloc", "syslog"}) {
        EXPECT_TRUE(saw(calls, name)) << name;
    }
}

TEST(Realtime, RenderRoadWithAutomationAllocatesLocksAndCallsNothing) {
    const struct {
        unsigned channels;
        UInt32 block;
    } cases[] = {{2, 256}, {1, 256}, {2, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, blocks of " << c.block);
        UnitRig rig(c.channels);
        const Signal input = sine(220, 0.5, c.block);
        Signal out(c.block);
        const float* in[] = {input.data(), input.data()};
        float* to[] = {out.data(), out.data()};
        std::array<AudioUnitParameterEvent, 3> events{};
        events[0].parameter = drive;
        events[0].eventType = kParameterEvent_Ramped;
        events[1].parameter = level;
        events[1].eventType = kParameterEvent_Immediate;
        events[2].parameter = output;
        events[2].eventType = kParameterEvent_Ramped;
        rig.plugin.render(in, to, c.block); // anything lazily made on a first call is made now

        RealtimeWatch watch;
        for (int call = 0; call < 4000; ++call) {
            if (call % 8 == 0) {
                events[0].eventValues.ramp = {-30, 700, float(call % 100),
                                              float((call + 50) % 100)};
                events[1].eventValues.immediate = {UInt32(call % 300), float(call % 100)};
                events[2].eventValues.ramp = {17, 64, -6, 0};
                AudioUnitScheduleParameters(rig.unit(), events.data(), UInt32(events.size()));
                rig.set(lowCut, float(call % 2));
            }
            if (call % 1000 == 999) {
                AudioUnitReset(rig.unit(), kAudioUnitScope_Global, 0); // prepared on render
            }
            ASSERT_EQ(rig.plugin.render(in, to, c.block), noErr);
        }
        EXPECT_EQ(watch.calls(), std::vector<std::string>{});
    }
}

} // namespace
} // namespace orvane::test
