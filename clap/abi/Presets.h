#pragma once

// Presets in the CLAP ABI: the preset-load extension and the preset-discovery factory, their
// identifiers and layouts, from its public facts (see Clap.h). Each also answers to its draft
// identifier, whose layout is the same, for hosts that ask by that one.

#include "clap/abi/Clap.h"

extern "C" {

// Where presets are: files, or inside the plug-in itself, when the location is null.
enum : std::uint32_t {
    clapPresetLocationFile = 0,
    clapPresetLocationPlugin = 1,
};
// A location's or a preset's flags.
enum : std::uint32_t { clapPresetIsFactoryContent = 1u << 0 };

// Preset load, main thread: loads the preset of `load_key` at a location a discovery provider
// declared; true on success.
inline constexpr const char* clapExtPresetLoad = "clap.preset-load/2";
inline constexpr const char* clapExtPresetLoadDraft = "clap.preset-load.draft/2";
struct clap_plugin_preset_load_t {
    bool (*from_location)(const clap_plugin_t* plugin, std::uint32_t location_kind,
                          const char* location, const char* load_key);
};
// The host's side, main thread: what came of a load. os_error is 0 where no system call failed.
struct clap_host_preset_load_t {
    void (*on_error)(const clap_host_t* host, std::uint32_t location_kind, const char* location,
                     const char* load_key, std::int32_t os_error, const char* msg);
    void (*loaded)(const clap_host_t* host, std::uint32_t location_kind, const char* location,
                   const char* load_key);
};

// Preset discovery: a factory of providers, each of which declares its locations to the host's
// indexer and reports the presets at each to a receiver. Every factory call is thread-safe; a
// provider and the host's indexer and receiver are used from one thread at a time.
inline constexpr const char* clapPresetDiscoveryFactoryId = "clap.preset-discovery-factory/2";
inline constexpr const char* clapPresetDiscoveryFactoryDraftId =
    "clap.preset-discovery-factory/draft-2";

// A plug-in a preset applies to: abi "clap" and the plug-in's identifier.
struct clap_universal_plugin_id_t {
    const char* abi;
    const char* id;
};

using clap_timestamp_t = std::uint64_t; // seconds since 1970, 0 where unknown

// The host's receiver of one location's presets. begin_preset starts each (name and load_key
// required inside a container such as the plug-in), and false from it ends the report.
struct clap_preset_discovery_metadata_receiver_t {
    void* receiver_data;
    void (*on_error)(const clap_preset_discovery_metadata_receiver_t* receiver,
                     std::int32_t os_error, const char* error_message);
    bool (*begin_preset)(const clap_preset_discovery_metadata_receiver_t* receiver,
                         const char* name, const char* load_key);
    void (*add_plugin_id)(const clap_preset_discovery_metadata_receiver_t* receiver,
                          const clap_universal_plugin_id_t* plugin_id);
    void (*set_soundpack_id)(const clap_preset_discovery_metadata_receiver_t* receiver,
                             const char* soundpack_id);
    void (*set_flags)(const clap_preset_discovery_metadata_receiver_t* receiver,
                      std::uint32_t flags);
    void (*add_creator)(const clap_preset_discovery_metadata_receiver_t* receiver,
                        const char* creator);
    void (*set_description)(const clap_preset_discovery_metadata_receiver_t* receiver,
                            const char* description);
    void (*set_timestamps)(const clap_preset_discovery_metadata_receiver_t* receiver,
                           clap_timestamp_t creation_time, clap_timestamp_t modification_time);
    void (*add_feature)(const clap_preset_discovery_metadata_receiver_t* receiver,
                        const char* feature);
    void (*add_extra_info)(const clap_preset_discovery_metadata_receiver_t* receiver,
                           const char* key, const char* value);
};

struct clap_preset_discovery_filetype_t {
    const char* name;
    const char* description;
    const char* file_extension;
};

struct clap_preset_discovery_location_t {
    std::uint32_t flags;
    const char* name;
    std::uint32_t kind;
    const char* location; // null for clapPresetLocationPlugin
};

struct clap_preset_discovery_soundpack_t {
    std::uint32_t flags;
    const char* id;
    const char* name;
    const char* description;
    const char* homepage_url;
    const char* vendor;
    const char* image_path;
    clap_timestamp_t release_timestamp;
};

struct clap_preset_discovery_provider_descriptor_t {
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
};

struct clap_preset_discovery_provider_t {
    const clap_preset_discovery_provider_descriptor_t* desc;
    void* provider_data;
    // Declares the provider's file types, locations and sound packs to the indexer.
    bool (*init)(const clap_preset_discovery_provider_t* provider);
    void (*destroy)(const clap_preset_discovery_provider_t* provider);
    bool (*get_metadata)(const clap_preset_discovery_provider_t* provider,
                         std::uint32_t location_kind, const char* location,
                         const clap_preset_discovery_metadata_receiver_t* metadata_receiver);
    const void* (*get_extension)(const clap_preset_discovery_provider_t* provider,
                                 const char* extension_id);
};

struct clap_preset_discovery_indexer_t {
    clap_version_t clap_version;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    void* indexer_data;
    bool (*declare_filetype)(const clap_preset_discovery_indexer_t* indexer,
                             const clap_preset_discovery_filetype_t* filetype);
    bool (*declare_location)(const clap_preset_discovery_indexer_t* indexer,
                             const clap_preset_discovery_location_t* location);
    bool (*declare_soundpack)(const clap_preset_discovery_indexer_t* indexer,
                              const clap_preset_discovery_soundpack_t* soundpack);
    const void* (*get_extension)(const clap_preset_discovery_indexer_t* indexer,
                                 const char* extension_id);
};

// The provider made by `create` is freed by its own destroy; it calls the indexer only from its
// init on.
struct clap_preset_discovery_factory_t {
    std::uint32_t (*count)(const clap_preset_discovery_factory_t* factory);
    const clap_preset_discovery_provider_descriptor_t* (*get_descriptor)(
        const clap_preset_discovery_factory_t* factory, std::uint32_t index);
    const clap_preset_discovery_provider_t* (*create)(
        const clap_preset_discovery_factory_t* factory,
        const clap_preset_discovery_indexer_t* indexer, const char* provider_id);
};

} // extern "C"

