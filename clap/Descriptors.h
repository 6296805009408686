#pragma once

#include "clap/abi/Clap.h"
#include "variants/Variant.h"

#include <cstdint>
#include <span>

namespace orvane::clap {

// One plug-in the module offers: a variant, stereo or mono.
struct PluginKind {
    const Variant* variant;
    std::uint32_t channels;
    clap_plugin_descriptor_t descriptor;
};

// Every plug-in of the module, each variant's stereo one and then its mono one. Any thread.
std::span<const PluginKind> pluginKinds();
// The plug-in of that identifier, or null.
const PluginKind* pluginKind(const char* id);

// Any thread. The instance of the plug-in of that identifier, or null for an unknown one or
// when it cannot be made.
const clap_plugin_t* createPlugin(const clap_host_t* host, const char* id);

} // namespace orvane::clap
