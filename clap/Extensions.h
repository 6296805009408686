#pragma once

#include "clap/abi/Extensions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvane::clap {

// Any thread: the plug-in's extension of that identifier, or null.
const void* extension(const clap_plugin_t* plugin, const char* id);

extern const clap_plugin_params_t parametersExtension;

// The text a value reads as, as the panel's readouts show it ("37%", "FLAT", "447 Hz",
// "-3.5 dB"); "On" or "Off" for Low Cut and the bypass.
std::string valueText(std::uint32_t id, double value);
// The value a text stands for: what valueText writes, also without its unit or in other case;
// nothing for any other text.
std::optional<double> textValue(std::uint32_t id, const char* text);

} // namespace orvane::clap
