// The module's one exported symbol, clap_entry, and its plug-in factory: the stereo and the mono
// plug-in of every variant, and the preset-discovery factory.

#include "clap/Descriptors.h"
#include "clap/PresetDiscovery.h"

#include <cstring>

namespace {

using namespace orvane::clap;

std::uint32_t pluginCount(const clap_plugin_factory_t*) {
    return std::uint32_t(pluginKinds().size());
}

const clap_plugin_descriptor_t* descriptor(const clap_plugin_factory_t*, std::uint32_t index) {
    return index < pluginKinds().size() ? &pluginKinds()[index].descriptor : nullptr;
}

const clap_plugin_t* create(const clap_plugin_factory_t*, const clap_host_t* host, const char* id) {
    return createPlugin(host, id);
}

constexpr clap_plugin_factory_t factory{pluginCount, descriptor, create};

bool init(const char*) {
    return true;
}

void deinit() {}

const void* getFactory(const char* id) {
    if (isPresetDiscoveryFactory(id)) {
        return presetDiscoveryFactory(factory);
    }
    return id != nullptr && std::strcmp(id, clapPluginFactoryId) == 0 ? &factory : nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default")))
const clap_plugin_entry_t clap_entry{clapVersion, init, deinit, getFactory};
