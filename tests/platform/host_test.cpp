// Lifecycle, selectors and properties of a real bundle, through the registry and the C API.

#include "Host.h"
#include "Source.h"

#include <gtest/gtest.h>

#include <string>

using namespace platformtest;

namespace {

class Gain : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(gain.status, noErr) << OrvaneComponentRegistryLastMessage(); }

    // Stereo 48 kHz on both sides, a callback on the input, initialised.
    void ready(UInt32 channels = 2) {
        ASSERT_EQ(setFormat(gain.unit, kAudioUnitScope_Input, channels), noErr);
        ASSERT_EQ(setFormat(gain.unit, kAudioUnitScope_Output, channels), noErr);
        const AURenderCallbackStruct cb = source.callback();
        ASSERT_EQ(setProperty(gain.unit, kAudioUnitProperty_SetRenderCallback,
                              kAudioUnitScope_Input, 0, cb),
                  noErr);
        ASSERT_EQ(AudioUnitInitialize(gain.unit), noErr);
    }

    Instance gain{gainSubtype};
    Source source;
};

} // namespace

TEST(Registry, FindsTheTestBundlesOnTheSearchPath) {
    AudioComponent component = findComponent(gainSubtype);
    ASSERT_NE(component, nullptr) << "AUDIO_COMPONENT_PATH should name " TEST_BUNDLES;
    CFStringRef name = nullptr;
    ASSERT_EQ(AudioComponentCopyName(component, &name), noErr);
    EXPECT_EQ(text(name), "Test: TestGain");
    CFRelease(name);
    UInt32 version = 0;
    EXPECT_EQ(AudioComponentGetVersion(component, &version), noErr);
    EXPECT_EQ(version, 0x10000u);
    Ref<CFStringRef> path(OrvaneComponentCopyBundlePath(component));
    EXPECT_EQ(text(path.get()), TEST_BUNDLES "/TestGain.component");

    const AudioComponentDescription anyOfOurs{0, 0, testManufacturer, 0, 0};
    EXPECT_EQ(AudioComponentCount(&anyOfOurs), 2u);
}

TEST(Registry, OpenAndCloseMakeAndFreeAnInstance) {
    UInt32 live = 0;
    {
        Instance a(gainSubtype);
        ASSERT_EQ(a.status, noErr);
        ASSERT_EQ(getProperty(a.unit, instanceCountProperty, kAudioUnitScope_Global, 0, live),
                  noErr);
        EXPECT_EQ(live, 1u);
        {
            Instance b(gainSubtype);
            ASSERT_EQ(b.status, noErr);
            EXPECT_EQ(getProperty(a.unit, instanceCountProperty, kAudioUnitScope_Global, 0, live),
                      noErr);
            EXPECT_EQ(live, 2u);
        }
        EXPECT_EQ(getProperty(a.unit, instanceCountProperty, kAudioUnitScope_Global, 0, live),
                  noErr);
        EXPECT_EQ(live, 1u);
        EXPECT_EQ(AudioComponentInstanceGetComponent(a.unit), findComponent(gainSubtype));
    }
}

