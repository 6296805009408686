// The module's one exported symbol, clap_entry, and its plug-in factory: the stereo and the mono
// plug-in of every variant the build holds, and the preset-discovery factory.

#include "clap/Module.h"
#include "clap/PresetDiscovery.h"

#include <array>
#include <cstring>

namespace {

using Variant = const OrvaneClapVariant& (*)();

constexpr std::array variants{
#ifdef ORVANE_CLAP_VARIANT_1
    Variant(orvaneClapVariant1),
#endif
#ifdef ORVANE_CLAP_VARIANT_2
    Variant(orvaneClapVariant2),
#endif
#ifdef ORVANE_CLAP_VARIANT_3
    Variant(orvaneClapVariant3),
#endif
};

std::uint32_t pluginCount(const clap_plugin_factory_t*) {
    return 2 * std::uint32_t(variants.size());
}

const clap_plugin_descriptor_t* descriptor(const clap_plugin_factory_t*, std::uint32_t index) {
    if (index >= 2 * variants.size()) {
        return nullptr;
    }
    const OrvaneClapVariant& v = variants[index / 2]();
    return index % 2 == 0 ? v.stereo : v.mono;
}

const clap_plugin_t* createPlugin(const clap_plugin_factory_t*, const clap_host_t* host,
                                  const char* id) {
    for (const Variant v : variants) {
        if (const clap_plugin_t* plugin = v().create(host, id)) {
            return plugin;
        }
    }
    return nullptr;
}

constexpr clap_plugin_factory_t factory{pluginCount, descriptor, createPlugin};

bool init(const char*) {
    return true;
}

void deinit() {}

const void* getFactory(const char* id) {
    if (orvane::clap::isPresetDiscoveryFactory(id)) {
        return orvane::clap::presetDiscoveryFactory(factory);
    }
    return id != nullptr && std::strcmp(id, clapPluginFactoryId) == 0 ? &factory : nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default")))
const clap_plugin_entry_t clap_entry{clapVersion, init, deinit, getFactory};
