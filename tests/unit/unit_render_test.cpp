// The render driver's edges, driven through AudioUnitRender with a render callback of the
// test's own, so that input buffers, flags and buffer lists can be anything a host might send.
#include "UnitRig.h"
#include "tests/VariantUnderTest.h"
#include "unit/Automation.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {
namespace {

using namespace parameter;

struct Feed {
    float value = 0;       // every input sample
    bool silent = false;   // mark the input as silence
    bool nullData = false; // hand back null sample pointers
    UInt32 buffers = 0;    // when not 0, hand back this many buffers
};

OSStatus supply(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32,
                UInt32 frames, AudioBufferList* data) {
    const auto* feed = static_cast<const Feed*>(refCon);
    if (feed->buffers != 0) {
        data->mNumberBuffers = std::min(data->mNumberBuffers, feed->buffers);
    }
    for (UInt32 b = 0; b < data->mNumberBuffers; ++b) {
        if (feed->nullData) {
            data->mBuffers[b].mData = nullptr;
        } else {
            std::fill_n(static_cast<float*>(data->mBuffers[b].mData), frames, feed->value);
        }
    }
    if (feed->silent) {
        *flags |= kAudioUnitRenderAction_OutputIsSilence;
    }
    return noErr;
}

// An output buffer list of `buffers` channels, prefilled with a marker.
struct Output {
    std::vector<std::vector<float>> samples;
    std::unique_ptr<std::byte[]> storage;
    AudioBufferList* list;

    Output(UInt32 buffers, UInt32 frames, bool withData = true)
        : samples(buffers, std::vector<float>(frames, 7.0f)),
          storage(std::make_unique<std::byte[]>(offsetof(AudioBufferList, mBuffers) +
                                                sizeof(AudioBuffer) * buffers)),
          list(reinterpret_cast<AudioBufferList*>(storage.get())) {
        list->mNumberBuffers = buffers;
        for (UInt32 b = 0; b < buffers; ++b) {
            list->mBuffers[b] = {1, frames * 4, withData ? samples[b].data() : nullptr};
        }
    }
};

struct RawRig : UnitRig {
    Feed feed;
    Float64 sampleTime = 0;

    RawRig() {
        const AURenderCallbackStruct callback{supply, &feed};
        AudioUnitSetProperty(unit(), kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                             &callback, sizeof callback);
    }

