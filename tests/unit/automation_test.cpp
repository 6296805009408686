// What the unit's scheduling call puts in the automation queue, and what it refuses.
#include "core/Parameters.h"
#include "tests/core/QueueRig.h"
#include "unit/Automation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmorstrip {
namespace {

using orvane::parameter::drive;
using orvane::parameter::level;

OSStatus scheduleInto(AutomationQueue<9>& queue, const AudioUnitParameterEvent* events,
                      UInt32 count) {
    return schedule(events, count, queue.capacity, 9, orvane::clampToRange,
                    [&](const Event& e) { return queue.push(e); });
}

AudioUnitParameterEvent hostImmediate(std::uint32_t parameter, std::uint32_t offset, float value) {
    AudioUnitParameterEvent e{};
    e.parameter = parameter;
    e.eventType = kParameterEvent_Immediate;
    e.eventValues.immediate = {offset, value};
    return e;
}

AudioUnitParameterEvent hostRamp(std::uint32_t parameter, std::int32_t offset,
                                 std::uint32_t duration, float start, float end) {
    AudioUnitParameterEvent e{};
    e.parameter = parameter;
    e.eventType = kParameterEvent_Ramped;
    e.eventValues.ramp = {offset, duration, start, end};
    return e;
}

TEST(Automation, ScheduleRefusesABadBatchWhole) {
    const float nan = std::nanf("");
    AudioUnitParameterEvent wrongScope = hostImmediate(drive, 0, 1);
    wrongScope.scope = 1;
    AudioUnitParameterEvent wrongElement = hostImmediate(drive, 0, 1);
    wrongElement.element = 2;
    AudioUnitParameterEvent wrongType = hostImmediate(drive, 0, 1);
    wrongType.eventType = 3;
    struct Case {
        const char* what;
        std::vector<AudioUnitParameterEvent> batch;
        OSStatus result;
    };
    const std::vector<Case> cases{
        {"a NaN end in the second of three",
         {hostImmediate(drive, 0, 10), hostRamp(level, 0, 10, 0, nan), hostImmediate(drive, 1, 20)},
         kAudioUnitErr_InvalidParameterValue},
        {"an infinite value",
         {hostImmediate(level, 0, std::numeric_limits<float>::infinity())},
         kAudioUnitErr_InvalidParameterValue},
        {"scope 1", {hostImmediate(drive, 0, 10), wrongScope}, kAudioUnitErr_InvalidParameter},
        {"element 2", {wrongElement}, kAudioUnitErr_InvalidParameter},
        {"parameter 9", {hostImmediate(9, 0, 1)}, kAudioUnitErr_InvalidParameter},
        {"event type 3", {wrongType}, kAudioUnitErr_InvalidParameterValue},
        {"513 events", std::vector<AudioUnitParameterEvent>(513, hostImmediate(drive, 0, 1)),
         kAudioUnitErr_CannotDoInCurrentContext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QueueRig rig;
        EXPECT_EQ(scheduleInto(*rig.queue, c.batch.data(), UInt32(c.batch.size())), c.result);
        rig.render(64);
        EXPECT_TRUE(rig.writes.empty());
    }
    QueueRig rig;
    EXPECT_EQ(scheduleInto(*rig.queue, nullptr, 1), kAudioUnitErr_InvalidParameterValue);
    EXPECT_EQ(scheduleInto(*rig.queue, nullptr, 0), noErr);
}

TEST(Automation, ScheduleNormalisesAndStartsLateRampsPartWay) {
    QueueRig rig;
    const std::vector<AudioUnitParameterEvent> batch{
        hostImmediate(drive, 2, 150),       // clamped to 100
        hostRamp(level, -100, 400, 0, 100), // a quarter done: 25 at frame 0, 100 at 300
        hostRamp(orvane::parameter::output, -400, 400, 0, -6), // wholly past: -6 at frame 0
    };
    ASSERT_EQ(scheduleInto(*rig.queue, batch.data(), UInt32(batch.size())), noErr);
    rig.render(512);
    EXPECT_EQ(rig.frames[2][drive], 100);
    EXPECT_EQ(rig.frames[0][level], 25);
    EXPECT_EQ(rig.frames[150][level], 62.5f);
    EXPECT_EQ(rig.frames[299][level], 99.75f);
    EXPECT_EQ(rig.frames[300][level], 100);
    EXPECT_EQ(rig.frames[0][orvane::parameter::output], -6);
    EXPECT_EQ(rig.blocks.back(), (std::pair<std::uint32_t, std::uint32_t>{301, 512}));
}

} // namespace
} // namespace velmorstrip