TEST_F(Gain, EverySelectorAnswers) {
    UInt32 size = 0;
    Boolean writable = false;
    EXPECT_EQ(AudioUnitGetPropertyInfo(gain.unit, kAudioUnitProperty_StreamFormat,
                                       kAudioUnitScope_Output, 0, &size, &writable),
              noErr);
    EXPECT_EQ(size, sizeof(AudioStreamBasicDescription));
    EXPECT_TRUE(writable);
    EXPECT_EQ(AudioUnitSetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, 2, 0), noErr);
    Float32 value = 0;
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 2);
    const AudioUnitParameterEvent event{
        kAudioUnitScope_Global, 0, 0, kParameterEvent_Immediate, {.immediate = {0, 3}}};
    EXPECT_EQ(AudioUnitScheduleParameters(gain.unit, &event, 1), noErr);
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 3);

    int heard = 0;
    auto listener = [](void* refCon, AudioUnit, AudioUnitPropertyID, AudioUnitScope,
                       AudioUnitElement) {
        ++*static_cast<int*>(refCon);
    };
    EXPECT_EQ(
        AudioUnitAddPropertyListener(gain.unit, kAudioUnitProperty_BypassEffect, listener, &heard),
        noErr);
    const UInt32 on = 1;
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, on),
        noErr);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(AudioUnitRemovePropertyListenerWithUserData(
                  gain.unit, kAudioUnitProperty_BypassEffect, listener, &heard),
              noErr);
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, on),
        noErr);
    EXPECT_EQ(heard, 1);

    auto notify = [](void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32,
                     UInt32, AudioBufferList*) -> OSStatus {
        static_cast<std::vector<UInt32>*>(refCon)->push_back(*flags);
        return noErr;
    };
    std::vector<UInt32> notes;
    EXPECT_EQ(AudioUnitAddRenderNotify(gain.unit, notify, &notes), noErr);
    EXPECT_EQ(AudioUnitAddRenderNotify(gain.unit, notify, &notes), noErr); // once only
    ready();
    Buffers out(2, 64);
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp ts{};
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 64, out.list), noErr);
    EXPECT_EQ(notes, (std::vector<UInt32>{kAudioUnitRenderAction_PreRender,
                                          kAudioUnitRenderAction_PostRender}));
    EXPECT_EQ(AudioUnitRemoveRenderNotify(gain.unit, notify, &notes), noErr);
    ts.mSampleTime = 64;
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 64, out.list), noErr);
    EXPECT_EQ(notes.size(), 2u);

    EXPECT_EQ(AudioUnitReset(gain.unit, kAudioUnitScope_Global, 0), noErr);
    EXPECT_EQ(AudioUnitUninitialize(gain.unit), noErr);
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 64, out.list),
              kAudioUnitErr_Uninitialized);
}

TEST_F(Gain, FormatChangeWhileInitialisedIsRefused) {
    ready();
    EXPECT_EQ(setFormat(gain.unit, kAudioUnitScope_Output, 2), noErr); // the same format
    EXPECT_EQ(setFormat(gain.unit, kAudioUnitScope_Output, 1), kAudioUnitErr_PropertyNotWritable);
    EXPECT_EQ(setFormat(gain.unit, kAudioUnitScope_Output, 2, 96000),
              kAudioUnitErr_PropertyNotWritable);
    const Float64 rate = 44100;
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, rate),
        kAudioUnitErr_PropertyNotWritable);
    UInt32 size = 0;
    Boolean writable = true;
    EXPECT_EQ(AudioUnitGetPropertyInfo(gain.unit, kAudioUnitProperty_StreamFormat,
                                       kAudioUnitScope_Input, 0, &size, &writable),
              noErr);
    EXPECT_FALSE(writable);
    EXPECT_EQ(AudioUnitUninitialize(gain.unit), noErr);
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, rate),
        noErr);
    AudioStreamBasicDescription format{};
    EXPECT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Global, 0, format),
        noErr); // the global scope answers for output 0
    EXPECT_EQ(format.mSampleRate, 44100);
    EXPECT_EQ(format.mChannelsPerFrame, 2u);
}

TEST_F(Gain, UnsupportedFormatsAreRefused) {
    AudioStreamBasicDescription format = floatFormat(2);
    format.mBitsPerChannel = 16;
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format),
        kAudioUnitErr_FormatNotSupported);
    format = floatFormat(2);
    format.mFormatFlags &= ~kAudioFormatFlagIsNonInterleaved; // interleaved stereo
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, format),
        kAudioUnitErr_FormatNotSupported);
    // 36 bytes are enough: the reserved field is not read.
    format = floatFormat(1);
    EXPECT_EQ(AudioUnitSetProperty(gain.unit, kAudioUnitProperty_StreamFormat,
                                   kAudioUnitScope_Input, 0, &format, 36),
              noErr);
    EXPECT_EQ(AudioUnitSetProperty(gain.unit, kAudioUnitProperty_StreamFormat,
                                   kAudioUnitScope_Input, 0, &format, 32),
              kAudioUnitErr_InvalidPropertyValue);
}

