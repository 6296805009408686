#pragma once

#include "variants/Codes.h"
#include "variants/Variant.h"

#include <array>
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

constexpr const Registration& registrationOf(const Variant& v) {
    return registrations[std::size_t(&v - variants.data())];
}

// The class a component bundle's editor registers its view factory under, and names in the
// unit's Cocoa-UI property: no two bundles share one.
inline std::string viewFactoryClassName(const Variant& v) {
    return "VelmorOrvaneViewFactory" + std::to_string(&v - variants.data() + 1);
}

} // namespace orvane

#ifdef ORVANE_VARIANT
#include "variants/ThisVariant.h"

namespace orvane {
inline constexpr const Registration& registration = registrationOf(variant);
} // namespace orvane

// Exported and registered names carry the variant's digit.
#define ORVANE_JOIN_(a, b) a##b
#define ORVANE_JOIN(a, b) ORVANE_JOIN_(a, b)
#define ORVANE_TEXT_(a) #a
#define ORVANE_TEXT(a) ORVANE_TEXT_(a)
#define ORVANE_VIEW_FACTORY ORVANE_JOIN(VelmorOrvaneViewFactory, ORVANE_VARIANT)
#define ORVANE_PANEL ORVANE_JOIN(VelmorOrvanePanel, ORVANE_VARIANT)
#endif
