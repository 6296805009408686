#pragma once

#include "clap/abi/Presets.h"

namespace orvane::clap {

// Whether `id` names the preset-discovery factory, by its identifier or its draft one.
bool isPresetDiscoveryFactory(const char* id);

// The module's preset-discovery factory: one provider, which lists the presets inside the
// plug-ins, each for every plug-in `plugins` makes. The module has one plug-in factory, so the
// first call's stands.
const clap_preset_discovery_factory_t* presetDiscoveryFactory(const clap_plugin_factory_t& plugins);

} // namespace orvane::clap
