#pragma once

#include "variants/Codes.h"
#include "variants/Variant.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// How hosts find and tell apart the three deliverables: component codes, bundle identifiers,
// exported names. The Info.plist of each bundle is written from these at build time.
namespace orvane {

struct Registration {
    std::uint32_t subtype;
    std::string_view bundleIdentifier;
};

inline constexpr std::array<Registration, 3> registrations{{
    {fourCharCode("Orv1"), "com.velmor.orvane.one"},
    {fourCharCode("Orv2"), "com.velmor.orvane.two"},
    {fourCharCode("Orv3"), "com.velmor.orvane.three"},
}};
static_assert(registrations.size() == variants.size());

// The variant's digit, 1 to 3, which its exported and registered names carry.
constexpr std::size_t digitOf(const Variant& v) {
    return static_cast<std::size_t>(&v - variants.data()) + 1;
}

constexpr const Registration& registrationOf(const Variant& v) {
    return registrations[digitOf(v) - 1];
}

// The view factory class the variant's bundle registers and its unit names in its Cocoa-UI
// property, e.g. VelmorOrvaneViewFactory3.
inline std::string viewFactoryClass(const Variant& v) {
    return "VelmorOrvaneViewFactory" + std::to_string(digitOf(v));
}

} // namespace orvane
