#pragma once

// The variant a per-variant test or benchmark executable is built for: the build gives each one
// ORVANE_VARIANT.
#include "engine/Engine.h"
#include "variants/Component.h"
#include "variants/Variant.h"

#ifndef ORVANE_VARIANT
#error "ORVANE_VARIANT must be 1, 2 or 3: the build selects the variant"
#endif

namespace orvane {

static_assert(ORVANE_VARIANT >= 1 && ORVANE_VARIANT <= 3, "ORVANE_VARIANT must be 1, 2 or 3");

inline constexpr const Variant& variant = variants[ORVANE_VARIANT - 1];

inline constexpr std::span<const std::uint32_t> knobs = variant.knobs();

constexpr bool isExposed(std::uint32_t id) {
    return variant.exposes(id);
}

// Its signal path.
using EngineUnderTest = Engine<variant.equaliser>;

} // namespace orvane
