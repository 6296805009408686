// The LV2 plug-ins of every variant, stereo and mono, and the descriptors hosts load them by; each
// variant's bundle carries a copy of the binary, its Turtle naming its own plug-ins.

#include "lv2/Lv2Plugin.h"

#include <lv2/core/lv2.h>

#include <array>
#include <cmath>
#include <new>
#include <string>

namespace orvane::lv2 {

Plugin::Plugin(const Variant& variant, double rate, std::uint32_t channelCount,
               const LV2_URID_Map* map, const QueueDraw* draw)
    : instance(variant), ports(portLayout(variant)), channels(channelCount), queueDraw(draw) {
    if (map != nullptr) {
        uris.emplace(*map);
    }
    instance.activate(rate);
    for (std::uint32_t port = 0; port < ports.controls; ++port) {
        portsSeen[port].store(defaultValues[variant.exposed[port]], std::memory_order_relaxed);
    }
}

void Plugin::connect(std::uint32_t port, void* data) {
    if (port < ports.controls) {
        controls[port].store(static_cast<const float*>(data), std::memory_order_relaxed);
    } else if (port == ports.vu) {
        vuLevel = static_cast<float*>(data);
    } else if (port == ports.gainReduction) {
        gainReduction = static_cast<float*>(data);
    } else if (port == ports.enabled) {
        enabled = static_cast<const float*>(data);
    } else if (port == ports.events) {
        events = static_cast<const LV2_Atom_Sequence*>(data);
    } else if (port < ports.firstAudio + channels) {
        inputs[port - ports.firstAudio] = static_cast<const float*>(data);
    } else if (port < ports.firstAudio + 2 * channels) {
        outputs[port - ports.firstAudio - channels] = static_cast<float*>(data);
    }
}

void Plugin::activate() {
    instance.reset();
}

// The ports first, then bypass (`enabled` at 0), then the timed changes. A restored state taken
// at the block's start leaves the ports seen as they were, so that a port the host set since the
// plug-in last read it still overrides the restored value: hosts that keep port values of their
// own set the ports beside restoring the state, and Ardour hands the plug-in its ports only when
// it runs it, so that the state it saved may hold values from before the last moves of its knobs.
void Plugin::run(std::uint32_t frames) {
    bool connected = true;
    for (std::uint32_t c = 0; c < channels; ++c) {
        connected = connected && inputs[c] != nullptr && outputs[c] != nullptr;
    }
    // Without its buffers the block renders nothing, its changes aside.
    const std::uint32_t rendered = connected ? frames : 0;
    instance.process(inputs.data(), outputs.data(), rendered, channels, [&](auto& changes) {
        takeControls(changes);
        changes.bypass(0, enabled != nullptr && !(*enabled > 0));
        if (uris) {
            forEachParameterSet(events, *uris, instance.variant(), rendered,
                                [&](std::uint32_t frame, std::uint32_t id, float value) {
                                    changes.step(frame, id, value);
                                });
        }
    });
    publishMeters();
}

// The store is written before the port counts as seen, so that a save that finds the port seen
// finds its value in the store.
template <class ChangeStream>
void Plugin::takeControls(ChangeStream& changes) {
    for (std::uint32_t port = 0; port < ports.controls; ++port) {
        const std::optional<float> value = portMoved(port, std::memory_order_relaxed);
        if (!value) {
            continue;
        }
        // A value the unit would refuse leaves the parameter as it was.
        const std::uint32_t id = instance.variant().exposed[port];
        if (const std::optional<float> held = incomingValue(instance.variant(), id, *value)) {
            changes.set(id, *held);
        }
        portsSeen[port].store(*value, std::memory_order_release);
    }
}

std::optional<float> Plugin::portMoved(std::uint32_t port, std::memory_order order) const {
    const float* control = controls[port].load(std::memory_order_relaxed);
    if (control == nullptr) {
        return std::nullopt;
    }
    const float value = *control;
    return value == portsSeen[port].load(order) ? std::nullopt : std::optional(value);
}

MeterReading Plugin::shownMeters() const {
    const MeterReading meters = instance.meters();
    // The level held to the range its port declares; a reading that is not a number shows as the
    // lowest.
    return {std::fmin(std::fmax(meters.level, vuLowest), vuHighest), meters.reduction};
}

// The host hears of new readings only: a bypassed or silent strip costs it no redraws.
void Plugin::publishMeters() {
    const MeterReading meters = shownMeters();
    if (vuLevel != nullptr) {
        *vuLevel = meters.level;
    }
    if (gainReduction != nullptr) {
        *gainReduction = meters.reduction;
    }
    if (meters.level != published.level || meters.reduction != published.reduction) {
        published = meters;
        if (queueDraw != nullptr) {
            queueDraw->queueDraw(queueDraw->handle);
        }
    }
}

InlineSurface* Plugin::renderPicture(std::uint32_t width, std::uint32_t maxHeight) {
    return picture.draw(shownMeters(), width, maxHeight);
}

namespace {

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double rate, const char*,
                       const LV2_Feature* const* features);

Plugin& pluginOf(LV2_Handle instance) {
    return *static_cast<Plugin*>(instance);
}

void connect(LV2_Handle instance, std::uint32_t port, void* data) {
    pluginOf(instance).connect(port, data);
}

void activate(LV2_Handle instance) {
    pluginOf(instance).activate();
}

void run(LV2_Handle instance, std::uint32_t frames) {
    pluginOf(instance).run(frames);
}

void cleanup(LV2_Handle instance) {
    delete &pluginOf(instance);
}

LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      std::uint32_t, const LV2_Feature* const*) {
    return pluginOf(instance).save(store, handle);
}

LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, std::uint32_t, const LV2_Feature* const*) {
    return pluginOf(instance).restore(retrieve, handle);
}

InlineSurface* renderPicture(LV2_Handle instance, std::uint32_t width, std::uint32_t maxHeight) {
    return pluginOf(instance).renderPicture(width, maxHeight);
}

const void* extensionData(const char* uri) {
    static constexpr LV2_State_Interface state{save, restore};
    static constexpr InlineDisplayInterface picture{renderPicture};
    const std::string_view asked(uri);
    if (asked == LV2_STATE__interface) {
        return &state;
    }
    return asked == inlineDisplayUri ? &picture : nullptr;
}

// The stereo and the mono plug-in of every variant, in the order of `variants`.
struct Descriptors {
    std::array<std::string, 2 * variants.size()> uris;
    std::array<LV2_Descriptor, 2 * variants.size()> plugins;

    Descriptors() {
        for (std::size_t k = 0; k < plugins.size(); ++k) {
            const Variant& variant = variants[k / 2];
            uris[k] = k % 2 == 0 ? pluginUri(variant) : monoPluginUri(variant);
            plugins[k] = {uris[k].c_str(), instantiate, connect,      activate, run,
                          nullptr,         cleanup,     extensionData};
        }
    }
};

const Descriptors descriptors;

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double rate, const char*,
                       const LV2_Feature* const* features) {
    const auto k = std::size_t(descriptor - descriptors.plugins.data());
    if (k >= descriptors.plugins.size() || !supportsRate(rate)) {
        return nullptr;
    }
    const LV2_URID_Map* map = nullptr;
    const QueueDraw* queueDraw = nullptr;
    for (auto f = features; f != nullptr && *f != nullptr; ++f) {
        const std::string_view uri((*f)->URI);
        if (uri == LV2_URID__map) {
            map = static_cast<const LV2_URID_Map*>((*f)->data);
        } else if (uri == queueDrawUri) {
            queueDraw = static_cast<const QueueDraw*>((*f)->data);
        }
    }
    return new (std::nothrow) Plugin(variants[k / 2], rate, k % 2 == 0 ? 2 : 1, map, queueDraw);
}

} // namespace

} // namespace orvane::lv2

// Host thread: the one symbol the plug-in binary exports.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    const auto& plugins = orvane::lv2::descriptors.plugins;
    return index < plugins.size() ? &plugins[index] : nullptr;
}
