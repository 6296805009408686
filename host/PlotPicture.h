#pragma once

#include "Measure.h"

#include "platform/gfx/Geometry.h"

#include <string>
#include <vector>

namespace orvane::host {

// A frequency the plug-in is set to, marked on the response: a parameter's name and value.
struct FrequencyMark {
    std::string name;
    double hz;
};

// What a plot shows: the plug-in, its settings (NAME=VALUE) and what was measured with them.
struct PlotData {
    std::string name;
    std::vector<std::string> settings;
    std::vector<CurvePoint> response;
    LevelCurve levels;
    std::vector<FrequencyMark> marks;
};

inline constexpr gfx::Size plotSize{1280, 470};
// The three charts: the magnitude response, the level curve and the gain reduction beside it.
inline constexpr gfx::Rect responseFrame{80, 110, 540, 290};
inline constexpr gfx::Rect levelFrame{725, 110, 270, 290};
inline constexpr gfx::Rect reductionFrame{1075, 110, 165, 290};

// Draws the plot with labelled axes, in the panel's colours, into the current context:
// plotSize points, y down. The settings wrap onto a second line, and are cut short with an
// ellipsis only where even two lines cannot hold them.
void drawPlot(const PlotData& data);

} // namespace orvane::host
