// Scheduled automation through AudioUnitScheduleParameters and SetParameter with an offset,
// observed as a host observes it: by reading parameters between render calls.
#include "UnitRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane::test {
namespace {

using namespace parameter;

AudioUnitParameterEvent immediate(AudioUnitParameterID id, UInt32 offset, float value) {
    AudioUnitParameterEvent e{};
    e.parameter = id;
    e.eventType = kParameterEvent_Immediate;
    e.eventValues.immediate = {offset, value};
    return e;
}

AudioUnitParameterEvent ramp(AudioUnitParameterID id, SInt32 offset, UInt32 duration, float start,
                             float end) {
    AudioUnitParameterEvent e{};
    e.parameter = id;
    e.eventType = kParameterEvent_Ramped;
    e.eventValues.ramp = {offset, duration, start, end};
    return e;
}

OSStatus schedule(UnitRig& rig, const std::vector<AudioUnitParameterEvent>& events) {
    return AudioUnitScheduleParameters(rig.unit(), events.data(), UInt32(events.size()));
}

// Renders `frames` calls of one frame each and reads the parameter after each.
std::vector<float> framewise(UnitRig& rig, AudioUnitParameterID id, int frames) {
    std::vector<float> seen;
    for (int n = 0; n < frames; ++n) {
        rig.render(Signal(1, 0.1f));
        seen.push_back(rig.get(id));
    }
    return seen;
}

TEST(UnitScheduling, EventsLandOnTheirFrames) {
    struct Case {
        const char* what;
        std::function<void(UnitRig&)> run;
    };
    const Case cases[] = {
        {"a ramp of Drive from 0 to 100 over 4 frames, read by the host mid-ramp",
         [](UnitRig& rig) {
             ASSERT_EQ(schedule(rig, {ramp(drive, 0, 4, 0, 100)}), noErr);
             EXPECT_EQ(framewise(rig, drive, 6), (std::vector<float>{0, 25, 50, 75, 100, 100}));
         }},
        {"a ramp that began 100 frames ago starts a quarter along",
         [](UnitRig& rig) {
             ASSERT_EQ(schedule(rig, {ramp(level, -100, 400, 0, 100)}), noErr);
             EXPECT_EQ(framewise(rig, level, 2), (std::vector<float>{25, 25.25f}));
         }},
        {"a ramp wholly in the past applies its end at once",
         [](UnitRig& rig) {
             ASSERT_EQ(schedule(rig, {ramp(level, -400, 400, 0, 80)}), noErr);
             EXPECT_EQ(framewise(rig, level, 1), (std::vector<float>{80}));
         }},
        {"two events for one frame apply in push order",
         [](UnitRig& rig) {
             ASSERT_EQ(schedule(rig, {immediate(output, 2, -6), immediate(output, 2, -12)}), noErr);
             EXPECT_EQ(framewise(rig, output, 3), (std::vector<float>{0, 0, -12}));
         }},
        {"an offset beyond the block carries into the next",
         [](UnitRig& rig) {
             ASSERT_EQ(rig.set(level, 40, 300), noErr);
             rig.render(Signal(256, 0.1f));
             EXPECT_EQ(rig.get(level), 0);
             rig.render(Signal(44, 0.1f)); // frames 0 to 43 of the second block
             EXPECT_EQ(rig.get(level), 0);
             rig.render(Signal(1, 0.1f));
             EXPECT_EQ(rig.get(level), 40);
         }},
        {"a direct set ends a running ramp",
         [](UnitRig& rig) {
             ASSERT_EQ(schedule(rig, {ramp(drive, 0, 1000, 0, 100)}), noErr);
             rig.render(Signal(10, 0.1f));
             rig.set(drive, 5);
             rig.render(Signal(10, 0.1f));
             EXPECT_EQ(rig.get(drive), 5);
         }},
        {"the 513th event fails and the next render applies none",
         [](UnitRig& rig) {
             const std::vector<AudioUnitParameterEvent> many(512, immediate(drive, 1, 30));
             ASSERT_EQ(schedule(rig, many), noErr);
             EXPECT_EQ(rig.set(drive, 60, 1), kAudioUnitErr_CannotDoInCurrentContext);
             rig.render(Signal(64, 0.1f));
             EXPECT_EQ(rig.get(drive), 0);
         }},
        {"Reset drops everything queued",
         [](UnitRig& rig) {
             ASSERT_EQ(schedule(rig, {immediate(drive, 10, 30), ramp(level, 0, 100, 0, 50)}),
                       noErr);
             AudioUnitReset(rig.unit(), kAudioUnitScope_Global, 0);
             rig.render(Signal(256, 0.1f));
             EXPECT_EQ(rig.get(drive), 0);
             EXPECT_EQ(rig.get(level), 0);
         }},
        {"a batch with one NaN pushes nothing",
         [](UnitRig& rig) {
             EXPECT_EQ(schedule(rig, {immediate(drive, 0, 10), ramp(level, 0, 10, 0, std::nanf("")),
                                      immediate(output, 0, -3)}),
                       kAudioUnitErr_InvalidParameterValue);
             rig.render(Signal(64, 0.1f));
             EXPECT_EQ(rig.get(drive), 0);
             EXPECT_EQ(rig.get(output), 0);
         }},
        {"a batch naming a hidden parameter pushes nothing",
         [](UnitRig& rig) {
             const AudioUnitParameterID hidden = isExposed(tone) ? bass : tone;
             EXPECT_EQ(schedule(rig, {immediate(drive, 0, 10), immediate(hidden, 0, 1)}),
                       kAudioUnitErr_InvalidParameter);
             rig.render(Signal(64, 0.1f));
             EXPECT_EQ(rig.get(drive), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRig rig;
        c.run(rig);
    }
}

} // namespace
} // namespace orvane::test