    OSStatus render(Output& out, UInt32 frames, AudioUnitRenderActionFlags& flags) {
        AudioTimeStamp time{};
        time.mSampleTime = sampleTime;
        time.mFlags = kAudioTimeStampSampleTimeValid;
        sampleTime += frames + 1;
        return AudioUnitRender(unit(), &flags, &time, 0, frames, out.list);
    }
};

TEST(UnitRender, RefusesWhatItCannotProcess) {
    RawRig rig;
    AudioUnitRenderActionFlags flags = 0;
    Output three(3, 64);
    EXPECT_EQ(rig.render(three, 64, flags), kAudio_ParamError) << "the kit's own check";
    for (const auto& channel : three.samples) {
        EXPECT_EQ(channel, std::vector<float>(64, 7.0f)) << "the output must stay untouched";
    }
    // An input handed back with fewer channels than the format passes the kit and reaches the
    // unit's own check of the buffer layout.
    rig.feed.buffers = 1;
    Output two(2, 64);
    EXPECT_EQ(rig.render(two, 64, flags), kAudioUnitErr_FormatNotSupported);
    rig.feed.buffers = 0;
    rig.feed.nullData = true;
    EXPECT_EQ(rig.render(two, 64, flags), kAudioUnitErr_InvalidPropertyValue);
}

TEST(UnitRender, ZeroFramesPublishTheMetersAndKeepTheQueue) {
    RawRig rig;
    rig.feed.value = 0.5f;
    AudioUnitRenderActionFlags flags = 0;
    Output out(2, 256);
    ASSERT_EQ(rig.render(out, 256, flags), noErr);
    ASSERT_EQ(rig.set(level, 40, 10), noErr);
    AudioUnitReset(rig.unit(), kAudioUnitScope_Global, 0);
    EXPECT_EQ(rig.meters()[0], -100);

    ASSERT_EQ(rig.set(drive, 40, 10), noErr);
    rig.feed.nullData = true;
    Output none(2, 0, false);
    ASSERT_EQ(rig.render(none, 0, flags), noErr);
    EXPECT_FLOAT_EQ(rig.meters()[0], -102); // prepared afresh: no power yet
    EXPECT_EQ(rig.get(drive), 0);

    rig.feed.nullData = false;
    ASSERT_EQ(rig.render(out, 10, flags), noErr);
    EXPECT_EQ(rig.get(drive), 0);
    ASSERT_EQ(rig.render(out, 1, flags), noErr);
    EXPECT_EQ(rig.get(drive), 40) << "the event kept its offset through the empty call";
    EXPECT_EQ(rig.get(level), 0) << "the event queued before Reset is gone";
}

TEST(UnitRender, SilenceFlagSurvivesOnlyTrueSilence) {
    const struct {
        float input;
        bool flagKept;
    } cases[] = {{0, true}, {1e-21f, true}, {1e-19f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        RawRig rig;
        rig.feed = {c.input, true, false};
        AudioUnitRenderActionFlags flags = 0;
        Output out(2, 128);
        ASSERT_EQ(rig.render(out, 128, flags), noErr);
        EXPECT_EQ((flags & kAudioUnitRenderAction_OutputIsSilence) != 0, c.flagKept);
        if (c.flagKept) {
            EXPECT_EQ(out.samples[0], std::vector<float>(128, 0.0f));
        } else {
            EXPECT_EQ(out.samples[1][127], c.input);
        }
    }
}

TEST(UnitRender, AfterResetTheFirstRenderStartsAtTheStoredValues) {
    UnitRig rig;
    const Signal input(512, 0.5f);
    rig.render(input);
    rig.set(output, -18);
    const float gliding = rig.render(input)[0];
    EXPECT_GT(gliding, 0.45f) << "a plain set glides";
    AudioUnitReset(rig.unit(), kAudioUnitScope_Global, 0);
    EXPECT_NEAR(rig.render(input)[0], 0.5 * std::pow(10.0, -18.0 / 20), 1e-6);
}

TEST(UnitRender, AValueSetBeforeInitialisationIsInForceFromTheFirstSample) {
    UnitRig rig(2, 48000, false);
    ASSERT_EQ(rig.set(output, -18), noErr);
    rig.plugin.initialize();
    EXPECT_NEAR(rig.render(Signal(64, 0.5f))[0], 0.5 * std::pow(10.0, -18.0 / 20), 1e-6);
}

TEST(UnitRender, MatchesTheEngineFedSubBlockBySubBlock) {
    // The plain way to drive the engine: every sub-block the queue hands out gets the snapshot
    // in `target` and its own process call. The unit processes lazily and must agree exactly.
    std::vector<AudioUnitParameterEvent> events(3);
    events[0].parameter = drive;
    events[0].eventType = kParameterEvent_Ramped;
    events[0].eventValues.ramp = {50, 300, 0, 100};
    events[1].parameter = level;
    events[1].eventType = kParameterEvent_Immediate;
    events[1].eventValues.immediate = {700, 40};
    events[2].parameter = output;
    events[2].eventType = kParameterEvent_Ramped;
    events[2].eventValues.ramp = {-20, 45, -6, 0};

    UnitRig rig(1);
    ASSERT_EQ(AudioUnitScheduleParameters(rig.unit(), events.data(), UInt32(events.size())), noErr);
    Signal input = sine(330, 0.4, 4 * 512);
    const Signal fromUnit = rig.render(input);

    Engine engine;
    auto queue = std::make_unique<velmorstrip::AutomationQueue<parameterCount>>();
    ParameterVector store = defaultValues;
    engine.prepare(48000, store);
    ASSERT_EQ(velmorstrip::schedule(events.data(), UInt32(events.size()), queue->capacity,
                                    parameterCount, clampToRange,
                                    [&](const velmorstrip::Event& e) { return queue->push(e); }),
              noErr);
    Signal fromEngine(input.size());
    for (std::size_t at = 0; at < input.size(); at += 512) {
        ParameterVector snapshot = store;
        queue->render(
            512, snapshot, clampToRange, [&](std::uint32_t id, float v) { store[id] = v; },
            [&](std::uint32_t first, std::uint32_t end) {
                engine.setTarget(snapshot);
                const float* in[] = {input.data() + at + first};
                float* out[] = {fromEngine.data() + at + first};
                engine.process(in, out, end - first, 1);
            });
    }
    EXPECT_EQ(fromUnit, fromEngine);
}

} // namespace
} // namespace orvane::test
