#pragma once

#include "platform/gfx/Image.h"

#include <memory>
#include <string_view>

namespace orvane::editor {

// Under the meter: a middle dot (U+00B7) between the two parts, a true minus sign (U+2212).
inline constexpr std::string_view meterLegend = "OUTPUT   \u00B7   0 VU = \u221218 dBFS RMS";

// Draws everything on this variant's panel that never moves into the current context, a
// 1100 x 306 point y-down space. Returns true, as an image's drawing handler does.
bool drawStaticPanel();

// The panel picture, drawn when first shown and kept per pixel scale.
std::shared_ptr<gfx::Image> makeStaticPanel();

} // namespace orvane::editor
