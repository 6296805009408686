// The presets to CLAP hosts: the preset-discovery factory lists every preset of the table inside
// the module, for every plug-in, and preset-load loads one by its key into this variant's stereo
// and mono plug-ins, or refuses and changes nothing.
#include "../lv2/Reference.h"
#include "ClapHost.h"
#include "ExposedEvents.h"
#include "core/Presets.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace orvane::test {
namespace {

std::string lowerName(std::string_view name) {
    std::string lower;
    for (const char c : name.substr(6)) {
        lower += char(std::tolower(c));
    }
    return lower;
}

// Every plug-in identifier the module should hold, from the variants the build holds.
std::vector<std::string> builtPluginIds() {
    std::vector<std::string> ids;
    for (const char digit : std::string(ORVANE_BUILT_VARIANTS)) {
        const std::string id = "com.velmor.orvane-" + lowerName(variants[digit - '1'].name);
        ids.insert(ids.end(), {id, id + "-mono"});
    }
    return ids;
}

std::vector<std::string> thisVariantsPlugins() {
    const std::string id = "com.velmor.orvane-" + lowerName(variant.name);
    return {id, id + "-mono"};
}

// A host's indexer and metadata receiver, recording what the provider declares and reports.
struct Indexer {
    struct Location {
        std::uint32_t flags;
        std::string name;
        std::uint32_t kind;
        bool hasPath;
    };
    struct Found {
        std::string name;
        std::string key;
        std::vector<std::string> pluginIds;
    };
    std::vector<Location> locations;
    std::vector<Found> presets;
    std::vector<std::string> errors;
    std::size_t acceptPresets = 1000; // begin_preset says false after this many

    clap_preset_discovery_indexer_t indexer{
        clapVersion,
        "test",
        "",
        "",
        "1",
        this,
        [](const clap_preset_discovery_indexer_t*, const clap_preset_discovery_filetype_t*) {
            return false;
        },
        [](const clap_preset_discovery_indexer_t* i, const clap_preset_discovery_location_t* l) {
            static_cast<Indexer*>(i->indexer_data)
                ->locations.push_back(
                    {l->flags, l->name != nullptr ? l->name : "", l->kind, l->location != nullptr});
            return true;
        },
        [](const clap_preset_discovery_indexer_t*, const clap_preset_discovery_soundpack_t*) {
            return false;
        },
        [](const clap_preset_discovery_indexer_t*, const char*) -> const void* {
            return nullptr;
        }};

    static Indexer& of(const clap_preset_discovery_metadata_receiver_t* r) {
        return *static_cast<Indexer*>(r->receiver_data);
    }
    clap_preset_discovery_metadata_receiver_t receiver{
        this,
        [](const clap_preset_discovery_metadata_receiver_t* r, std::int32_t, const char* message) {
            of(r).errors.emplace_back(message);
        },
        [](const clap_preset_discovery_metadata_receiver_t* r, const char* name, const char* key) {
            Indexer& self = of(r);
            if (self.presets.size() == self.acceptPresets) {
                return false;
            }
            self.presets.push_back({name, key != nullptr ? key : "(none)", {}});
            return true;
        },
        [](const clap_preset_discovery_metadata_receiver_t* r,
           const clap_universal_plugin_id_t* id) {
            Indexer& self = of(r);
            ASSERT_FALSE(self.presets.empty());
            EXPECT_STREQ(id->abi, "clap");
            self.presets.back().pluginIds.emplace_back(id->id);
        },
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t*, std::uint32_t) {},
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t*, clap_timestamp_t, clap_timestamp_t) {},
        [](const clap_preset_discovery_metadata_receiver_t*, const char*) {},
        [](const clap_preset_discovery_metadata_receiver_t*, const char*, const char*) {
        }};
};

class ClapPresets : public ::testing::Test {
protected:
    ClapModule module{ClapModule::builtModule()};

    const clap_preset_discovery_factory_t* discovery(const char* id) const {
        return static_cast<const clap_preset_discovery_factory_t*>(module.entry().get_factory(id));
    }

    // The module's one provider, made for `indexer` and initialised.
    const clap_preset_discovery_provider_t* provider(Indexer& indexer) const {
        const auto* factory = discovery(clapPresetDiscoveryFactoryId);
        EXPECT_NE(factory, nullptr);
        EXPECT_EQ(factory->count(factory), 1u);
        const auto* descriptor = factory->get_descriptor(factory, 0);
        EXPECT_NE(descriptor, nullptr);
        EXPECT_EQ(factory->get_descriptor(factory, 1), nullptr);
        const auto* p = factory->create(factory, &indexer.indexer, descriptor->id);
        EXPECT_NE(p, nullptr);
        EXPECT_TRUE(p->init(p));
        return p;
    }
};

TEST_F(ClapPresets, TheDiscoveryFactoryAnswersToBothIdentifiers) {
    const auto* factory = discovery(clapPresetDiscoveryFactoryId);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(discovery(clapPresetDiscoveryFactoryDraftId), factory);
    EXPECT_EQ(discovery("clap.preset-discovery-factory/1"), nullptr);
    Indexer indexer;
    EXPECT_EQ(factory->create(factory, &indexer.indexer, "com.velmor.elsewhere"), nullptr);
    EXPECT_TRUE(indexer.locations.empty());
}

