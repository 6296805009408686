#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <vector>

namespace gfx {

// Colours blended across a line or out from a centre; it paints the current clip.
class Gradient {
public:
    struct Stop {
        Color color;
        double location; // 0 … 1 along the gradient
    };
    enum Options : unsigned { drawsBeforeStart = 1, drawsAfterEnd = 2 };

    Gradient(Color start, Color end);
    explicit Gradient(std::vector<Stop> stops);

    // Linear from start to end; beyond either end it paints the end colour only when asked.
    void drawFromTo(Point start, Point end, unsigned options) const;
    // Linear across the rectangle, clipped to it, in the direction (cos angle, sin angle) of
    // the current space, the angle in degrees; the end colours touch the farthest corners.
    void drawInRect(Rect r, double angleDegrees) const;
    // Radial, clipped to the rectangle: from the point at relativeCentre (−1 … 1 of the half
    // size, from the rectangle's centre) out to the ellipse inscribed in the rectangle.
    void drawInRect(Rect r, Point relativeCentre) const;

private:
    std::vector<Stop> stops_;
};

} // namespace gfx
