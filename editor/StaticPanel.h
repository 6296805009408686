#pragma once

#include "platform/gfx/Image.h"

#include <memory>

namespace orvane::editor {

// Draws everything on this variant's panel that never moves into the current context, a
// 1100 x 306 point y-down space. Returns true, as an image's drawing handler does.
bool drawStaticPanel();

// The panel picture, drawn when first shown and kept per pixel scale.
std::shared_ptr<gfx::Image> makeStaticPanel();

} // namespace orvane::editor
