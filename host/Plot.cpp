#include "Plot.h"

#include "Failure.h"
#include "Measure.h"
#include "PlotPicture.h"
#include "Plugin.h"
#include "Settings.h"
#include "Words.h"

#include "platform/gfx/Bitmap.h"

namespace orvane::host {

namespace {
constexpr double measuringRate = 48000;
} // namespace

void plot(const std::string& plugin, const std::filesystem::path& output,
          const std::vector<std::string>& settings, std::ostream& notes) {
    Plugin unit(findComponent(plugin));
    unit.setFormat(measuringRate, 1);
    unit.setMaximumFrames(512);
    applySettings(unit, settings, notes);
    unit.initialize();
    const auto response = magnitudeResponse(unit, measuringRate, 1);
    const auto levels = levelCurve(unit, measuringRate, 1);
    std::string title = unit.name();
    for (const std::string& s : settings) {
        title += "   " + s;
    }
    gfx::Bitmap bitmap(plotSize, 2);
    bitmap.draw([&] { drawPlot(title, response, levels); });
    if (!bitmap.writePng(output)) {
        throw Failure("Cannot write " + quoted(output) + ".");
    }
}

} // namespace orvane::host
