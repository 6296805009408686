#pragma once

namespace gfx {

// An sRGB colour with straight (not premultiplied) alpha, each component in 0 … 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color srgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }

    // Makes this the fill or the stroke colour of the current graphics state.
    void setFill() const;
    void setStroke() const;
};

} // namespace gfx
