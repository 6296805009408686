#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>

namespace gfx {

inline std::ostream& operator<<(std::ostream& out, const Bitmap::Rgba& p) {
    return out << "rgba(" << int(p.red) << ", " << int(p.green) << ", " << int(p.blue) << ", "
               << int(p.alpha) << ")";
}

// Whether two pixels agree to within `tolerance` in every component.
inline bool near(const Bitmap::Rgba& a, const Bitmap::Rgba& b, int tolerance = 2) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}

inline double luma(const Bitmap::Rgba& p) {
    return (0.2126 * p.red + 0.7152 * p.green + 0.0722 * p.blue) / 255;
}

// WCAG 2's relative luminance of a pixel's colour, and the contrast ratio of two, 1 to 21.
inline double relativeLuminance(const Bitmap::Rgba& p) {
    const auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.red) + 0.7152 * linear(p.green) + 0.0722 * linear(p.blue);
}
inline double contrastRatio(const Bitmap::Rgba& a, const Bitmap::Rgba& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An opaque colour as 8-bit components.
inline Bitmap::Rgba rgba(const Color& c) {
    const auto eight = [](double v) {
        return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return {eight(c.red), eight(c.green), eight(c.blue), 255};
}

// The device-pixel box, edges included, of the pixels that pass a test, or an empty box (right <
// left).
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

inline InkBox boxOf(const Bitmap& b, const std::function<bool(const Bitmap::Rgba&)>& inked) {
    InkBox box;
    for (int y = 0; y < b.pixelHeight(); ++y) {
        for (int x = 0; x < b.pixelWidth(); ++x) {
            if (inked(b.pixel(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

} // namespace gfx
