// Rendering a real bundle: pulling input, output buffers, bypass, the silence flag, connections.

#include "Host.h"
#include "Source.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platformtest;

namespace {

// Fixture for the render tests. Before any test body runs, each test gets a gain instance with
// 2-channel input and output formats. A failed instance creation aborts the test and prints the
// registry's last message.
class Render : public testing::Test {
protected:
    // The formats are set while the unit is still uninitialized. Each test connects the source if
    // it needs it, then calls AudioUnitInitialize itself.
    void SetUp() override {
        ASSERT_EQ(gain.status, noErr) << OrvaneComponentRegistryLastMessage();
        ASSERT_EQ(setFormat(gain.unit, kAudioUnitScope_Input, 2), noErr);
        ASSERT_EQ(setFormat(gain.unit, kAudioUnitScope_Output, 2), noErr);
    }

    // Installs the Source as the render callback that feeds input bus 0. A failed ASSERT inside
    // this void helper returns only from the helper, so the calling test carries on and fails at a
    // later check.
    void connectSource() {
        const AURenderCallbackStruct cb = source.callback();
        ASSERT_EQ(setProperty(gain.unit, kAudioUnitProperty_SetRenderCallback,
                              kAudioUnitScope_Input, 0, cb),
                  noErr);
    }

    // Each call moves the time stamp forward first, so successive renders carry distinct sample
    // times. With the default 128 frames, the first call renders at 128 and the second at 256. The
    // flags are cleared so a silence flag from an earlier render cannot leak into the next check.
    OSStatus render(AudioBufferList* list, UInt32 frames = 128) {
        ts.mSampleTime += frames;
        flags = 0;
        return AudioUnitRender(gain.unit, &flags, &ts, 0, frames, list);
    }

    // Reads the test-only property that counts processing calls. The status of the get is ignored,
    // so a failed read reports 0.
    UInt32 processCalls() {
        UInt32 calls = 0;
        getProperty(gain.unit, processCallsProperty, kAudioUnitScope_Global, 0, calls);
        return calls;
    }

    Instance gain{gainSubtype};
    Source source;
    // Zero-initialized, so the first render() sees mSampleTime 128.
    AudioTimeStamp ts{};
    AudioUnitRenderActionFlags flags = 0;
};

} // namespace

// Gain is set to 2 after initialization. Every sample on both channels must be exactly twice the
// source's sample, and the source must be pulled exactly once, on bus 0.
TEST_F(Render, InputPulledByCallbackIntoCallerBuffers) {
    connectSource();
    ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);
    ASSERT_EQ(AudioUnitSetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, 2, 0), noErr);
    Buffers out(2, 128);
    ASSERT_EQ(render(out.list), noErr);
    EXPECT_EQ(source.calls, 1);
    EXPECT_EQ(source.lastBus, 0u);
    for (UInt32 c = 0; c < 2; ++c) {
        for (UInt32 i = 0; i < 128; ++i) {
            ASSERT_EQ(out.samples[c][i], 2 * Source::sample(source.level, c, i)) << c << ", " << i;
        }
    }
    EXPECT_EQ(flags & kAudioUnitRenderAction_OutputIsSilence, 0u);
}

// Passing false gives a list whose data pointers are null. The unit fills them with buffers of its
// own, one distinct buffer per channel, each sized 64 frames × 4 bytes. With the gain parameter
// left at its default, the output equals the source's samples.
TEST_F(Render, NullDataPointersReceiveTheUnitsOwnBuffers) {
    connectSource();
    ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);
    Buffers out(2, 64, false);
    ASSERT_EQ(render(out.list, 64), noErr);
    ASSERT_NE(out.channel(0), nullptr);
    ASSERT_NE(out.channel(1), nullptr);
    EXPECT_NE(out.channel(0), out.channel(1));
    EXPECT_EQ(out.list->mBuffers[0].mDataByteSize, 64u * 4);
    EXPECT_EQ(out.channel(1)[10], Source::sample(source.level, 1, 10));
}

TEST_F(Render, ArgumentsAreChecked) {
    Buffers out(2, 128);
    // The checks run in this order. First the unit is uninitialized. After initialization, nothing
    // is connected yet. Once connected, a 1-buffer list for a 2-channel format and a 100-frame
    // buffer for a 128-frame render are both parameter errors.
    EXPECT_EQ(render(out.list), kAudioUnitErr_Uninitialized);
    ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);
    EXPECT_EQ(render(out.list), kAudioUnitErr_NoConnection); // nothing feeds the input
    connectSource();
    Buffers mono(1, 128);
    EXPECT_EQ(render(mono.list), kAudio_ParamError);
    Buffers small(2, 100);
    EXPECT_EQ(render(small.list), kAudio_ParamError);
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, nullptr, 0, 128, out.list), kAudio_ParamError);
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 128, nullptr), kAudio_ParamError);
    // Only input bus 0 exists here, so element 1 is refused.
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 1, 128, out.list),
              kAudioUnitErr_InvalidElement);
    EXPECT_EQ(AudioUnitRender(gain.unit, nullptr, &ts, 0, 128, out.list), noErr); // flags optional
    // A buffer larger than needed is accepted. Its byte size is cut to 128 frames × 4 = 512 bytes,
    // not the 2048 it was allocated with.
    Buffers large(2, 512);
    EXPECT_EQ(render(large.list), noErr);
    EXPECT_EQ(large.list->mBuffers[0].mDataByteSize, 128u * 4); // trimmed to the frames
}