TEST_F(Gain, ChannelConfigurations) {
    AUChannelInfo infos[4]{};
    UInt32 size = sizeof infos;
    ASSERT_EQ(AudioUnitGetProperty(gain.unit, kAudioUnitProperty_SupportedNumChannels,
                                   kAudioUnitScope_Global, 0, infos, &size),
              noErr);
    ASSERT_EQ(size, 2 * sizeof(AUChannelInfo));
    EXPECT_EQ(infos[0].inChannels, 1);
    EXPECT_EQ(infos[1].outChannels, 2);

    struct Case {
        UInt32 in, out;
        OSStatus expected;
    };
    for (const Case& c :
         {Case{1, 1, noErr}, Case{2, 2, noErr}, Case{2, 1, kAudioUnitErr_FormatNotSupported},
          Case{3, 3, kAudioUnitErr_FormatNotSupported}}) {
        ASSERT_EQ(setFormat(gain.unit, kAudioUnitScope_Input, c.in), noErr);
        ASSERT_EQ(setFormat(gain.unit, kAudioUnitScope_Output, c.out), noErr);
        EXPECT_EQ(AudioUnitInitialize(gain.unit), c.expected) << c.in << " in, " << c.out << " out";
        AudioUnitUninitialize(gain.unit);
    }

    // The inverter lists no configurations: any equal counts, none of zero.
    Instance invert(invertSubtype);
    ASSERT_EQ(invert.status, noErr);
    EXPECT_EQ(AudioUnitGetProperty(invert.unit, kAudioUnitProperty_SupportedNumChannels,
                                   kAudioUnitScope_Global, 0, infos, &size),
              kAudioUnitErr_InvalidProperty);
    ASSERT_EQ(setFormat(invert.unit, kAudioUnitScope_Input, 3), noErr);
    ASSERT_EQ(setFormat(invert.unit, kAudioUnitScope_Output, 3), noErr);
    EXPECT_EQ(AudioUnitInitialize(invert.unit), noErr);
    AudioUnitUninitialize(invert.unit);
    ASSERT_EQ(setFormat(invert.unit, kAudioUnitScope_Output, 2), noErr);
    EXPECT_EQ(AudioUnitInitialize(invert.unit), kAudioUnitErr_FormatNotSupported);
}

TEST_F(Gain, FramesAboveTheMaximumAreRefused) {
    UInt32 frames = 0;
    ASSERT_EQ(getProperty(gain.unit, kAudioUnitProperty_MaximumFramesPerSlice,
                          kAudioUnitScope_Global, 0, frames),
              noErr);
    EXPECT_EQ(frames, 1156u);
    const UInt32 maximum = 256;
    ASSERT_EQ(setProperty(gain.unit, kAudioUnitProperty_MaximumFramesPerSlice,
                          kAudioUnitScope_Global, 0, maximum),
              noErr);
    const UInt16 shortValue = 64;
    EXPECT_EQ(setProperty(gain.unit, kAudioUnitProperty_MaximumFramesPerSlice,
                          kAudioUnitScope_Global, 0, shortValue),
              kAudioUnitErr_InvalidPropertyValue);
    ready();
    EXPECT_EQ(setProperty(gain.unit, kAudioUnitProperty_MaximumFramesPerSlice,
                          kAudioUnitScope_Global, 0, maximum),
              kAudioUnitErr_Initialized);

    Buffers out(2, 257);
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp ts{};
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 257, out.list),
              kAudioUnitErr_TooManyFramesToProcess);
    EXPECT_EQ(source.calls, 0);
    OSStatus last = 0;
    ASSERT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_LastRenderError, kAudioUnitScope_Global, 0, last),
        noErr);
    EXPECT_EQ(last, kAudioUnitErr_TooManyFramesToProcess);
    ASSERT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_LastRenderError, kAudioUnitScope_Global, 0, last),
        noErr);
    EXPECT_EQ(last, noErr); // reading it cleared it
    EXPECT_EQ(AudioUnitRender(gain.unit, &flags, &ts, 0, 256, out.list), noErr);
}

