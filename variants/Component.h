#pragma once

#include "variants/Identity.h"
#include "variants/Variant.h"

#include <string>

// The names a component bundle registers, beside the codes and identifiers of the identity table.
namespace orvane {

// The variant's digit, 1 to 3, which its exported and registered names carry.
constexpr std::size_t digitOf(const Variant& v) {
    return indexOf(v) + 1;
}

// The view factory class the variant's bundle registers and its unit names in its Cocoa-UI
// property, e.g. VelmorOrvaneViewFactory3.
inline std::string viewFactoryClass(const Variant& v) {
    return "VelmorOrvaneViewFactory" + std::to_string(digitOf(v));
}

} // namespace orvane
