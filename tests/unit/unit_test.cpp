// The effect unit as hosts see it: loaded from its bundle by the registry, driven through the
// plug-in C API only.
#include "UnitRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <malloc.h>

namespace orvane::test {
namespace {

using namespace parameter;

constexpr AudioUnitPropertyID meterProperty = fourCharCode("VOvc");

TEST(Unit, ListsAndDescribesItsExposedParameters) {
    UnitRig rig;
    const auto described = rig.plugin.parameters();
    ASSERT_EQ(described.size(), variant.exposed.size());
    // Unit and the flags beyond readable, writable and the released name, by identifier.
    const struct {
        AudioUnitParameterUnit unit;
        UInt32 extraFlags;
    } expected[parameterCount] = {
        {kAudioUnitParameterUnit_Percent, kAudioUnitParameterFlag_CanRamp},
        {kAudioUnitParameterUnit_Percent, kAudioUnitParameterFlag_CanRamp},
        {kAudioUnitParameterUnit_Decibels, kAudioUnitParameterFlag_CanRamp},
        {kAudioUnitParameterUnit_Decibels, kAudioUnitParameterFlag_CanRamp},
        {kAudioUnitParameterUnit_Hertz,
         kAudioUnitParameterFlag_CanRamp | kAudioUnitParameterFlag_DisplayLogarithmic},
        {kAudioUnitParameterUnit_Decibels, kAudioUnitParameterFlag_CanRamp},
        {kAudioUnitParameterUnit_Percent, kAudioUnitParameterFlag_CanRamp},
        {kAudioUnitParameterUnit_Decibels, kAudioUnitParameterFlag_CanRamp},
        {kAudioUnitParameterUnit_Boolean, 0},
    };
    for (std::size_t i = 0; i < described.size(); ++i) {
        const auto& p = described[i];
        const Definition& d = definitions[variant.exposed[i]];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(p.id, variant.exposed[i]);
        EXPECT_EQ(p.name, d.name);
        EXPECT_EQ(p.info.minValue, d.minimum);
        EXPECT_EQ(p.info.maxValue, d.maximum);
        EXPECT_EQ(p.info.defaultValue, d.defaultValue);
        EXPECT_EQ(p.info.unit, expected[p.id].unit);
        EXPECT_EQ(p.info.flags, 0xC8000010u | expected[p.id].extraFlags);
        EXPECT_EQ(rig.get(p.id), d.defaultValue);
    }
    for (AudioUnitParameterID id = 0; id < 12; ++id) {
        if (!isExposed(id)) {
            AudioUnitParameterInfo info{};
            UInt32 size = sizeof info;
            EXPECT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_ParameterInfo,
                                           kAudioUnitScope_Global, id, &info, &size),
                      kAudioUnitErr_InvalidParameter)
                << "identifier " << id;
        }
    }
    UInt32 size = 99;
    Boolean writable = true;
    EXPECT_EQ(AudioUnitGetPropertyInfo(rig.unit(), kAudioUnitProperty_ParameterList,
                                       kAudioUnitScope_Input, 0, &size, &writable),
              noErr);
    EXPECT_EQ(size, 0u);
}

TEST(Unit, SetParameterNormalisesOrRefuses) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        AudioUnitParameterID id;
        float value;
        float stored; // when exposed and accepted
        OSStatus status;
    } cases[] = {
        {lowCut, 0.5f, 1, noErr},
        {lowCut, 0.49f, 0, noErr},
        {lowCut, 7, 1, noErr},
        {lowCut, -3, 0, noErr},
        {drive, 150, 100, noErr},
        {midFrequency, 100, 200, noErr},
        {output, -30, -18, noErr},
        {tone, 50, 50, noErr},
        {bass, -2, -2, noErr},
        {level, inf, 0, kAudioUnitErr_InvalidParameterValue},
        {output, std::nanf(""), 0, kAudioUnitErr_InvalidParameterValue},
        {9, 1, 0, kAudioUnitErr_InvalidParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "identifier " << c.id << " = " << c.value);
        UnitRig rig;
        const float before = c.id < parameterCount ? rig.get(c.id) : 0;
        if (!isExposed(c.id)) {
            EXPECT_EQ(rig.set(c.id, c.value), kAudioUnitErr_InvalidParameter);
        } else {
            EXPECT_EQ(rig.set(c.id, c.value), c.status);
            EXPECT_EQ(rig.get(c.id), c.status == noErr ? c.stored : before);
        }
    }
    UnitRig rig;
    EXPECT_EQ(AudioUnitSetParameter(rig.unit(), drive, kAudioUnitScope_Input, 0, 10, 0),
              kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(AudioUnitSetParameter(rig.unit(), drive, kAudioUnitScope_Global, 1, 10, 0),
              kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(rig.get(drive), 0);
}

TEST(Unit, StartsOnlyAtSupportedRatesAndLayouts) {
    const struct {
        double rate;
        unsigned in, out;
        OSStatus status;
    } cases[] = {
        {7999, 2, 2, kAudioUnitErr_FormatNotSupported},
        {8000, 2, 2, noErr},
        {384000, 1, 1, noErr},
        {384001, 1, 1, kAudioUnitErr_FormatNotSupported},
        {48000, 2, 1, kAudioUnitErr_FormatNotSupported},
        {48000, 1, 1, noErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.in << " in, " << c.out << " out");
        UnitRig rig(c.out, c.rate, false);
        AudioStreamBasicDescription format{};
        UInt32 size = sizeof format;
        AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0,
                             &format, &size);
        format.mChannelsPerFrame = c.in;
        ASSERT_EQ(AudioUnitSetProperty(rig.unit(), kAudioUnitProperty_StreamFormat,
                                       kAudioUnitScope_Input, 0, &format, sizeof format),
                  noErr);
        EXPECT_EQ(AudioUnitInitialize(rig.unit()), c.status);
    }
}