TEST_F(Gain, UnknownPropertiesScopesAndElements) {
    UInt32 value = 0;
    EXPECT_EQ(getProperty(gain.unit, 63999, kAudioUnitScope_Global, 0, value),
              kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(setProperty(gain.unit, 63999, kAudioUnitScope_Global, 0, value),
              kAudioUnitErr_InvalidProperty);
    Float64 seconds = 0;
    EXPECT_EQ(getProperty(gain.unit, kAudioUnitProperty_Latency, kAudioUnitScope_Input, 0, seconds),
              kAudioUnitErr_InvalidScope);
    EXPECT_EQ(getProperty(gain.unit, kAudioUnitProperty_ElementCount, 9, 0, value),
              kAudioUnitErr_InvalidScope);
    AudioStreamBasicDescription format{};
    EXPECT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 1, format),
        kAudioUnitErr_InvalidElement);
    // A custom property answers on its own scope and element only.
    EXPECT_EQ(getProperty(gain.unit, instanceCountProperty, kAudioUnitScope_Input, 0, value),
              kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(getProperty(gain.unit, instanceCountProperty, kAudioUnitScope_Global, 1, value),
              kAudioUnitErr_InvalidProperty);
    Float32 parameter = 0;
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 7, kAudioUnitScope_Global, 0, &parameter),
              kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, kAudioUnitScope_Global, 1, &parameter),
              kAudioUnitErr_InvalidElement);
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, 9, 0, &parameter), kAudioUnitErr_InvalidScope);
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, nullptr),
              kAudio_ParamError);
    // A read-only property is not written.
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, seconds),
        kAudioUnitErr_PropertyNotWritable);
}

TEST_F(Gain, PropertySizesAndShortBuffers) {
    UInt32 size = 0;
    EXPECT_EQ(AudioUnitGetProperty(gain.unit, kAudioUnitProperty_ParameterList,
                                   kAudioUnitScope_Global, 0, nullptr, &size),
              noErr);
    EXPECT_EQ(size, 8u);
    AudioUnitParameterID ids[2]{};
    size = 0;
    EXPECT_EQ(AudioUnitGetProperty(gain.unit, kAudioUnitProperty_ParameterList,
                                   kAudioUnitScope_Global, 0, ids, &size),
              kAudio_ParamError);
    EXPECT_EQ(AudioUnitGetProperty(gain.unit, kAudioUnitProperty_ParameterList,
                                   kAudioUnitScope_Global, 0, ids, nullptr),
              kAudio_ParamError);
    size = 4; // room for the first identifier only
    ids[1] = 99;
    EXPECT_EQ(AudioUnitGetProperty(gain.unit, kAudioUnitProperty_ParameterList,
                                   kAudioUnitScope_Global, 0, ids, &size),
              noErr);
    EXPECT_EQ(ids[0], 0u);
    EXPECT_EQ(ids[1], 99u);
    size = 99;
    EXPECT_EQ(AudioUnitGetProperty(gain.unit, 63999, kAudioUnitScope_Global, 0, ids, &size),
              kAudioUnitErr_InvalidProperty);
    EXPECT_EQ(size, 0u);

    AudioUnitParameterInfo info{};
    ASSERT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0, info),
        noErr);
    EXPECT_EQ(text(info.cfNameString), "Gain");
    EXPECT_TRUE(info.flags & kAudioUnitParameterFlag_CFNameRelease);
    CFRelease(info.cfNameString);
    EXPECT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 2, info),
        kAudioUnitErr_InvalidParameter);

    Float64 tail = 0;
    EXPECT_EQ(getProperty(gain.unit, kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, tail),
              noErr);
    EXPECT_EQ(tail, 0.05);
    Float64 latency = 1;
    EXPECT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, latency),
        noErr);
    EXPECT_EQ(latency, 0);
    Instance invert(invertSubtype);
    EXPECT_EQ(
        getProperty(invert.unit, kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0, tail),
        kAudioUnitErr_InvalidProperty); // it declares no tail

    UInt32 quality = 0;
    EXPECT_EQ(getProperty(gain.unit, kAudioUnitProperty_RenderQuality, kAudioUnitScope_Global, 0,
                          quality),
              noErr);
    quality = 128;
    EXPECT_EQ(setProperty(gain.unit, kAudioUnitProperty_RenderQuality, kAudioUnitScope_Global, 0,
                          quality),
              kAudioUnitErr_InvalidPropertyValue);
    UInt32 inPlace = 1;
    EXPECT_EQ(getProperty(gain.unit, kAudioUnitProperty_InPlaceProcessing, kAudioUnitScope_Global,
                          0, inPlace),
              noErr);
    EXPECT_EQ(inPlace, 0u); // the gain keeps separate output buffers
}

