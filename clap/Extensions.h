#pragma once

#include "clap/abi/Extensions.h"

namespace orvane::clap {

// Any thread: the plug-in's extension of that identifier, or null.
const void* extension(const clap_plugin_t* plugin, const char* id);

extern const clap_plugin_params_t parametersExtension;

} // namespace orvane::clap
