#pragma once

#include "clap/abi/Extensions.h"
#include "clap/abi/HostDisplays.h"

namespace orvane::clap {

// Any thread: the plug-in's extension of that identifier, or null.
const void* extension(const clap_plugin_t* plugin, const char* id);

extern const clap_plugin_params_t parametersExtension;
// Main thread: one page of the variant's controls in the panel's order.
extern const clap_plugin_remote_controls_t remoteControlsExtension;
// Audio thread: the compressor's gain reduction, in dB, negative.
extern const clap_plugin_gain_adjustment_metering_t gainMeterExtension;

} // namespace orvane::clap
