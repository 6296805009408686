#pragma once

#include "platform/gfx/Geometry.h"

#include <filesystem>
#include <functional>

namespace gfx {

// Runs the painter with a context on an SVG document of a size in points current, and writes
// the document through a temporary file, so a failure leaves no partial file behind. Paths,
// gradients and text stay vectors; images and shadows are embedded as pixels.
bool writeSvg(const std::filesystem::path& file, Size points, const std::function<void()>& painter);

} // namespace gfx
