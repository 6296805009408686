#pragma once

#include "platform/gfx/Image.h"
#include "variants/Variant.h"

#include <memory>

namespace orvane::editor {

// Draws everything on the variant's panel that never moves into the current context, a
// 1100 x 306 point y-down space. Returns true, as an image's drawing handler does.
bool drawStaticPanel(const Variant& variant);

// The variant's panel picture, drawn when first shown and kept per pixel scale.
std::shared_ptr<gfx::Image> makeStaticPanel(const Variant& variant);

} // namespace orvane::editor
