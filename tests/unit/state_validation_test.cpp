#include "core/Parameters.h"
#include "unit/StateValidation.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

namespace velmorstate {
namespace {

constexpr std::uint32_t subtype = 0x4F727633;      // 'Orv3'
constexpr std::uint32_t manufacturer = 0x56656C6D; // 'Velm'

// Owns one reference for the length of a test.
struct Ref {
    CFTypeRef object;
    explicit Ref(CFTypeRef o) : object(o) {}
    ~Ref() {
        if (object != nullptr) {
            CFRelease(object);
        }
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
};

struct Entry {
    std::uint32_t id;
    float value;
};

std::vector<UInt8> blob(std::uint32_t scope, std::uint32_t element, std::uint32_t count,
                        const std::vector<Entry>& entries) {
    std::vector<UInt8> bytes;
    const auto word = [&](std::uint32_t w) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(UInt8(w >> shift));
        }
    };
    word(scope);
    word(element);
    word(count);
    for (const Entry& e : entries) {
        word(e.id);
        word(std::bit_cast<std::uint32_t>(e.value));
    }
    return bytes;
}

std::vector<Entry> saved() {
    std::vector<Entry> entries;
    for (std::uint32_t id = 0; id < 9; ++id) {
        entries.push_back({id, orvane::definitions[id].defaultValue});
    }
    return entries;
}

// Sets d[key] and gives up the caller's reference to value.
void set(CFMutableDictionaryRef d, const char* key, CFTypeRef value) {
    Ref name(CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8));
    CFDictionarySetValue(d, name.object, value);
    CFRelease(value);
}

CFTypeRef integerNumber(std::int64_t v) {
    return CFNumberCreate(nullptr, kCFNumberSInt64Type, &v);
}

CFTypeRef number(double v) {
    return CFNumberCreate(nullptr, kCFNumberDoubleType, &v);
}

CFTypeRef data(const std::vector<UInt8>& bytes) {
    return CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size()));
}

CFTypeRef string(std::size_t length) {
    return CFStringCreateWithCString(nullptr, std::string(length, 'x').c_str(),
                                     kCFStringEncodingUTF8);
}

CFTypeRef dictionary(const std::vector<std::pair<std::string, CFTypeRef>>& entries) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    for (const auto& [key, value] : entries) {
        set(d, key.c_str(), value);
    }
    return d;
}

// A state as the kit saves it for OrvaneThree, changed by `edit` before it is checked.
bool check(const std::function<void(CFMutableDictionaryRef)>& edit) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                         &kCFTypeDictionaryValueCallBacks);
    Ref owner(d);
    set(d, "version", integerNumber(0));
    set(d, "type", integerNumber(0x61756678));
    set(d, "subtype", integerNumber(subtype));
    set(d, "manufacturer", integerNumber(manufacturer));
    set(d, "data", data(blob(0, 0, 9, saved())));
    set(d, "name", string(13));
    edit(d);
    return validate(d, orvane::definitions, subtype, manufacturer);
}

std::vector<Entry> with(std::vector<Entry> entries, std::uint32_t id, float value) {
    entries[id].value = value;
    return entries;
}

