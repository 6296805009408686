// Saved state and presets of a real bundle: the class-info dictionary, an .aupreset file written
// and read back, and the present preset.

#include "Host.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platformtest;

namespace {

// Reads the ClassInfo property list. If the get fails, a non-fatal failure is recorded and nullptr
// is returned.
CFPropertyListRef save(AudioUnit unit) {
    CFPropertyListRef state = nullptr;
    UInt32 size = sizeof state;
    EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                   &state, &size),
              noErr);
    return state;
}

// Passes the address of the reference with a pointer's size, the same shape in which save() reads
// it.
OSStatus restore(AudioUnit unit, CFPropertyListRef state) {
    return AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0,
                                &state, sizeof state);
}

// Reads an integer entry as SInt64. A missing key or an unconvertible value records a failure that
// names the key, and the result then stays -1.
SInt64 number(CFDictionaryRef dict, const char* key) {
    Ref<CFStringRef> k(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
    auto n = static_cast<CFNumberRef>(CFDictionaryGetValue(dict, k.get()));
    SInt64 value = -1;
    EXPECT_TRUE(n != nullptr && CFNumberGetValue(n, kCFNumberSInt64Type, &value)) << key;
    return value;
}

// Reads the present preset. Every caller here releases presetName afterwards.
AUPreset presentPreset(AudioUnit unit) {
    AUPreset preset{};
    EXPECT_EQ(
        getProperty(unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, preset),
        noErr);
    return preset;
}

// Makes a shallow mutable copy. The CFType callbacks retain each key and value copied in, so tests
// can edit one key without touching the saved state. The non-capturing lambda converts to the
// plain function pointer the API needs.
CFMutableDictionaryRef mutableCopy(CFDictionaryRef dict) {
    CFMutableDictionaryRef copy = CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionaryApplyFunction(
        dict,
        [](const void* key, const void* value, void* context) {
            CFDictionarySetValue(static_cast<CFMutableDictionaryRef>(context), key, value);
        },
        copy);
    return copy;
}

} // namespace

// After gain is set to 1.5, the saved dictionary must hold version 0, the unit's identity and
// name, and a render-quality entry. It must hold no element-name, since none was set.
TEST(State, ClassInfoHoldsTheIdentityAndABigEndianParameterBlob) {
    Instance gain(gainSubtype);
    ASSERT_EQ(gain.status, noErr);
    ASSERT_EQ(AudioUnitSetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, 1.5f, 0), noErr);
    Ref state(save(gain.unit));
    ASSERT_EQ(CFGetTypeID(state.get()), CFDictionaryGetTypeID());
    auto dict = static_cast<CFDictionaryRef>(state.get());
    EXPECT_EQ(number(dict, "version"), 0);
    EXPECT_EQ(number(dict, "type"), 1635083896); // 'aufx'
    EXPECT_EQ(number(dict, "subtype"), gainSubtype);
    EXPECT_EQ(number(dict, "manufacturer"), testManufacturer);
    EXPECT_EQ(text(static_cast<CFStringRef>(CFDictionaryGetValue(dict, CFSTR("name")))), "Unity");
    EXPECT_TRUE(CFDictionaryContainsKey(dict, CFSTR("render-quality")));
    EXPECT_FALSE(CFDictionaryContainsKey(dict, CFSTR("element-name")));

    // Global element 0: Gain 1.5 and the undescribed parameter 2 at 0.5; the meter is left out.
    auto data = static_cast<CFDataRef>(CFDictionaryGetValue(dict, CFSTR("data")));
    const UInt8 expected[] = {0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0,    2,    0, 0,
                              0, 0, 0x3F, 0xC0, 0, 0, 0, 0, 0, 2, 0x3F, 0x00, 0, 0};
    // The length is compared first, so memcmp never reads past the end of the data.
    ASSERT_EQ(CFDataGetLength(data), static_cast<CFIndex>(sizeof expected));
    EXPECT_EQ(std::memcmp(CFDataGetBytePtr(data), expected, sizeof expected), 0);
}

