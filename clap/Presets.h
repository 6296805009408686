#pragma once

#include "clap/abi/Presets.h"

namespace orvane::clap {

// Main thread: loads a preset of the table by its name, the load key the preset-discovery
// provider gives, as a state load would load its values.
extern const clap_plugin_preset_load_t presetLoadExtension;

} // namespace orvane::clap
