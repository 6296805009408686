// The UI as a host finds it: by URI in the library of its bundle, described by the bundle's
// Turtle as lilv reads it, and what it asks of a host before it makes a window.
#include "UiRig.h"

#include <lilv/lilv.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

namespace orvane::test {
namespace {

TEST(UiLibrary, ExportsOnlyItsDescriptorWhichOffersTheIdleInterface) {
    const LV2UI_Descriptor* descriptor = uiDescriptor();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(descriptor->URI, lv2::uiUri());
    EXPECT_NE(descriptor->extension_data(LV2_UI__idleInterface), nullptr);
    EXPECT_EQ(descriptor->extension_data(LV2_UI__showInterface), nullptr);

    std::FILE* nm = popen("nm -D --defined-only '" ORVANE_LV2_UI_LIBRARY "'", "r");
    ASSERT_NE(nm, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, nm) != nullptr) {
        char type = 0;
        char symbol[400] = {};
        if (std::sscanf(line, "%*s %c %399s", &type, symbol) == 2) {
            exported.insert(symbol);
        }
    }
    pclose(nm);
    EXPECT_EQ(exported, std::set<std::string>{"lv2ui_descriptor"});
}

// One library for every variant: each UI under its own URI, in the order of the variants.
TEST(UiLibrary, ListsEveryVariantsUi) {
    void* library = dlopen(ORVANE_LV2_UI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    const auto entry =
        reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    ASSERT_NE(entry, nullptr);
    std::vector<std::string> listed, expected;
    for (std::uint32_t i = 0; entry(i) != nullptr; ++i) {
        listed.emplace_back(entry(i)->URI);
    }
    for (const Variant& v : variants) {
        expected.push_back(lv2::uiUri(v));
    }
    EXPECT_EQ(listed, expected);
    dlclose(library);
}

// Another variant's plug-in, whose ports are numbered otherwise.
std::string anotherVariantsPlugin() {
    return lv2::pluginUri(&variant == &variants[0] ? variants[1] : variants[0]);
}

TEST(UiInstantiate, NeedsTheHostsWindowAndOneOfItsOwnPlugins) {
    struct Case {
        const char* what;
        UiHost host;
        bool made;
    };
    const Case cases[] = {
        {"the stereo plug-in", {}, true},
        {"the mono plug-in", {.plugin = lv2::monoPluginUri()}, true},
        {"no touch feature", {.touch = false}, true},
        {"no parent window", {.parent = false}, false},
        {"another plug-in", {.plugin = "urn:example:another"}, false},
        {"another variant's plug-in", {.plugin = anotherVariantsPlugin()}, false},
    };
    VirtualDisplay display;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiRig rig(c.host);
        EXPECT_EQ(rig.format.handle() != nullptr, c.made);
        if (rig.format.handle() != nullptr) {
            EXPECT_NE(rig.editorWindow(), 0u);
            EXPECT_EQ(rig.format.resizes, (std::vector<std::pair<int, int>>{{1100, 306}}));
        }
    }
}

// A host's view of the bundle: a manifest such as the plug-in's names the UI and its Turtle.
TEST(UiTurtle, TellsHostsItsFeaturesAndTheMeterPortsToSend) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lv2ui-bundle-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ORVANE_LV2_BUNDLE "/" ORVANE_LV2_UI_NAME ".ttl",
                               folder / ORVANE_LV2_UI_NAME ".ttl",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder / "manifest.ttl")
        << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
        << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
        << "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
        << "<" << lv2::pluginUri() << "> a lv2:Plugin ; lv2:binary <absent.so> ; ui:ui <"
        << lv2::uiUri() << "> .\n"
        << "<" << lv2::uiUri() << "> a ui:X11UI ; ui:binary <" ORVANE_LV2_UI_NAME ".so> ;\n"
        << "    rdfs:seeAlso <" ORVANE_LV2_UI_NAME ".ttl> .\n";

    LilvWorld* world = lilv_world_new();
    LilvNode* bundle = lilv_new_file_uri(world, nullptr, (folder.string() + "/").c_str());
    lilv_world_load_bundle(world, bundle);
    const auto uri = [&](const std::string& text) {
        return lilv_new_uri(world, text.c_str());
    };
    LilvNode* pluginNode = uri(lv2::pluginUri());
    LilvNode* uiNode = uri(lv2::uiUri());
    const LilvPlugin* plugin =
        lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), pluginNode);
    ASSERT_NE(plugin, nullptr);
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    const LilvUI* ui = lilv_uis_get_by_uri(uis, uiNode);
    ASSERT_NE(ui, nullptr);
    LilvNode* x11 = uri(LV2_UI__X11UI);
    EXPECT_TRUE(lilv_ui_is_a(ui, x11));
    EXPECT_EQ(lilv_world_load_resource(world, uiNode), 1);

    // The objects of a property of a subject, as URIs or numbers.
    const auto objects = [&](const LilvNode* subject, const char* property) {
        LilvNode* p = uri(property);
        LilvNodes* found = lilv_world_find_nodes(world, subject, p, nullptr);
        std::set<std::string> texts;
        LILV_FOREACH(nodes, k, found) {
            const LilvNode* n = lilv_nodes_get(found, k);
            texts.insert(lilv_node_is_int(n) ? std::to_string(lilv_node_as_int(n))
                                             : std::string(lilv_node_as_string(n)));
        }
        lilv_nodes_free(found);
        lilv_node_free(p);
        return texts;
    };
    EXPECT_EQ(objects(uiNode, LV2_CORE__requiredFeature), std::set<std::string>{LV2_UI__parent});
    EXPECT_EQ(objects(uiNode, LV2_CORE__extensionData),
              std::set<std::string>{LV2_UI__idleInterface});
    const std::set<std::string> optional = objects(uiNode, LV2_CORE__optionalFeature);
    for (const char* feature : {LV2_UI__touch, LV2_UI__resize, LV2_UI__idleInterface}) {
        EXPECT_EQ(optional.count(feature), 1u) << feature;
    }

    std::set<std::pair<std::string, std::string>> notified;
    LilvNode* notification = uri(LV2_UI__portNotification);
    LilvNodes* blanks = lilv_world_find_nodes(world, uiNode, notification, nullptr);
    LILV_FOREACH(nodes, k, blanks) {
        const LilvNode* b = lilv_nodes_get(blanks, k);
        for (const std::string& of : objects(b, LV2_UI__plugin)) {
            for (const std::string& index : objects(b, LV2_UI__portIndex)) {
                notified.emplace(of, index);
            }
        }
        EXPECT_EQ(objects(b, LV2_UI__protocol), std::set<std::string>{LV2_UI__floatProtocol});
    }
    const std::string vu = std::to_string(lv2::vuPort), gr = std::to_string(lv2::gainReductionPort);
    EXPECT_EQ(notified, (std::set<std::pair<std::string, std::string>>{
                            {lv2::pluginUri(), vu},
                            {lv2::pluginUri(), gr},
                            {lv2::monoPluginUri(), vu},
                            {lv2::monoPluginUri(), gr},
                        }));
    // Its own UI alone: no other variant's is described here.
    for (const Variant& v : variants) {
        if (&v != &variant) {
            LilvNode* other = uri(lv2::uiUri(v));
            EXPECT_TRUE(objects(other, LV2_CORE__optionalFeature).empty()) << v.name;
            lilv_node_free(other);
        }
    }

    lilv_nodes_free(blanks);
    lilv_node_free(notification);
    lilv_node_free(x11);
    lilv_uis_free(uis);
    lilv_node_free(uiNode);
    lilv_node_free(pluginNode);
    lilv_node_free(bundle);
    lilv_world_free(world);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace orvane::test
