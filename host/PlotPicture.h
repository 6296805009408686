#pragma once

#include "Measure.h"

#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

namespace orvane::host {

inline constexpr gfx::Size plotSize{1100, 440};

// Draws the magnitude response (left) and the level curve (right) with labelled axes, in the
// panel's colours, into the current context: plotSize points, y down.
void drawPlot(const std::string& title, const std::vector<CurvePoint>& response,
              const std::vector<CurvePoint>& levels);

} // namespace orvane::host
