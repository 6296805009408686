// The preset-load extension. The presets live inside the plug-in: the location is the plug-in
// itself (no path) and the load key a preset's name. A preset's values take the road of a state
// load, written as a save writes them, so that they are checked and handed to the audio thread
// the same way; the host hears what came of it.

#include "clap/Presets.h"
#include "clap/Plugin.h"
#include "core/Presets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvane::clap {

namespace {

struct TextStream {
    std::string text;
    std::size_t position = 0;
};

std::int64_t readText(const clap_istream_t* stream, void* buffer, std::uint64_t size) {
    auto& s = *static_cast<TextStream*>(stream->ctx);
    const std::size_t n = std::min<std::uint64_t>(size, s.text.size() - s.position);
    std::memcpy(buffer, s.text.data() + s.position, n);
    s.position += n;
    return static_cast<std::int64_t>(n);
}

// The values as the state a save writes.
std::string stateOf(const ParameterVector& values) {
    std::string text = std::string(variant.name) + " state 1\n";
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        char line[48];
        std::snprintf(line, sizeof line, "%u %.9g\n", id, double(values[id]));
        text += line;
    }
    return text;
}

template <class Extension>
const Extension* hostExtension(const clap_host_t* host, const char* id) {
    return host->get_extension == nullptr
               ? nullptr
               : static_cast<const Extension*>(host->get_extension(host, id));
}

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
    TextStream state;
    if (preset != nullptr) {
        state.text = stateOf(presetValues(*preset, variant));
    }
    const clap_istream_t stream{&state, readText};
    if (preset == nullptr || !plugin.load(stream)) {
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
