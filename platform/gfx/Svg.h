#pragma once

#include "platform/gfx/Geometry.h"

#include <functional>

namespace gfx {

// Runs the painter with a context on an SVG document of a size in points current, and writes
// the document onto an open descriptor. Paths, gradients and text stay vectors; images and
// shadows are embedded as pixels.
bool writeSvg(int descriptor, Size points, const std::function<void()>& painter);

} // namespace gfx