// Round trip: the unit's state (a parameter, a custom preset and an input element name) is saved
// and written to an XML file. A fresh instance then restores it from the file.
TEST(State, SavedToAnXmlFileReadBackAndRestored) {
    Scratch scratch;
    Instance gain(gainSubtype);
    ASSERT_EQ(gain.status, noErr);
    ASSERT_EQ(AudioUnitSetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, 2.25f, 0), noErr);
    Ref<CFStringRef> name(CFStringCreateWithCString(nullptr, "Warm", kCFStringEncodingUTF8));
    // Preset number -1 with a name marks a user preset rather than a factory one.
    const AUPreset custom{-1, name.get()};
    ASSERT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, custom),
        noErr);
    ASSERT_EQ(setProperty(gain.unit, kAudioUnitProperty_ElementName, kAudioUnitScope_Input, 0,
                          CFSTR("Main in")),
              noErr);

    Ref state(save(gain.unit));
    Ref<CFDataRef> xml(
        CFPropertyListCreateData(nullptr, state.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    ASSERT_TRUE(xml);
    Ref file(fileURL(scratch.path("Tstm/TestGain/Warm.aupreset")));
    // The parent directories are created before the write.
    std::filesystem::create_directories(scratch.path("Tstm/TestGain"));
    SInt32 code = 0;
    ASSERT_TRUE(CFURLWriteDataAndPropertiesToResource(file.get(), xml.get(), nullptr, &code));

    // A fresh instance at its defaults takes the file's state.
    Instance other(gainSubtype);
    ASSERT_EQ(other.status, noErr);
    // Counts present-preset notifications on the fresh instance. Restoring must fire exactly one.
    int presetChanges = 0;
    ASSERT_EQ(AudioUnitAddPropertyListener(
                  other.unit, kAudioUnitProperty_PresentPreset,
                  [](void* refCon, AudioUnit, AudioUnitPropertyID, AudioUnitScope,
                     AudioUnitElement) { ++*static_cast<int*>(refCon); },
                  &presetChanges),
              noErr);
    Ref<CFDataRef> read;
    ASSERT_TRUE(CFURLCreateDataAndPropertiesFromResource(nullptr, file.get(), read.out(), nullptr,
                                                         nullptr, &code));
    CFPropertyListFormat format = 0;
    Ref loaded(CFPropertyListCreateWithData(nullptr, read.get(), 0, &format, nullptr));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0);
    // The XML round trip must reproduce the saved dictionary exactly before it is restored.
    EXPECT_TRUE(CFEqual(loaded.get(), state.get()));
    ASSERT_EQ(restore(other.unit, loaded.get()), noErr);

    Float32 value = 0;
    EXPECT_EQ(AudioUnitGetParameter(other.unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 2.25f);
    const AUPreset preset = presentPreset(other.unit);
    EXPECT_EQ(preset.presetNumber, -1);
    EXPECT_EQ(text(preset.presetName), "Warm");
    // The preset name and the element name read back are both released by the test.
    CFRelease(preset.presetName);
    EXPECT_EQ(presetChanges, 1);
    CFStringRef elementName = nullptr;
    ASSERT_EQ(getProperty(other.unit, kAudioUnitProperty_ElementName, kAudioUnitScope_Input, 0,
                          elementName),
              noErr);
    EXPECT_EQ(text(elementName), "Main in");
    CFRelease(elementName);
}

// The following are each refused and leave an invalid-value error: another subtype's state, a
// value that is not a dictionary, an added "part" key, version 1, and a missing manufacturer.
TEST(State, ForeignOrMalformedStatesAreRefused) {
    Instance gain(gainSubtype);
    Instance invert(invertSubtype);
    ASSERT_EQ(gain.status, noErr);
    ASSERT_EQ(invert.status, noErr);
    Ref theirs(save(invert.unit));
    EXPECT_EQ(restore(gain.unit, theirs.get()), kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(restore(gain.unit, CFSTR("not a dictionary")), kAudioUnitErr_InvalidPropertyValue);

    Ref ours(save(gain.unit));
    const SInt32 one = 1;
    Ref<CFNumberRef> oneNumber(CFNumberCreate(nullptr, kCFNumberSInt32Type, &one));

    Ref withPart(mutableCopy(static_cast<CFDictionaryRef>(ours.get())));
    CFDictionarySetValue(withPart.get(), CFSTR("part"), oneNumber.get());
    EXPECT_EQ(restore(gain.unit, withPart.get()), kAudioUnitErr_InvalidPropertyValue);

    Ref newer(mutableCopy(static_cast<CFDictionaryRef>(ours.get())));
    CFDictionarySetValue(newer.get(), CFSTR("version"), oneNumber.get());
    EXPECT_EQ(restore(gain.unit, newer.get()), kAudioUnitErr_InvalidPropertyValue);

    Ref noMaker(mutableCopy(static_cast<CFDictionaryRef>(ours.get())));
    CFDictionaryRemoveValue(noMaker.get(), CFSTR("manufacturer"));
    EXPECT_EQ(restore(gain.unit, noMaker.get()), kAudioUnitErr_InvalidPropertyValue);

    // The type is not compared.
    Ref otherType(mutableCopy(static_cast<CFDictionaryRef>(ours.get())));
    // Changing only "type" still restores without error.
    CFDictionarySetValue(otherType.get(), CFSTR("type"), oneNumber.get());
    EXPECT_EQ(restore(gain.unit, otherType.get()), noErr);

    // A truncated blob applies what is whole and stops.
    Ref truncated(mutableCopy(static_cast<CFDictionaryRef>(ours.get())));
    // This blob is shorter than the count inside it calls for. Restore still succeeds, and
    // parameter 0 reads back afterwards as 1.
    const UInt8 blob[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0};
    Ref<CFDataRef> data(CFDataCreate(nullptr, blob, sizeof blob));
    CFDictionarySetValue(truncated.get(), CFSTR("data"), data.get());
    EXPECT_EQ(restore(gain.unit, truncated.get()), noErr);
    Float32 value = 0;
    EXPECT_EQ(AudioUnitGetParameter(gain.unit, 0, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 1); // the count promised two entries that are not all there
}

// The gain's present preset is number 0, named "Unity". Every refused set below must leave it
// unchanged.
TEST(Presets, PresentPresetOfTheGain) {
    Instance gain(gainSubtype);
    ASSERT_EQ(gain.status, noErr);
    AUPreset preset = presentPreset(gain.unit);
    EXPECT_EQ(preset.presetNumber, 0);
    EXPECT_EQ(text(preset.presetName), "Unity");
    CFRelease(preset.presetName);

    // No factory-preset list: choosing a factory preset is the unit's, and the gain has none.
    CFArrayRef list = nullptr;
    EXPECT_EQ(
        getProperty(gain.unit, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, list),
        kAudioUnitErr_InvalidProperty);
    // A factory preset number is refused as an invalid property because the gain has no factory
    // list.
    const AUPreset factory{1, CFSTR("Loud")};
    EXPECT_EQ(setProperty(gain.unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0,
                          factory),
              kAudioUnitErr_InvalidProperty);
    // A user preset needs a name, so a null name is an invalid value.
    const AUPreset nameless{-1, nullptr};
    EXPECT_EQ(setProperty(gain.unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0,
                          nameless),
              kAudioUnitErr_InvalidPropertyValue);
    // This uses the same factory preset that gives InvalidProperty in global scope, yet it reports
    // InvalidScope. The scope is therefore checked before the preset number.
    EXPECT_EQ(
        setProperty(gain.unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Input, 0, factory),
        kAudioUnitErr_InvalidScope);
    // A 4-byte value does not match the AUPreset size and is refused as an invalid value.
    const UInt32 wrongSize = 0;
    EXPECT_EQ(setProperty(gain.unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0,
                          wrongSize),
              kAudioUnitErr_InvalidPropertyValue);
    preset = presentPreset(gain.unit);
    EXPECT_EQ(text(preset.presetName), "Unity"); // unchanged by the refusals
    CFRelease(preset.presetName);
}

// The inverter lists two factory presets. Choosing the second one, "Straight", sets parameter 0 to
// 0 and makes the present preset number 1.
TEST(Presets, FactoryPresetsOfTheInverter) {
    Instance invert(invertSubtype);
    ASSERT_EQ(invert.status, noErr);
    CFArrayRef list = nullptr;
    ASSERT_EQ(getProperty(invert.unit, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0,
                          list),
              noErr);
    ASSERT_EQ(CFArrayGetCount(list), 2);
    const auto* second = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(list, 1));
    EXPECT_EQ(text(second->presetName), "Straight");
    // The preset is applied before the list is released, because `second` points into the array's
    // storage.
    ASSERT_EQ(setProperty(invert.unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0,
                          *second),
              noErr);
    CFRelease(list);
    Float32 mix = 1;
    EXPECT_EQ(AudioUnitGetParameter(invert.unit, 0, kAudioUnitScope_Global, 0, &mix), noErr);
    EXPECT_EQ(mix, 0);
    const AUPreset preset = presentPreset(invert.unit);
    EXPECT_EQ(preset.presetNumber, 1);
    CFRelease(preset.presetName);
}
