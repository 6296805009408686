// The LV2 plug-ins of one variant, stereo and mono, and the descriptor that hosts load them by.

#include "lv2/Plugin.h"

#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>

namespace orvane::lv2 {

Plugin::Plugin(double rate, std::uint32_t channelCount, const LV2_URID_Map* map)
    : sampleRate(rate), channels(channelCount) {
    if (map != nullptr) {
        uris.emplace(*map);
    }
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        store[id].store(defaultValues[id], std::memory_order_relaxed);
    }
    portsSeen.fill(std::numeric_limits<float>::quiet_NaN());
}

void Plugin::connect(std::uint32_t port, void* data) {
    if (port < controlPortCount) {
        controls[port] = static_cast<const float*>(data);
    } else if (port == vuPort) {
        vuLevel = static_cast<float*>(data);
    } else if (port == gainReductionPort) {
        gainReduction = static_cast<float*>(data);
    } else if (port == enabledPort) {
        enabled = static_cast<const float*>(data);
    } else if (port == eventsPort) {
        events = static_cast<const LV2_Atom_Sequence*>(data);
    } else if (port < firstAudioPort + channels) {
        inputs[port - firstAudioPort] = static_cast<const float*>(data);
    } else if (port < portCount(channels)) {
        outputs[port - firstAudioPort - channels] = static_cast<float*>(data);
    }
}

// As the unit's Reset: queued changes dropped, the engine prepared afresh at the next block from
// the values then in force, the meters at rest.
void Plugin::activate() {
    automation.bump();
    preparePending = true;
    meters = {meterRest, 0};
}

void Plugin::run(std::uint32_t frames) {
    ParameterVector snapshot;
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        snapshot[id] = store[id].load(std::memory_order_relaxed);
    }
    takeRestored(snapshot);
    takeControls(snapshot);

    bool connected = true;
    for (std::uint32_t c = 0; c < channels; ++c) {
        connected = connected && inputs[c] != nullptr && outputs[c] != nullptr;
    }
    // Bypassed as the unit's bypass is: the input passes unchanged and the engine does not run,
    // so the meters keep their readings. Changes still reach the store, to act when enabled.
    if (enabled != nullptr && !(*enabled > 0)) {
        bypass(frames, snapshot);
    } else if (connected || frames == 0) {
        if (preparePending) {
            engine.prepare(sampleRate, snapshot);
            preparePending = false;
        }
        queueEvents(frames);
        renderBlock(engine, automation, snapshot, inputs.data(), outputs.data(), frames, channels,
                    [this](std::uint32_t id, float value) {
                        store[id].store(value, std::memory_order_relaxed);
                    });
        meters = readMeters(engine);
    }
    publishMeters();
}

// A state restored since the last block replaces every value, drops what the queue holds and
// has the engine jump to it, as after the unit's restore. The ports in force now become the
// ones seen, so that they override the restored values only once the host moves them.
void Plugin::takeRestored(ParameterVector& snapshot) {
    if (!restored.take(snapshot, store)) {
        return;
    }
    automation.bump();
    preparePending = true;
    for (std::uint32_t port = 0; port < controlPortCount; ++port) {
        if (controls[port] != nullptr) {
            portsSeen[port] = *controls[port];
        }
    }
}

void Plugin::takeControls(ParameterVector& snapshot) {
    for (std::uint32_t port = 0; port < controlPortCount; ++port) {
        if (controls[port] == nullptr) {
            continue;
        }
        const float value = *controls[port];
        if (value == portsSeen[port]) {
            continue;
        }
        portsSeen[port] = value;
        // A value the unit would refuse leaves the parameter as it was.
        if (std::isfinite(value)) {
            const std::uint32_t id = variant.exposed[port];
            snapshot[id] = normalize(id, value);
            store[id].store(snapshot[id], std::memory_order_relaxed);
        }
    }
}

void Plugin::queueEvents(std::uint32_t frames) {
    if (!uris) {
        return;
    }
    forEachParameterSet(
        events, *uris, frames, [this](std::uint32_t frame, std::uint32_t id, float value) {
            velmorstrip::Event event;
            event.offset = frame;
            event.parameter = id;
            event.startValue = value;
            automation.push(event); // a refusal drops all queued changes, as it does in the unit
        });
}

void Plugin::bypass(std::uint32_t frames, ParameterVector& snapshot) {
    if (uris) {
        forEachParameterSet(events, *uris, frames,
                            [&](std::uint32_t, std::uint32_t id, float value) {
                                snapshot[id] = value;
                                store[id].store(value, std::memory_order_relaxed);
                            });
    }
    for (std::uint32_t c = 0; c < channels; ++c) {
        if (inputs[c] != nullptr && outputs[c] != nullptr && inputs[c] != outputs[c]) {
            std::copy_n(inputs[c], frames, outputs[c]);
        }
    }
}

void Plugin::publishMeters() {
    if (vuLevel != nullptr) {
        *vuLevel = meters.level;
    }
    if (gainReduction != nullptr) {
        *gainReduction = meters.reduction;
    }
}

namespace {

template <std::uint32_t channels>
LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) {
    if (!supportsRate(rate)) {
        return nullptr;
    }
    const LV2_URID_Map* map = nullptr;
    for (auto f = features; f != nullptr && *f != nullptr; ++f) {
        if (std::string_view((*f)->URI) == LV2_URID__map) {
            map = static_cast<const LV2_URID_Map*>((*f)->data);
        }
    }
    return new (std::nothrow) Plugin(rate, channels, map);
}

Plugin& self(LV2_Handle instance) {
    return *static_cast<Plugin*>(instance);
}

void connect(LV2_Handle instance, std::uint32_t port, void* data) {
    self(instance).connect(port, data);
}

void activate(LV2_Handle instance) {
    self(instance).activate();
}

void run(LV2_Handle instance, std::uint32_t frames) {
    self(instance).run(frames);
}

void cleanup(LV2_Handle instance) {
    delete &self(instance);
}

LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle,
                      std::uint32_t, const LV2_Feature* const*) {
    return self(instance).save(store, handle);
}

LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle handle, std::uint32_t, const LV2_Feature* const*) {
    return self(instance).restore(retrieve, handle);
}

const void* extensionData(const char* uri) {
    static constexpr LV2_State_Interface state{save, restore};
    return std::string_view(uri) == LV2_STATE__interface ? &state : nullptr;
}

const std::string stereoUri = pluginUri();
const std::string monoUri = monoPluginUri();

const LV2_Descriptor descriptors[] = {
    {stereoUri.c_str(), instantiate<2>, connect, activate, run, nullptr, cleanup, extensionData},
    {monoUri.c_str(), instantiate<1>, connect, activate, run, nullptr, cleanup, extensionData},
};

} // namespace

} // namespace orvane::lv2

// Host thread: the one symbol the plug-in binary exports.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    return index < std::size(orvane::lv2::descriptors) ? &orvane::lv2::descriptors[index] : nullptr;
}