// Through render(), the first pull happens at sample time 128.
TEST_F(Render, ARepeatedTimeStampReturnsTheSameOutputWithoutProcessing) {
    connectSource();
    ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);
    Buffers first(2, 128), again(2, 128);
    ASSERT_EQ(render(first.list), noErr);
    // The caller may reuse (or free) the first buffers before it pulls again: the repeat is
    // served from the unit's own copy, not from them.
    const auto rendered = first.samples;
    for (auto& channel : first.samples) {
        std::fill(channel.begin(), channel.end(), -7.0f);
    }
    // This call bypasses render(), so ts is not advanced and the unit sees the same time stamp,
    // 128, a second time.
    ASSERT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 128, again.list), noErr);
    EXPECT_EQ(processCalls(), 1u);
    EXPECT_EQ(source.calls, 1);
    EXPECT_EQ(rendered, again.samples);
    // After a reset, the same time stamp is processed again, raising the count to 2.
    ASSERT_EQ(AudioUnitReset(gain.unit, kAudioUnitScope_Global, 0), noErr);
    ASSERT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 128, again.list), noErr);
    EXPECT_EQ(processCalls(), 2u); // a reset forgets the last time
}

// Gain 3 is set but bypass is turned on. The output must then equal the source's samples, and the
// processing routine is never called.
TEST_F(Render, BypassCopiesTheInput) {
    connectSource();
    ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);
    ASSERT_EQ(AudioUnitSetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, 3, 0), noErr);
    const UInt32 on = 1, off = 0;
    ASSERT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, on),
        noErr);
    UInt32 bypass = 0;
    ASSERT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, bypass),
        noErr);
    EXPECT_EQ(bypass, 1u);
    Buffers out(2, 128);
    ASSERT_EQ(render(out.list), noErr);
    EXPECT_EQ(processCalls(), 0u);
    for (UInt32 c = 0; c < 2; ++c) {
        for (UInt32 i = 0; i < 128; ++i) {
            ASSERT_EQ(out.samples[c][i], Source::sample(source.level, c, i));
        }
    }
    ASSERT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, off),
        noErr);
    // With bypass off, one processing call runs and the output is scaled by 3.
    ASSERT_EQ(render(out.list), noErr);
    EXPECT_EQ(processCalls(), 1u);
    EXPECT_EQ(out.samples[1][20], 3 * Source::sample(source.level, 1, 20));
    // A 2-byte value where a UInt32 is read is refused as an invalid value.
    const UInt16 tooShort = 1;
    EXPECT_EQ(setProperty(gain.unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0,
                          tooShort),
              kAudioUnitErr_InvalidPropertyValue);
}

// Cases: a silent source, a level below the unit's threshold, an audible level, and finally level
// 0 with the source not flagged silent.
TEST_F(Render, SilenceFlagFromTheInputIsKeptAndTheOutputZeroed) {
    connectSource();
    ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);
    Buffers out(2, 128);

    source.silent = true;
    ASSERT_EQ(render(out.list), noErr);
    EXPECT_TRUE(flags & kAudioUnitRenderAction_OutputIsSilence);
    EXPECT_EQ(out.samples[0], std::vector<Float32>(128, 0.0f));

    // Below the unit's threshold: it keeps the flag, and the effect base makes the output exact
    // silence.
    source.silent = false;
    source.whisper = 1e-30f;
    ASSERT_EQ(render(out.list), noErr);
    EXPECT_TRUE(flags & kAudioUnitRenderAction_OutputIsSilence);
    EXPECT_EQ(out.samples[1], std::vector<Float32>(128, 0.0f));

    // Audible output clears the flag and reaches the host.
    source.whisper = 1e-3f;
    ASSERT_EQ(render(out.list), noErr);
    EXPECT_FALSE(flags & kAudioUnitRenderAction_OutputIsSilence);
    EXPECT_EQ(out.samples[0][5], 1e-3f);

    // With level 0 and the source not flagged silent, the flag stays clear. The flag is therefore
    // not set for a zero sample value alone.
    source.whisper = 0;
    ASSERT_EQ(render(out.list), noErr);
    EXPECT_FALSE(flags & kAudioUnitRenderAction_OutputIsSilence);
}

// Here the source and the gain of 2 are set up before initialization, which the other tests do
// after.
TEST_F(Render, InputFromAConnectionTakesTheSourceFormat) {
    connectSource();
    ASSERT_EQ(AudioUnitSetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, 2, 0), noErr);
    ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);

    Instance invert(invertSubtype);
    ASSERT_EQ(invert.status, noErr);
    // The inverter's input is given 1 channel at 44100. The connection below must replace this
    // with the gain's output format.
    ASSERT_EQ(setFormat(invert.unit, kAudioUnitScope_Input, 1, 44100), noErr);
    ASSERT_EQ(setFormat(invert.unit, kAudioUnitScope_Output, 2), noErr);
    // Fields in order: the source unit, its output bus 0, and the inverter's input bus 0.
    const AudioUnitConnection connection{gain.unit, 0, 0};
    ASSERT_EQ(setProperty(invert.unit, kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0,
                          connection),
              noErr);
    AudioStreamBasicDescription format{};
    ASSERT_EQ(
        getProperty(invert.unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format),
        noErr);
    // After the connection, the input format reads as 2 channels at 48000, taken from the gain
    // unit.
    EXPECT_EQ(format.mChannelsPerFrame, 2u);
    EXPECT_EQ(format.mSampleRate, 48000);
    ASSERT_EQ(AudioUnitInitialize(invert.unit), noErr);

    Buffers out(2, 128);
    // Set directly because render() is tied to the gain unit. The inverter pulls the gain, the
    // gain pulls the source, and the result is the source scaled by 2, then inverted.
    ts.mSampleTime = 128;
    ASSERT_EQ(AudioUnitRender(invert.unit, &flags, &ts, 0, 128, out.list), noErr);
    EXPECT_EQ(out.samples[1][30], -2 * Source::sample(source.level, 1, 30));
}
