#include "Lv2Host.h"

#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace orvane::test {

namespace {

struct Node {
    LilvNode* node;
    Node(LilvWorld* w, const char* uri) : node(lilv_new_uri(w, uri)) {}
    ~Node() { lilv_node_free(node); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

// The events port's buffer: room for this many bytes at first, and more for a block of many sets
// (a patch:Set of a float takes under this many).
constexpr std::size_t eventCapacity = 16384;
constexpr std::size_t largestSet = 96;

} // namespace

Lv2World::Lv2World() : lilv(lilv_world_new()) {
    lilv_world_load_all(lilv);
    uridMap = {this, [](LV2_URID_Map_Handle h, const char* uri) {
                   return static_cast<Lv2World*>(h)->map(uri);
               }};
    uridUnmap = {this, [](LV2_URID_Unmap_Handle h, LV2_URID urid) {
                     return static_cast<const Lv2World*>(h)->unmap(urid);
                 }};
    mapF = {LV2_URID__map, &uridMap};
    unmapF = {LV2_URID__unmap, &uridUnmap};
    queueDraw = {this, [](void* h) {
                     ++static_cast<Lv2World*>(h)->drawRequestCount;
                 }};
    queueDrawF = {lv2::queueDrawUri, &queueDraw};
    featureList = {&mapF, &unmapF, &queueDrawF, nullptr};
}

Lv2World::~Lv2World() {
    lilv_world_free(lilv);
}

const LilvPlugin* Lv2World::plugin(const std::string& uri) const {
    LilvNode* node = lilv_new_uri(lilv, uri.c_str());
    const LilvPlugin* p = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(lilv), node);
    lilv_node_free(node);
    return p;
}

LV2_URID Lv2World::map(const std::string& uri) {
    const auto found = std::find(uris.begin(), uris.end(), uri);
    if (found != uris.end()) {
        return LV2_URID(found - uris.begin() + 1);
    }
    uris.push_back(uri);
    return LV2_URID(uris.size());
}

const char* Lv2World::unmap(LV2_URID urid) const {
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

Lv2Instance::Lv2Instance(Lv2World& w, const std::string& uri, double rate, std::uint32_t maxFrames)
    : world(w), plugin(w.plugin(uri)), eventBuffer(eventCapacity / 8) {
    if (plugin == nullptr) {
        throw std::runtime_error(uri + " is not on LV2_PATH");
    }
    lilvInstance = lilv_plugin_instantiate(plugin, rate, world.features());
    if (lilvInstance == nullptr) {
        throw std::runtime_error(uri + " did not instantiate");
    }
    LilvWorld* lilv = world.world();
    const Node audio(lilv, LV2_CORE__AudioPort);
    const Node control(lilv, LV2_CORE__ControlPort);
    const Node input(lilv, LV2_CORE__InputPort);
    const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
    std::vector<float> defaults(ports, NAN);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    std::vector<std::uint32_t> audioIn;
    std::vector<std::uint32_t> audioOut;
    for (std::uint32_t p = 0; p < ports; ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        if (lilv_port_is_a(plugin, port, control.node)) {
            controls[p] = std::isnan(defaults[p]) ? 0.0f : defaults[p];
        } else if (lilv_port_is_a(plugin, port, audio.node)) {
            (lilv_port_is_a(plugin, port, input.node) ? audioIn : audioOut).push_back(p);
        } else {
            eventsIndex = p;
        }
    }
    for (auto& [index, value] : controls) {
        lilv_instance_connect_port(lilvInstance, index, &value);
    }
    inputs.assign(audioIn.size(), std::vector<float>(maxFrames));
    outputs.assign(audioOut.size(), std::vector<float>(maxFrames));
    for (std::size_t c = 0; c < audioIn.size(); ++c) {
        lilv_instance_connect_port(lilvInstance, audioIn[c], inputs[c].data());
    }
    for (std::size_t c = 0; c < audioOut.size(); ++c) {
        lilv_instance_connect_port(lilvInstance, audioOut[c], outputs[c].data());
    }
    if (eventsIndex != UINT32_MAX) {
        lilv_instance_connect_port(lilvInstance, eventsIndex, eventBuffer.data());
    }
    run({}); // an empty sequence until the first run with events
    lilv_instance_activate(lilvInstance);
}

Lv2Instance::~Lv2Instance() {
    lilv_instance_deactivate(lilvInstance);
    lilv_instance_free(lilvInstance);
}

std::vector<std::vector<float>> Lv2Instance::run(const std::vector<float>& input,
                                                 const std::vector<TimedSet>& sets) {
    const std::size_t needed = eventCapacity + sets.size() * largestSet;
    if (needed > eventBuffer.size() * 8 && eventsIndex != UINT32_MAX) {
        eventBuffer.resize(needed / 8);
        lilv_instance_connect_port(lilvInstance, eventsIndex, eventBuffer.data());
    }
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, world.mapFeature());
    lv2_atom_forge_set_buffer(&forge, reinterpret_cast<std::uint8_t*>(eventBuffer.data()),
                              eventBuffer.size() * 8);
    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head(&forge, &sequence, 0);
    for (const TimedSet& s : sets) {
        lv2_atom_forge_frame_time(&forge, s.frame);
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_object(&forge, &object, 0, world.map(LV2_PATCH__Set));
        lv2_atom_forge_key(&forge, world.map(LV2_PATCH__property));
        lv2_atom_forge_urid(&forge, world.map(s.property));
        lv2_atom_forge_key(&forge, world.map(LV2_PATCH__value));
        const std::string type = s.type;
        if (type == LV2_ATOM__Double) {
            lv2_atom_forge_double(&forge, s.value);
        } else if (type == LV2_ATOM__Int) {
            lv2_atom_forge_int(&forge, std::int32_t(s.value));
        } else if (type == LV2_ATOM__String) {
            lv2_atom_forge_string(&forge, "40", 2);
        } else {
            lv2_atom_forge_float(&forge, float(s.value));
        }
        lv2_atom_forge_pop(&forge, &object);
    }
    lv2_atom_forge_pop(&forge, &sequence);
    if (input.empty()) {
        return {};
    }
    for (auto& in : inputs) {
        std::copy(input.begin(), input.end(), in.begin());
    }
    lilv_instance_run(lilvInstance, std::uint32_t(input.size()));
    std::vector<std::vector<float>> out;
    for (const auto& o : outputs) {
        out.emplace_back(o.begin(), o.begin() + std::ptrdiff_t(input.size()));
    }
    return out;
}

const lv2::InlineSurface* Lv2Instance::picture(std::uint32_t width, std::uint32_t maxHeight) {
    const auto* display = static_cast<const lv2::InlineDisplayInterface*>(
        lilv_instance_get_extension_data(lilvInstance, lv2::inlineDisplayUri));
    if (display == nullptr) {
        throw std::runtime_error("the plug-in has no inline display");
    }
    return display->render(lilv_instance_get_handle(lilvInstance), width, maxHeight);
}

LilvState* Lv2Instance::saveState() {
    return lilv_state_new_from_instance(
        plugin, lilvInstance, world.mapFeature(), nullptr, nullptr, nullptr, nullptr,
        [](const char* symbol, void* self, std::uint32_t* size,
           std::uint32_t* type) -> const void* {
            auto* me = static_cast<Lv2Instance*>(self);
            LilvNode* s = lilv_new_string(me->world.world(), symbol);
            const LilvPort* port = lilv_plugin_get_port_by_symbol(me->plugin, s);
            lilv_node_free(s);
            const std::uint32_t index = lilv_port_get_index(me->plugin, port);
            *size = sizeof(float);
            *type = me->world.map(LV2_ATOM__Float);
            return &me->controls.at(index);
        },
        this, 0, world.features());
}

void Lv2Instance::restoreState(const LilvState* state, bool setPorts) {
    const LilvSetPortValueFunc setPort = [](const char* symbol, void* self, const void* value,
                                            std::uint32_t size, std::uint32_t type) {
        auto* me = static_cast<Lv2Instance*>(self);
        if (size != sizeof(float) || type != me->world.map(LV2_ATOM__Float)) {
            return;
        }
        LilvNode* s = lilv_new_string(me->world.world(), symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(me->plugin, s);
        lilv_node_free(s);
        std::memcpy(&me->controls.at(lilv_port_get_index(me->plugin, port)), value, sizeof(float));
    };
    lilv_state_restore(state, lilvInstance, setPorts ? setPort : nullptr, this, 0,
                       world.features());
}

namespace {

const LV2_State_Interface& stateInterface(LilvInstance* instance) {
    const auto* state = static_cast<const LV2_State_Interface*>(
        lilv_instance_get_extension_data(instance, LV2_STATE__interface));
    if (state == nullptr) {
        throw std::runtime_error("the plug-in has no state interface");
    }
    return *state;
}

} // namespace

LV2_State_Status Lv2Instance::save(Properties& out) {
    return stateInterface(lilvInstance)
        .save(
            lilv_instance_get_handle(lilvInstance),
            [](LV2_State_Handle h, std::uint32_t key, const void* value, std::size_t size,
               std::uint32_t type, std::uint32_t) {
                const auto* bytes = static_cast<const std::uint8_t*>(value);
                (*static_cast<Properties*>(h))[key] = {{bytes, bytes + size}, type};
                return LV2_STATE_SUCCESS;
            },
            &out, 0, world.features());
}

LV2_State_Status Lv2Instance::restore(const Properties& in) {
    return stateInterface(lilvInstance)
        .restore(
            lilv_instance_get_handle(lilvInstance),
            [](LV2_State_Handle h, std::uint32_t key, std::size_t* size, std::uint32_t* type,
               std::uint32_t* flags) -> const void* {
                const auto& properties = *static_cast<const Properties*>(h);
                const auto found = properties.find(key);
                if (found == properties.end()) {
                    return nullptr;
                }
                *size = found->second.body.size();
                *type = found->second.type;
                *flags = LV2_STATE_IS_POD;
                return found->second.body.data();
            },
            const_cast<Properties*>(&in), 0, world.features());
}

} // namespace orvane::test
