// The preset-load extension. The presets live inside the plug-in: the location is the plug-in
// itself (no path) and the load key a preset's name. A preset's values take the road of a state
// load, checked and handed to the audio thread the same way; the host hears what came of it.

#include "clap/Presets.h"
#include "clap/ClapPlugin.h"
#include "clap/HostExtension.h"
#include "core/Presets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvane::clap {

namespace {

bool fromLocation(const clap_plugin_t* clapPlugin, std::uint32_t kind, const char* location,
                  const char* key) {
    Plugin& plugin = Plugin::of(clapPlugin);
    const clap_host_t* host = plugin.host();
    const auto* told = hostExtension<clap_host_preset_load_t>(host, clapExtPresetLoad);
    if (told == nullptr) {
        told = hostExtension<clap_host_preset_load_t>(host, clapExtPresetLoadDraft);
    }
    const Preset* preset = kind == clapPresetLocationPlugin && location == nullptr && key != nullptr
                               ? presetNamed(key)
                               : nullptr;
    if (preset == nullptr || !plugin.load(presetValues(*preset, plugin.variant()))) {
        if (told != nullptr && told->on_error != nullptr) {
            told->on_error(host, kind, location, key, 0,
                           preset == nullptr
                               ? "The plug-in holds no preset of that location and key."
                               : "The preset's values were refused.");
        }
        return false;
    }
    if (const auto* params = hostExtension<clap_host_params_t>(host, clapExtParams);
        params != nullptr && params->rescan != nullptr) {
        params->rescan(host, clapParamRescanValues);
    }
    if (told != nullptr && told->loaded != nullptr) {
        told->loaded(host, kind, location, key);
    }
    return true;
}

} // namespace

const clap_plugin_preset_load_t presetLoadExtension{fromLocation};

} // namespace orvane::clap
