#pragma once

#include "platform/gfx/Geometry.h"

namespace gfx {

// An affine transform, built up step by step; each step applies before those already there.
class Transform {
public:
    void translate(double dx, double dy);
    // In a y-down space a positive angle turns clockwise on screen.
    void rotate(double radians);
    void scale(double sx, double sy);

    Point apply(Point p) const;
    // Prepends this transform to the current context's transform.
    void concat() const;

private:
    // x' = a·x + c·y + tx, y' = b·x + d·y + ty
    double a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
};

} // namespace gfx
