#pragma once

#include "platform/gfx/Color.h"

namespace ui {

// How a view's tool tip looks: a line of the system font in dark ink on pale paper, inside a
// one-pixel border. Sizes in points. A window that draws the tips itself draws them so.
struct ToolTipLook {
    gfx::Color paper, ink, border;
    double fontSize, padding;
};

inline constexpr ToolTipLook toolTipLook{gfx::Color::srgb(1, 1, 0.88),
                                         gfx::Color::srgb(0.1, 0.1, 0.1),
                                         gfx::Color::srgb(0.45, 0.45, 0.4), 11, 4};

} // namespace ui
