// Saved state: the class-info dictionary written to an XML property-list file and read back,
// restored through the unit's own validation.
#include "UnitRig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace orvane::test {
namespace {

using namespace parameter;

// Through a file, as a host keeps a preset.
CFPropertyListRef throughFile(CFPropertyListRef state) {
    const std::string path = testing::TempDir() + "/state.aupreset";
    CFDataRef xml =
        CFPropertyListCreateData(nullptr, state, kCFPropertyListXMLFormat_v1_0, 0, nullptr);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(CFDataGetBytePtr(xml)), CFDataGetLength(xml));
    CFRelease(xml);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::remove(path.c_str());
    CFDataRef data =
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
    CFPropertyListRef read = CFPropertyListCreateWithData(nullptr, data, 0, nullptr, nullptr);
    CFRelease(data);
    return read;
}

CFMutableDictionaryRef copyOf(CFPropertyListRef state) {
    const auto d = static_cast<CFDictionaryRef>(state);
    CFMutableDictionaryRef copy = CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    std::vector<const void*> keys(std::size_t(CFDictionaryGetCount(d)));
    std::vector<const void*> values(keys.size());
    CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        CFDictionarySetValue(copy, keys[i], values[i]);
    }
    return copy;
}

void put(CFMutableDictionaryRef d, const char* key, CFTypeRef value) {
    CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
    CFDictionarySetValue(d, k, value);
    CFRelease(k);
    CFRelease(value);
}

void drop(CFMutableDictionaryRef d, const char* key) {
    CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
    CFDictionaryRemoveValue(d, k);
    CFRelease(k);
}

CFTypeRef number(double v) {
    return CFNumberCreate(nullptr, kCFNumberDoubleType, &v);
}

// The saved blob with one value replaced, or cut to `entries` entries with its count kept.
CFTypeRef blob(CFPropertyListRef state, AudioUnitParameterID id, float value,
               std::size_t entries = 9) {
    const auto data = static_cast<CFDataRef>(
        CFDictionaryGetValue(static_cast<CFDictionaryRef>(state), CFSTR("data")));
    std::vector<UInt8> bytes(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + 12 + 8 * entries);
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t k = 0; k < entries; ++k) {
        if (bytes[12 + 8 * k + 3] == id) {
            for (int i = 0; i < 4; ++i) {
                bytes[16 + 8 * k + std::size_t(i)] = UInt8(bits >> (24 - 8 * i));
            }
        }
    }
    return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
}

TEST(UnitState, RestoresWhatItSavedWithoutAGlide) {
    UnitRig source;
    source.set(drive, 35);
    source.set(output, -18);
    source.set(lowCut, 1);
    CFPropertyListRef saved = source.save();
    CFPropertyListRef read = throughFile(saved);
    ASSERT_NE(read, nullptr);

    UnitRig target;
    const Signal input(256, 0.25f);
    target.render(input); // running, at the defaults
    ASSERT_EQ(target.restore(read), noErr);
    for (AudioUnitParameterID id : variant.exposed) {
        EXPECT_EQ(target.get(id), source.get(id)) << definitions[id].name;
    }
    // The engine starts at the restored Output rather than gliding there. Drive 35 % changes
    // a 0.25 signal by well under 0.1 dB, so the first sample shows the trim alone.
    EXPECT_NEAR(target.render(input)[0] / (0.25 * std::pow(10.0, -18.0 / 20)), 1, 0.02);
    CFRelease(saved);
    CFRelease(read);
}

TEST(UnitState, ARestoreDropsAutomationQueuedBeforeIt) {
    UnitRig source;
    source.set(drive, 20);
    CFPropertyListRef saved = source.save();
    UnitRig target;
    const Signal input(64, 0.25f);
    target.render(input);
    ASSERT_EQ(target.set(drive, 80, 10), noErr); // due in the next render call
    ASSERT_EQ(target.restore(saved), noErr);
    target.render(input);
    EXPECT_EQ(target.get(drive), 20);
    CFRelease(saved);
}

TEST(UnitState, RefusesForeignOrMalformedStatesAndChangesNothing) {
    UnitRig source;
    CFPropertyListRef saved = source.save();
    using Edit = std::function<void(CFMutableDictionaryRef)>;
    const struct {
        const char* what;
        Edit edit;
        OSStatus status;
    } cases[] = {
        {"as saved", [](auto) {}, noErr},
        {"no type", [](auto d) { drop(d, "type"); }, noErr},
        {"another deliverable's subtype",
         [](auto d) { put(d, "subtype", number(subtypeOf(variant) ^ 0x3)); },
         kAudioUnitErr_InvalidPropertyValue},
        {"no manufacturer", [](auto d) { drop(d, "manufacturer"); },
         kAudioUnitErr_InvalidPropertyValue},
        {"another type", [](auto d) { put(d, "type", number(fourCharCode("aumf"))); },
         kAudioUnitErr_InvalidPropertyValue},
        {"version 1", [](auto d) { put(d, "version", number(1)); },
         kAudioUnitErr_InvalidPropertyValue},
        {"count 9 in 76 bytes", [&](auto d) { put(d, "data", blob(saved, 0, 0, 8)); },
         kAudioUnitErr_InvalidPropertyValue},
        {"Low Cut 0.5", [&](auto d) { put(d, "data", blob(saved, lowCut, 0.5f)); },
         kAudioUnitErr_InvalidPropertyValue},
        {"Drive above 100", [&](auto d) { put(d, "data", blob(saved, drive, 100.001f)); },
         kAudioUnitErr_InvalidPropertyValue},
        {"render quality 128", [](auto d) { put(d, "render-quality", number(128)); },
         kAudioUnitErr_InvalidPropertyValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRig target;
        target.set(drive, 10);
        CFMutableDictionaryRef state = copyOf(saved);
        c.edit(state);
        EXPECT_EQ(target.restore(state), c.status);
        EXPECT_EQ(target.get(drive), c.status == noErr ? 0 : 10);
        CFRelease(state);
    }
    CFRelease(saved);
}

} // namespace
} // namespace orvane::test