TEST(StateValidation, AcceptsWhatTheKitSavesAndRefusesTheRest) {
    using Edit = std::function<void(CFMutableDictionaryRef)>;
    const auto dataOf = [](std::vector<UInt8> bytes) {
        return [bytes](CFMutableDictionaryRef d) {
            set(d, "data", data(bytes));
        };
    };
    const std::vector<Entry> all = saved();
    const std::vector<Entry> eight(all.begin(), all.begin() + 8);
    struct Case {
        const char* what;
        Edit edit;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"as saved", [](auto) {}, true},
        {"without type", [](auto d) { CFDictionaryRemoveValue(d, CFSTR("type")); }, true},
        {"another type", [](auto d) { set(d, "type", number(0x61756D66)); }, false},
        {"another deliverable", [](auto d) { set(d, "subtype", number(0x4F727632)); }, false},
        {"no manufacturer", [](auto d) { CFDictionaryRemoveValue(d, CFSTR("manufacturer")); },
         false},
        {"version 1", [](auto d) { set(d, "version", number(1)); }, false},
        {"version as text", [](auto d) { set(d, "version", string(1)); }, false},
        {"fractional subtype", [](auto d) { set(d, "subtype", number(subtype + 0.5)); }, false},
        {"a part", [](auto d) { set(d, "part", number(0)); }, false},
        {"no data", [](auto d) { CFDictionaryRemoveValue(d, CFSTR("data")); }, false},
        {"data as a number", [](auto d) { set(d, "data", number(0)); }, false},
        {"eight entries", dataOf(blob(0, 0, 8, eight)), true},
        {"count 9 in 76 bytes", dataOf(blob(0, 0, 9, eight)), false},
        {"count 0", dataOf(blob(0, 0, 0, {})), false},
        {"scope 1", dataOf(blob(1, 0, 9, saved())), false},
        {"element 1", dataOf(blob(0, 1, 9, saved())), false},
        {"the same identifier twice", dataOf(blob(0, 0, 2, {{6, 10}, {6, 20}})), false},
        {"identifier 9", dataOf(blob(0, 0, 1, {{9, 0}})), false},
        {"Low Cut 0.5", dataOf(blob(0, 0, 9, with(saved(), 8, 0.5f))), false},
        {"Low Cut 1", dataOf(blob(0, 0, 9, with(saved(), 8, 1))), true},
        {"Drive above 100", dataOf(blob(0, 0, 9, with(saved(), 0, 100.00001f))), false},
        {"Mid Frequency 150", dataOf(blob(0, 0, 9, with(saved(), 4, 150))), false},
        {"Tone 30, not exposed", dataOf(blob(0, 0, 9, with(saved(), 1, 30))), true},
        {"a NaN", dataOf(blob(0, 0, 9, with(saved(), 7, std::nanf("")))), false},
        {"render quality 64", [](auto d) { set(d, "render-quality", number(64)); }, true},
        {"render quality 64.5", [](auto d) { set(d, "render-quality", number(64.5)); }, false},
        {"render quality -1", [](auto d) { set(d, "render-quality", number(-1)); }, false},
        {"render quality 128", [](auto d) { set(d, "render-quality", number(128)); }, false},
        {"name of 4096", [](auto d) { set(d, "name", string(4096)); }, true},
        {"name of 4097", [](auto d) { set(d, "name", string(4097)); }, false},
        {"name as a number", [](auto d) { set(d, "name", number(1)); }, false},
        {"element names",
         [](auto d) {
             set(d, "element-name", dictionary({{"1", dictionary({{"0", string(10)}})}}));
         },
         true},
        {"element names of six scopes",
         [](auto d) {
             set(d, "element-name",
                 dictionary({{"0", dictionary({})},
                             {"1", dictionary({})},
                             {"2", dictionary({})},
                             {"3", dictionary({})},
                             {"4", dictionary({})},
                             {"5", dictionary({})}}));
         },
         false},
        {"element name keyed by 17 units",
         [](auto d) {
             set(d, "element-name",
                 dictionary({{"1", dictionary({{std::string(17, '7'), string(1)}})}}));
         },
         false},
        {"element name not a string",
         [](auto d) {
             set(d, "element-name", dictionary({{"1", dictionary({{"0", number(1)}})}}));
         },
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.edit), c.accepted) << c.what;
    }
}

TEST(StateValidation, RefusesWhatIsNotADictionary) {
    EXPECT_FALSE(validate(nullptr, orvane::definitions, subtype, manufacturer));
    Ref n(number(0));
    EXPECT_FALSE(validate(n.object, orvane::definitions, subtype, manufacturer));
}

} // namespace
} // namespace velmorstate
