#pragma once

#include "platform/gfx/Bitmap.h"

#include <algorithm>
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

// The device-pixel box of the pixels that pass a test, or an empty box (right < left).
struct PixelBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

inline PixelBox boxOf(const Bitmap& b, const std::function<bool(const Bitmap::Rgba&)>& inked) {
    PixelBox box;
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