#include <cstddef>
static_assert(sizeof(clap_plugin_preset_load_t) == 8 && sizeof(clap_host_preset_load_t) == 16);
static_assert(sizeof(clap_universal_plugin_id_t) == 16);
static_assert(offsetof(clap_preset_discovery_metadata_receiver_t, begin_preset) == 16 &&
              offsetof(clap_preset_discovery_metadata_receiver_t, add_plugin_id) == 24 &&
              sizeof(clap_preset_discovery_metadata_receiver_t) == 88);
static_assert(offsetof(clap_preset_discovery_location_t, name) == 8 &&
              offsetof(clap_preset_discovery_location_t, kind) == 16 &&
              offsetof(clap_preset_discovery_location_t, location) == 24 &&
              sizeof(clap_preset_discovery_location_t) == 32);
static_assert(sizeof(clap_preset_discovery_filetype_t) == 24);
static_assert(offsetof(clap_preset_discovery_soundpack_t, release_timestamp) == 56 &&
              sizeof(clap_preset_discovery_soundpack_t) == 64);
static_assert(offsetof(clap_preset_discovery_provider_descriptor_t, id) == 16 &&
              sizeof(clap_preset_discovery_provider_descriptor_t) == 40);
static_assert(offsetof(clap_preset_discovery_provider_t, init) == 16 &&
              offsetof(clap_preset_discovery_provider_t, get_metadata) == 32 &&
              sizeof(clap_preset_discovery_provider_t) == 48);
static_assert(offsetof(clap_preset_discovery_indexer_t, indexer_data) == 48 &&
              offsetof(clap_preset_discovery_indexer_t, declare_location) == 64 &&
              sizeof(clap_preset_discovery_indexer_t) == 88);
static_assert(sizeof(clap_preset_discovery_factory_t) == 24);
