// The preset-discovery factory and its one provider. The presets are inside the module, so the
// provider declares one location of the plug-in kind, with no path, and reports there every
// preset of the table by name, its name also the key preset-load takes. A preset's flags are the
// location's: factory content.

#include "clap/PresetDiscovery.h"
#include "core/Presets.h"
#include "variants/Identity.h"

#include <cstring>
#include <new>
#include <string>

namespace orvane::clap {

namespace {

struct Discovery {
    clap_preset_discovery_factory_t calls; // first: what the host holds is this
    const clap_plugin_factory_t& plugins;
};

struct Provider {
    clap_preset_discovery_provider_t calls;
    const clap_preset_discovery_indexer_t& indexer;
    const clap_plugin_factory_t& plugins;
};

const std::string vendorName(vendor);

const clap_preset_discovery_provider_descriptor_t descriptor{
    clapVersion, "com.velmor.orvane.presets", "Orvane presets", vendorName.c_str()};

Provider& providerOf(const clap_preset_discovery_provider_t* provider) {
    return *static_cast<Provider*>(provider->provider_data);
}

bool init(const clap_preset_discovery_provider_t* provider) {
    const Provider& p = providerOf(provider);
    const clap_preset_discovery_location_t inside{clapPresetIsFactoryContent, "Orvane",
                                                  clapPresetLocationPlugin, nullptr};
    return p.indexer.declare_location != nullptr && p.indexer.declare_location(&p.indexer, &inside);
}

void destroy(const clap_preset_discovery_provider_t* provider) {
    delete &providerOf(provider);
}

bool getMetadata(const clap_preset_discovery_provider_t* provider, std::uint32_t kind,
                 const char* location, const clap_preset_discovery_metadata_receiver_t* receiver) {
    if (receiver == nullptr) {
        return false;
    }
    if (kind != clapPresetLocationPlugin || location != nullptr) {
        receiver->on_error(receiver, 0, "The Orvane presets are inside the plug-in, not there.");
        return false;
    }
    const clap_plugin_factory_t& plugins = providerOf(provider).plugins;
    for (const Preset& preset : presets) {
        const std::string name(preset.name);
        if (!receiver->begin_preset(receiver, name.c_str(), name.c_str())) {
            break;
        }
        for (std::uint32_t i = 0; i < plugins.get_plugin_count(&plugins); ++i) {
            if (const clap_plugin_descriptor_t* d = plugins.get_plugin_descriptor(&plugins, i)) {
                const clap_universal_plugin_id_t id{"clap", d->id};
                receiver->add_plugin_id(receiver, &id);
            }
        }
    }
    return true;
}

const void* providerExtension(const clap_preset_discovery_provider_t*, const char*) {
    return nullptr;
}

std::uint32_t count(const clap_preset_discovery_factory_t*) {
    return 1;
}

const clap_preset_discovery_provider_descriptor_t*
getDescriptor(const clap_preset_discovery_factory_t*, std::uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}

const clap_preset_discovery_provider_t* create(const clap_preset_discovery_factory_t* factory,
                                               const clap_preset_discovery_indexer_t* indexer,
                                               const char* id) {
    if (factory == nullptr || indexer == nullptr || id == nullptr ||
        std::strcmp(id, descriptor.id) != 0) {
        return nullptr;
    }
    const auto& discovery = *reinterpret_cast<const Discovery*>(factory);
    auto* provider = new (std::nothrow)
        Provider{{&descriptor, nullptr, init, destroy, getMetadata, providerExtension},
                 *indexer,
                 discovery.plugins};
    if (provider != nullptr) {
        provider->calls.provider_data = provider;
    }
    return provider != nullptr ? &provider->calls : nullptr;
}

} // namespace

bool isPresetDiscoveryFactory(const char* id) {
    return id != nullptr && (std::strcmp(id, clapPresetDiscoveryFactoryId) == 0 ||
                             std::strcmp(id, clapPresetDiscoveryFactoryDraftId) == 0);
}

const clap_preset_discovery_factory_t*
presetDiscoveryFactory(const clap_plugin_factory_t& plugins) {
    static const Discovery discovery{{count, getDescriptor, create}, plugins};
    return &discovery.calls;
}

} // namespace orvane::clap
