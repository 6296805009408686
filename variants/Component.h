#pragma once

#include "variants/Identity.h"
#include "variants/ThisVariant.h"

#include <cstdint>

// The component bundle of the variant this build is for: its codes, and the names its entry
// exports and registers.
namespace orvane {

// This build's subtype, as the unit reads it until it asks subtypeOf its variant as the rest do.
struct Registration {
    std::uint32_t subtype;
};

inline constexpr Registration registration{subtypeOf(variant)};

} // namespace orvane

// Exported and registered names carry the variant's digit.
#define ORVANE_JOIN_(a, b) a##b
#define ORVANE_JOIN(a, b) ORVANE_JOIN_(a, b)
#define ORVANE_TEXT_(a) #a
#define ORVANE_TEXT(a) ORVANE_TEXT_(a)
#define ORVANE_FACTORY ORVANE_JOIN(VelmorOrvaneFactory, ORVANE_VARIANT)
#define ORVANE_VIEW_FACTORY ORVANE_JOIN(VelmorOrvaneViewFactory, ORVANE_VARIANT)
#define ORVANE_PANEL ORVANE_JOIN(VelmorOrvanePanel, ORVANE_VARIANT)
