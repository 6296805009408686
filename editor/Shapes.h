#pragma once

#include "editor/Primitives.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <cmath>

namespace orvane::editor {

// The point at `radius` from (cx, cy) in the direction `angle` radians clockwise from straight up.
inline gfx::Point onCircle(double cx, double cy, double angle, double radius) {
    return {cx + radius * std::sin(angle), cy - radius * std::cos(angle)};
}

// A straight line with round caps, as ticks, dividers and pointers are drawn.
inline gfx::Path roundLine(gfx::Point from, gfx::Point to) {
    gfx::Path p;
    p.moveTo(from);
    p.lineTo(to);
    p.setLineCapStyle(gfx::LineCap::round);
    return p;
}

// `border` of a round-capped line.
inline void strokeLine(gfx::Point from, gfx::Point to, unsigned colour, double width,
                       double alpha) {
    gfx::Path p = roundLine(from, to);
    border(p, colour, width, alpha);
}

} // namespace orvane::editor
