#pragma once

#include "platform/gfx/Bitmap.h"

#include <cstdlib>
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

} // namespace gfx
