#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace gfx {

// A soft drop shadow cast by fills and strokes while it is set. The offset and the blur radius are
// in points on screen, whatever the current transform: width to the right, height upward.
struct Shadow {
    Color color{0, 0, 0, 1.0 / 3};
    double blurRadius = 0;
    Size offset{};

    // Makes this the shadow of the current graphics state, until it is restored.
    void set() const;
};

} // namespace gfx
