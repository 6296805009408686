#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>

namespace ui {

// Modifier bits as the platform numbers them.
inline constexpr std::uint32_t modifierShift = 1u << 17;
inline constexpr std::uint32_t modifierControl = 1u << 18;
inline constexpr std::uint32_t modifierOption = 1u << 19;

// One mouse event. The location is in window coordinates: origin at the bottom-left of the
// window's content, y up.
struct MouseEvent {
    gfx::Point locationInWindow;
    int clickCount = 1; // 2 for the second press of a double-click, and so on
    std::uint32_t modifierFlags = 0;
};

} // namespace ui
