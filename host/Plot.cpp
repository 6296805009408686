/*
 * Runs the plot: it checks the scale, opens the output, sets the plug-in up as mono at 48 kHz with
 * the given settings, and measures it. It then paints the picture as SVG or as a PNG bitmap.
 * commit is reached only after a successful write; every failure before that throws.
 */
#include "Plot.h"

#include "Failure.h"
#include "Measure.h"
#include "PlotPicture.h"
#include "Plugin.h"
#include "Settings.h"
#include "Words.h"
#include "files/OutputFile.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Svg.h"

namespace orvane::host {

namespace {

constexpr double measuringRate = 48000;

// The frequencies the plug-in's parameters hold, such as a swept band's.
std::vector<FrequencyMark> frequencyMarks(const Plugin& unit) {
    std::vector<FrequencyMark> marks;
    for (const ParameterDescription& p : unit.parameters()) {
        AudioUnitParameterValue v = 0;
        if (p.info.unit == kAudioUnitParameterUnit_Hertz &&
            AudioUnitGetParameter(unit.unit(), p.id, kAudioUnitScope_Global, 0, &v) == noErr) {
            marks.push_back({p.name, v});
        }
    }
    return marks;
}

} // namespace

void plot(const PlotRequest& request, std::ostream& notes) {
    // The test is written negated so that a NaN scale is refused too.
    if (!(request.scale >= 1 && request.scale <= 4)) {
        throw Failure("The scale must be 1 to 4.");
    }
    OutputFile picture(request.output);
    Plugin unit(findComponent(request.plugin));
    // Format and maximum frames are set before initialize, and 512 covers the blocks
    // renderFromReset sends.
    unit.setFormat(measuringRate, 1);
    unit.setMaximumFrames(512);
    applySettings(unit, request.settings, notes);
    unit.initialize();
    PlotData data{unit.name(), request.settings, magnitudeResponse(unit, measuringRate, 1),
                  levelCurve(unit, measuringRate, 1), frequencyMarks(unit)};
    const auto painter = [&] {
        drawPlot(data);
    };
    bool written = false;
    // The extension is compared lowercased, so ".SVG" also gives a vector picture.
    if (lower(request.output.extension().string()) == ".svg") {
        written = gfx::writeSvg(picture.descriptor(), plotSize, painter);
    } else {
        gfx::Bitmap bitmap(plotSize, request.scale);
        bitmap.draw(painter);
        written = bitmap.writePng(picture.descriptor());
    }
    if (!written) {
        throw Failure("Cannot write " + picture.name() + ".");
    }
    picture.commit();
}

} // namespace orvane::host