TEST_F(ClapPresets, TheProviderListsEveryPresetInsideThePluginForEveryPlugin) {
    Indexer indexer;
    const auto* p = provider(indexer);
    ASSERT_EQ(indexer.locations.size(), 1u);
    const Indexer::Location& inside = indexer.locations[0];
    EXPECT_EQ(inside.kind, clapPresetLocationPlugin);
    EXPECT_FALSE(inside.hasPath);
    EXPECT_EQ(inside.flags, clapPresetIsFactoryContent);
    EXPECT_FALSE(inside.name.empty());

    ASSERT_TRUE(p->get_metadata(p, clapPresetLocationPlugin, nullptr, &indexer.receiver));
    EXPECT_TRUE(indexer.errors.empty());
    ASSERT_EQ(indexer.presets.size(), presets.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(indexer.presets[i].name, presets[i].name);
        EXPECT_EQ(indexer.presets[i].key, presets[i].name);
        EXPECT_EQ(indexer.presets[i].pluginIds, builtPluginIds()) << presets[i].name;
    }
    EXPECT_EQ(indexer.presets[0].name, "Clean Console");
    p->destroy(p);
}

TEST_F(ClapPresets, TheProviderStopsWhenTheReceiverSaysSoAndKnowsNoOtherLocation) {
    Indexer indexer;
    const auto* p = provider(indexer);
    indexer.acceptPresets = 2;
    EXPECT_TRUE(p->get_metadata(p, clapPresetLocationPlugin, nullptr, &indexer.receiver));
    EXPECT_EQ(indexer.presets.size(), 2u);

    Indexer elsewhere;
    EXPECT_FALSE(p->get_metadata(p, clapPresetLocationFile, "/tmp", &elsewhere.receiver));
    EXPECT_FALSE(p->get_metadata(p, clapPresetLocationPlugin, "/tmp", &elsewhere.receiver));
    EXPECT_TRUE(elsewhere.presets.empty());
    EXPECT_EQ(elsewhere.errors.size(), 2u);
    p->destroy(p);
}

ParameterVector valuesOf(const ClapInstance& plugin) {
    ParameterVector v = defaultValues;
    for (const std::uint32_t id : variant.exposed) {
        v[id] = float(*plugin.value(id));
    }
    return v;
}

TEST_F(ClapPresets, EachPresetLoadsItsValuesAndTheHostHearsOfIt) {
    for (const std::string& id : thisVariantsPlugins()) {
        for (const Preset& p : presets) {
            SCOPED_TRACE(id + ": " + std::string(p.name));
            ClapInstance plugin(module, id);
            const auto* load = plugin.extension<clap_plugin_preset_load_t>(clapExtPresetLoad);
            ASSERT_NE(load, nullptr);
            EXPECT_EQ(plugin.extension<clap_plugin_preset_load_t>(clapExtPresetLoadDraft), load);
            plugin.flush(eventsOf(settings()));
            ASSERT_EQ(valuesOf(plugin), settings());
            const std::string key(p.name);
            ASSERT_TRUE(load->from_location(plugin.plugin(), clapPresetLocationPlugin, nullptr,
                                            key.c_str()));
            EXPECT_EQ(valuesOf(plugin), presetValues(p, variant));
            EXPECT_EQ(plugin.host().presetsLoaded, std::vector<std::string>{key});
            EXPECT_TRUE(plugin.host().presetErrors.empty());
            EXPECT_EQ(plugin.host().rescans, std::vector<std::uint32_t>{clapParamRescanValues});
        }
    }
}

TEST_F(ClapPresets, AnUnknownPresetIsRefusedAndChangesNothing) {
    struct Case {
        std::uint32_t kind;
        const char* location;
        const char* key;
    };
    const Case cases[] = {
        {clapPresetLocationPlugin, nullptr, "Nothing Like It"},
        {clapPresetLocationPlugin, nullptr, "vocal"},
        {clapPresetLocationPlugin, nullptr, "Vocal "},
        {clapPresetLocationPlugin, nullptr, ""},
        {clapPresetLocationPlugin, nullptr, nullptr},
        {clapPresetLocationPlugin, "/tmp", "Vocal"},
        {clapPresetLocationFile, "/tmp/Vocal", "Vocal"},
        {7, nullptr, "Vocal"},
    };
    for (const std::string& id : thisVariantsPlugins()) {
        ClapInstance plugin(module, id);
        const auto* load = plugin.extension<clap_plugin_preset_load_t>(clapExtPresetLoad);
        ASSERT_NE(load, nullptr);
        plugin.flush(eventsOf(settings()));
        const std::optional<std::string> before = plugin.save();
        ASSERT_TRUE(before);
        std::vector<std::string> refused;
        for (const Case& c : cases) {
            EXPECT_FALSE(load->from_location(plugin.plugin(), c.kind, c.location, c.key))
                << id << " " << (c.key != nullptr ? c.key : "(none)");
            refused.emplace_back(c.key != nullptr ? c.key : "(none)");
        }
        EXPECT_EQ(plugin.save(), before) << id;
        EXPECT_EQ(valuesOf(plugin), settings());
        EXPECT_EQ(plugin.host().presetErrors, refused);
        EXPECT_TRUE(plugin.host().presetsLoaded.empty());
        EXPECT_TRUE(plugin.host().rescans.empty());
    }
}

} // namespace
} // namespace orvane::test