TEST_F(Gain, ParameterSetAndListeners) {
    struct Heard {
        int count = 0;
        Float32 value = 0;
    } heard;
    AUEventListenerRef listener = nullptr;
    ASSERT_EQ(AUEventListenerCreate(
                  [](void* refCon, void*, const AudioUnitEvent*, UInt64, Float32 value) {
                      auto& h = *static_cast<Heard*>(refCon);
                      ++h.count;
                      h.value = value;
                  },
                  &heard, nullptr, nullptr, 0, 0, &listener),
              noErr);
    AudioUnitEvent change{};
    change.mEventType = kAudioUnitEvent_ParameterValueChange;
    change.mArgument.mParameter = {gain.unit, 0, kAudioUnitScope_Global, 0};
    ASSERT_EQ(AUEventListenerAddEventType(listener, nullptr, &change), noErr);
    ASSERT_EQ(AUParameterSet(nullptr, nullptr, &change.mArgument.mParameter, 1.5f, 0), noErr);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.value, 1.5f);
    Float32 value = 0;
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 1.5f);
    // Disposing of the unit first drops the registration with it.
    AudioComponentInstanceDispose(gain.unit);
    gain.unit = nullptr;
    EXPECT_EQ(AUListenerDispose(listener), noErr);
}

TEST_F(Gain, ScheduledValuesMustBeFinite) {
    const AudioUnitParameterEvent bad{
        kAudioUnitScope_Global, 0, 0, kParameterEvent_Immediate, {.immediate = {0, std::nanf("")}}};
    EXPECT_EQ(AudioUnitScheduleParameters(gain.unit, &bad, 1), kAudioUnitErr_InvalidParameterValue);
    Float32 value = 0;
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 1);
}

TEST_F(Gain, UnknownParameterIsCreatedOnlyBeforeInitialisation) {
    EXPECT_EQ(AudioUnitSetParameter(gain.unit, 40, kAudioUnitScope_Global, 0, 1, 0), noErr);
    ready();
    EXPECT_EQ(AudioUnitSetParameter(gain.unit, 41, kAudioUnitScope_Global, 0, 1, 0),
              kAudioUnitErr_InvalidParameter);
}

TEST_F(Gain, TheUnitFindsItsOwnBundleByIdentifier) {
    AudioUnitCocoaViewInfo info{};
    UInt32 size = sizeof info;
    ASSERT_EQ(AudioUnitGetProperty(gain.unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0,
                                   &info, &size),
              noErr);
    Ref<CFURLRef> url(info.mCocoaAUViewBundleLocation);
    Ref<CFStringRef> viewClass(info.mCocoaAUViewClass[0]);
    Ref<CFStringRef> path(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
    EXPECT_EQ(text(path.get()), TEST_BUNDLES "/TestGain.component");
    EXPECT_EQ(text(viewClass.get()), "TestGainView");

    CFBundleRef bundle = CFBundleGetBundleWithIdentifier(CFSTR("com.orvane.tests.gain"));
    ASSERT_NE(bundle, nullptr);
    Ref<CFURLRef> resource(CFBundleCopyResourceURL(bundle, CFSTR("Panel"), CFSTR("txt"), nullptr));
    EXPECT_TRUE(resource);
}
