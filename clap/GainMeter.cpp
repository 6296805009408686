// Gain-adjustment metering: the compressor's gain reduction as the reduction meter last read it,
// negative, before the make-up gain; 0 while the plug-in is bypassed or not processing, when the
// compressor acts on nothing.

#include "clap/ClapPlugin.h"
#include "clap/Extensions.h"

namespace orvane::clap {

namespace {

double adjustment(const clap_plugin_t* clapPlugin) {
    const Plugin& plugin = Plugin::of(clapPlugin);
    if (plugin.bypassed() || !plugin.processing()) {
        return 0;
    }
    // 0 - x rather than -x, so that no reduction reads 0 and not -0.
    return 0 - double(plugin.meterReadings()[1]);
}

} // namespace

const clap_plugin_gain_adjustment_metering_t gainMeterExtension{adjustment};

} // namespace orvane::clap
