#include "Lv2Plugin.h"

#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/parameters/parameters.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace orvane::bench {

namespace {

constexpr std::size_t atomCapacity = 8192; // bytes of each atom port's buffer

// A lilv node freed when it goes out of scope.
struct Node {
    LilvNode* node;
    explicit Node(LilvNode* n) : node(n) {}
    ~Node() { lilv_node_free(node); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

} // namespace

Lv2World::Lv2World(double sampleRate, std::uint32_t maxBlock)
    : lilv(lilv_world_new()), maxBlockLength(std::int32_t(maxBlock)), rate(float(sampleRate)) {
    lilv_world_load_all(lilv);
    const LV2_URID intType = map(LV2_ATOM__Int);
    options = {
        {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__maxBlockLength), sizeof(std::int32_t), intType,
         &maxBlockLength},
        {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__minBlockLength), sizeof(std::int32_t), intType,
         &minBlockLength},
        {LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__nominalBlockLength), sizeof(std::int32_t),
         intType, &maxBlockLength},
        {LV2_OPTIONS_INSTANCE, 0, map(LV2_PARAMETERS__sampleRate), sizeof(float),
         map(LV2_ATOM__Float), &rate},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
    };
    mapFeature = {LV2_URID__map, &uridMap};
    optionsFeature = {LV2_OPTIONS__options, options.data()};
    boundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
    featureList = {&mapFeature, &optionsFeature, &boundedFeature, nullptr};
}

Lv2World::~Lv2World() {
    lilv_world_free(lilv);
}

LV2_URID Lv2World::map(const char* uri) {
    const auto found = std::find(uris.begin(), uris.end(), uri);
    if (found != uris.end()) {
        return LV2_URID(found - uris.begin() + 1);
    }
    uris.emplace_back(uri);
    return LV2_URID(uris.size());
}

LV2_URID Lv2World::mapUri(LV2_URID_Map_Handle self, const char* uri) {
    return static_cast<Lv2World*>(self)->map(uri);
}

Lv2Plugin::Lv2Plugin(Lv2World& world, const std::string& uri, double sampleRate,
                     const std::vector<Setting>& settings)
    : sequenceType(world.map(LV2_ATOM__Sequence)), chunkType(world.map(LV2_ATOM__Chunk)) {
    LilvWorld* lilv = world.world();
    const Node name(lilv_new_uri(lilv, uri.c_str()));
    const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lilv), name.node);
    if (plugin == nullptr) {
        throw std::runtime_error(uri + " is not installed");
    }
    instance = lilv_plugin_instantiate(plugin, sampleRate, world.features());
    if (instance == nullptr) {
        throw std::runtime_error(uri + " did not instantiate");
    }

    const Node audioClass(lilv_new_uri(lilv, LV2_CORE__AudioPort));
    const Node controlClass(lilv_new_uri(lilv, LV2_CORE__ControlPort));
    const Node atomClass(lilv_new_uri(lilv, LV2_ATOM__AtomPort));
    const Node inputClass(lilv_new_uri(lilv, LV2_CORE__InputPort));
    const Node optionalProperty(lilv_new_uri(lilv, LV2_CORE__connectionOptional));
    const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> defaults(ports, NAN);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    atoms.reserve(ports);
    for (std::uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        const bool input = lilv_port_is_a(plugin, port, inputClass.node);
        if (lilv_port_is_a(plugin, port, audioClass.node)) {
            (input ? audioInputs : audioOutputs).push_back(p);
        } else if (lilv_port_is_a(plugin, port, controlClass.node)) {
            const char* symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            const float value = std::isnan(defaults[p]) ? 0.0f : defaults[p];
            controls.push_back(std::make_unique<Control>(Control{symbol, value}));
            lilv_instance_connect_port(instance, p, &controls.back()->value);
        } else if (lilv_port_is_a(plugin, port, atomClass.node)) {
            atoms.push_back({std::vector<std::uint64_t>(atomCapacity / 8), !input});
            lilv_instance_connect_port(instance, p, atoms.back().storage.data());
        } else if (!lilv_port_has_property(plugin, port, optionalProperty.node)) {
            throw std::runtime_error(uri + " has a port of a kind this host does not feed");
        }
    }
    if (audioInputs.size() != 2 || audioOutputs.size() != 2) {
        throw std::runtime_error(uri + " is not a stereo effect");
    }
    for (const Setting& s : settings) {
        const auto found = std::find_if(controls.begin(), controls.end(),
                                        [&](const auto& c) { return c->symbol == s.symbol; });
        if (found == controls.end()) {
            throw std::runtime_error(uri + " has no control " + s.symbol);
        }
        (*found)->value = s.value;
    }
    lilv_instance_activate(instance);
}

Lv2Plugin::~Lv2Plugin() {
    if (instance != nullptr) {
        lilv_instance_deactivate(instance);
        lilv_instance_free(instance);
    }
}

void Lv2Plugin::run(const float* const* in, float* const* out, std::uint32_t frames) {
    // Inputs carry an empty event sequence; outputs get their whole capacity back, as a host
    // resets them before every run.
    for (AtomBuffer& a : atoms) {
        auto* atom = reinterpret_cast<LV2_Atom*>(a.storage.data());
        if (a.output) {
            atom->size = atomCapacity - sizeof(LV2_Atom);
            atom->type = chunkType;
        } else {
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(atom);
            sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
            sequence->atom.type = sequenceType;
            sequence->body.unit = 0;
            sequence->body.pad = 0;
        }
    }
    for (std::size_t c = 0; c < 2; ++c) {
        lilv_instance_connect_port(instance, audioInputs[c], const_cast<float*>(in[c]));
        lilv_instance_connect_port(instance, audioOutputs[c], out[c]);
    }
    lilv_instance_run(instance, frames);
}

float Lv2Plugin::control(const char* symbol) const {
    for (const auto& c : controls) {
        if (c->symbol == symbol) {
            return c->value;
        }
    }
    throw std::runtime_error(std::string("no control ") + symbol);
}

} // namespace orvane::bench