TEST(Unit, AnswersItsOwnPropertiesAndLeavesTheRestToTheKit) {
    UnitRig rig;
    UInt32 size = 0;
    Boolean writable = true;
    EXPECT_EQ(AudioUnitGetPropertyInfo(rig.unit(), meterProperty, kAudioUnitScope_Global, 0, &size,
                                       &writable),
              noErr);
    EXPECT_EQ(size, 8u);
    EXPECT_FALSE(writable);
    for (auto [scope, element] :
         {std::pair{kAudioUnitScope_Input, 0u}, {kAudioUnitScope_Global, 1u}}) {
        size = 0;
        EXPECT_NE(
            AudioUnitGetPropertyInfo(rig.unit(), meterProperty, scope, element, &size, &writable),
            noErr);
    }

    AUPreset preset{};
    size = sizeof preset;
    ASSERT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_PresentPreset,
                                   kAudioUnitScope_Global, 0, &preset, &size),
              noErr);
    EXPECT_EQ(preset.presetNumber, 0);
    char name[64] = {};
    CFStringGetCString(preset.presetName, name, sizeof name, kCFStringEncodingUTF8);
    EXPECT_STREQ(name, "Clean Console");
    CFRelease(preset.presetName);

    Float64 seconds = -1;
    size = sizeof seconds;
    rig.set(drive, 100);
    EXPECT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_TailTime, kAudioUnitScope_Global,
                                   0, &seconds, &size),
              noErr);
    EXPECT_EQ(seconds, 0.12);
    EXPECT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_Latency, kAudioUnitScope_Global,
                                   0, &seconds, &size),
              noErr);
    EXPECT_EQ(seconds, 0);

    AudioUnitCocoaViewInfo view{};
    size = sizeof view;
    ASSERT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global,
                                   0, &view, &size),
              noErr);
    char text[4096] = {};
    ASSERT_TRUE(CFURLGetFileSystemRepresentation(view.mCocoaAUViewBundleLocation, true,
                                                 reinterpret_cast<UInt8*>(text), sizeof text));
    EXPECT_EQ(std::filesystem::path(text).filename(), std::string(variant.name) + ".component");
    CFStringGetCString(view.mCocoaAUViewClass[0], name, sizeof name, kCFStringEncodingUTF8);
    EXPECT_EQ(std::string(name), "VelmorOrvaneViewFactory" + std::to_string(ORVANE_VARIANT));
    // The editor's finish images travel in the bundle it names.
    CFBundleRef bundle = CFBundleCreate(nullptr, view.mCocoaAUViewBundleLocation);
    ASSERT_NE(bundle, nullptr);
    for (CFStringRef image : {CFSTR("Torvik76-Clean"), CFSTR("Torvik-Blank-Panel")}) {
        CFURLRef found = CFBundleCopyResourceURL(bundle, image, CFSTR("png"), nullptr);
        EXPECT_NE(found, nullptr);
        if (found != nullptr) {
            CFRelease(found);
        }
    }
    CFRelease(bundle);
    CFRelease(view.mCocoaAUViewBundleLocation);
    CFRelease(view.mCocoaAUViewClass[0]);
}

TEST(Unit, MetersFollowTheOutputAndRestAfterReset) {
    UnitRig rig;
    EXPECT_EQ(rig.meters(), (std::array<float, 2>{-100, 0}));
    rig.render(sine(1000, 1.0, 48000));
    EXPECT_NEAR(rig.meters()[0], 10 * std::log10(0.5) + 18, 0.02); // full-scale sine
    EXPECT_EQ(rig.meters()[1], 0);                                 // Level 0: no reduction

    rig.set(level, 100);
    rig.render(sine(1000, 0.5, 48000));
    const auto compressed = rig.meters();
    EXPECT_NEAR(compressed[1], 20, 0.5);

    // Bypassed, the unit does not run: the meters hold.
    const UInt32 on = 1;
    AudioUnitSetProperty(rig.unit(), kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0,
                         &on, sizeof on);
    const Signal input = sine(1000, 0.01, 4800);
    EXPECT_EQ(rig.render(input), input);
    EXPECT_EQ(rig.meters(), compressed);

    AudioUnitReset(rig.unit(), kAudioUnitScope_Global, 0);
    EXPECT_EQ(rig.meters(), (std::array<float, 2>{-100, 0}));
}

// A buffer shorter than the value gets its start; what the unit made for the rest (the view's
// class name, a whole saved state, a parameter's name) must not stay allocated.
TEST(Unit, ShortPropertyReadsLeaveNothingAllocated) {
    UnitRig rig;
    const auto shortReads = [&] {
        for (int k = 0; k < 200; ++k) {
            CFURLRef url = nullptr;
            UInt32 size = sizeof url;
            ASSERT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_CocoaUI,
                                           kAudioUnitScope_Global, 0, &url, &size),
                      noErr);
            CFRelease(url);
            std::uint32_t half = 0;
            size = sizeof half;
            ASSERT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_ClassInfo,
                                           kAudioUnitScope_Global, 0, &half, &size),
                      noErr);
            AudioUnitParameterUnit unitOnly{};
            size = 4;
            ASSERT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_ParameterInfo,
                                           kAudioUnitScope_Global, drive, &unitOnly, &size),
                      noErr);
        }
    };
    shortReads(); // first-use caches
    const std::size_t before = mallinfo2().uordblks;
    shortReads();
    EXPECT_LT(mallinfo2().uordblks, before + 1024);
}

} // namespace
} // namespace orvane::test
