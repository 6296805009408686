#pragma once

#include "core/StateValue.h"
#include "variants/Codes.h"

#include <CoreFoundation/CoreFoundation.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>

// Checks a saved state dictionary before the kit's restore may write anything from it. The
// kit writes every value in the "data" blob into the parameter store as it stands, so this
// is what keeps the store within the definitions' ranges through a restore: anything that
// does not look exactly like what the kit saves for this unit is refused whole.
namespace velmorstate {

namespace detail {

// A number that reads as a double without loss.
inline std::optional<double> number(CFTypeRef value) {
    if (value == nullptr || CFGetTypeID(value) != CFNumberGetTypeID()) {
        return std::nullopt;
    }
    double d = 0;
    if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &d)) {
        return std::nullopt;
    }
    return d;
}

inline bool isString(CFTypeRef value, CFIndex maximumLength) {
    return value != nullptr && CFGetTypeID(value) == CFStringGetTypeID() &&
           CFStringGetLength(static_cast<CFStringRef>(value)) <= maximumLength;
}

inline bool isDictionary(CFTypeRef value, CFIndex maximumCount) {
    return value != nullptr && CFGetTypeID(value) == CFDictionaryGetTypeID() &&
           CFDictionaryGetCount(static_cast<CFDictionaryRef>(value)) <= maximumCount;
}

// Whether every key of d is a string and every value passes check.
template <class Check>
bool everyEntry(CFDictionaryRef d, CFIndex maximumKeyLength, Check&& check) {
    std::array<const void*, 8> keys{};
    std::array<const void*, 8> values{};
    if (CFDictionaryGetCount(d) > CFIndex(keys.size())) {
        return false;
    }
    CFDictionaryGetKeysAndValues(d, keys.data(), values.data());
    for (CFIndex i = 0; i < CFDictionaryGetCount(d); ++i) {
        if (!isString(keys[std::size_t(i)], maximumKeyLength) || !check(values[std::size_t(i)])) {
            return false;
        }
    }
    return true;
}

inline std::uint32_t bigEndian(const UInt8* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

inline bool elementNamesAreValid(CFTypeRef value) {
    constexpr CFIndex anyLength = 4096;
    if (!isDictionary(value, 5)) {
        return false;
    }
    return everyEntry(static_cast<CFDictionaryRef>(value), anyLength, [](CFTypeRef scope) {
        return isDictionary(scope, 8) &&
               everyEntry(static_cast<CFDictionaryRef>(scope), 16,
                          [](CFTypeRef name) { return isString(name, 4096); });
    });
}

template <class Definitions>
bool blobIsValid(CFTypeRef value, const Definitions& definitions) {
    if (value == nullptr || CFGetTypeID(value) != CFDataGetTypeID()) {
        return false;
    }
    const auto data = static_cast<CFDataRef>(value);
    // A header of three words, then an identifier and a value for each parameter saved.
    constexpr CFIndex longest = 12 + 8 * CFIndex(std::tuple_size_v<Definitions>);
    const CFIndex length = CFDataGetLength(data);
    if (length < 20 || length > longest || length % 8 != 4) {
        return false;
    }
    const UInt8* bytes = CFDataGetBytePtr(data);
    const std::uint32_t count = bigEndian(bytes + 8);
    if (bigEndian(bytes) != 0 || bigEndian(bytes + 4) != 0 || count < 1 ||
        count > definitions.size() || length != CFIndex(12 + 8 * count)) {
        return false;
    }
    std::array<bool, 32> seen{};
    static_assert(std::tuple_size_v<Definitions> <= seen.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t id = bigEndian(bytes + 12 + 8 * k);
        if (id >= definitions.size() || seen[id]) {
            return false;
        }
        seen[id] = true;
        const auto v = std::bit_cast<float>(bigEndian(bytes + 16 + 8 * k));
        if (!admits(definitions[id], v)) {
            return false;
        }
    }
    return true;
}

} // namespace detail

// Whether dictionary[key] is a number that reads as a finite double equal to expected.
inline bool integer(CFDictionaryRef dictionary, CFStringRef key, std::int64_t expected) {
    const auto v = detail::number(CFDictionaryGetValue(dictionary, key));
    return v && std::isfinite(*v) && *v == double(expected);
}

// Any host thread. state may be any property list, or null.
template <class Definitions>
bool validate(CFPropertyListRef state, const Definitions& definitions, std::uint32_t subtype,
              std::uint32_t manufacturer) {
    using namespace detail;
    if (state == nullptr || CFGetTypeID(state) != CFDictionaryGetTypeID()) {
        return false;
    }
    const auto dict = static_cast<CFDictionaryRef>(state);
    const auto has = [&](CFStringRef key) {
        return CFDictionaryContainsKey(dict, key);
    };
    const auto value = [&](CFStringRef key) {
        return CFDictionaryGetValue(dict, key);
    };
    if (has(CFSTR("part"))) {
        return false;
    }
    if (!integer(dict, CFSTR("version"), 0) || !integer(dict, CFSTR("subtype"), subtype) ||
        !integer(dict, CFSTR("manufacturer"), manufacturer)) {
        return false;
    }
    if (has(CFSTR("type")) && !integer(dict, CFSTR("type"), orvane::componentType)) {
        return false;
    }
    if (has(CFSTR("name")) && !isString(value(CFSTR("name")), 4096)) {
        return false;
    }
    if (has(CFSTR("render-quality"))) {
        const auto q = number(value(CFSTR("render-quality")));
        if (!q || !std::isfinite(*q) || *q > 127 || *q < 0 || !isWhole(*q)) {
            return false;
        }
    }
    if (has(CFSTR("element-name")) && !elementNamesAreValid(value(CFSTR("element-name")))) {
        return false;
    }
    return blobIsValid(value(CFSTR("data")), definitions);
}

} // namespace velmorstate
