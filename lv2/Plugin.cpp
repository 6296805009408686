// The LV2 plug-ins of one variant, stereo and mono, and the descriptor that hosts load them by.

#include "lv2/Plugin.h"

#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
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
    for (std::uint32_t port = 0; port < controlPortCount; ++port) {
        portsSeen[port].store(defaultValues[variant.exposed[port]], std::memory_order_relaxed);
    }
}

void Plugin::connect(std::uint32_t port, void* data) {
    if (port < controlPortCount) {
        controls[port].store(static_cast<const float*>(data), std::memory_order_relaxed);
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
        renderEvents(frames, snapshot);
        meters = readMeters(engine);
    }
    publishMeters();
}

// A state restored since the last block replaces every value, drops what the queue holds and
// has the engine jump to it, as after the unit's restore. The ports seen stay as they were, so
// that a port the host set since the plug-in last read it still overrides the restored value:
// hosts that keep port values of their own set the ports beside restoring the state, and Ardour
// hands the plug-in its ports only when it runs it, so that the state it saved may hold values
// from before the last moves of its knobs.
void Plugin::takeRestored(ParameterVector& snapshot) {
    if (!restored.take(snapshot, store)) {
        return;
    }
    automation.bump();
    preparePending = true;
}

// The store is written before the port counts as seen, so that a save that finds the port seen
// finds its value in the store.
void Plugin::takeControls(ParameterVector& snapshot) {
    for (std::uint32_t port = 0; port < controlPortCount; ++port) {
        const float* control = controls[port].load(std::memory_order_relaxed);
        if (control == nullptr) {
            continue;
        }
        const float value = *control;
        if (value == portsSeen[port].load(std::memory_order_relaxed)) {
            continue;
        }
        // A value the unit would refuse leaves the parameter as it was.
        if (std::isfinite(value)) {
            const std::uint32_t id = variant.exposed[port];
            snapshot[id] = normalize(id, value);
            store[id].store(snapshot[id], std::memory_order_relaxed);
        }
        portsSeen[port].store(value, std::memory_order_release);
    }
}

// The block in parts wherever the queue needs them, each patch:Set at its frame.
void Plugin::renderEvents(std::uint32_t frames, ParameterVector& snapshot) {
    auto renderPart = [&](std::uint32_t begin, std::uint32_t end) {
        std::array<const float*, 2> from{};
        std::array<float*, 2> to{};
        for (std::uint32_t c = 0; c < channels; ++c) {
            from[c] = inputs[c] == nullptr ? nullptr : inputs[c] + begin;
            to[c] = outputs[c] == nullptr ? nullptr : outputs[c] + begin;
        }
        renderBlock(engine, automation, snapshot, from.data(), to.data(), end - begin, channels,
                    [this](std::uint32_t id, float value) {
                        store[id].store(value, std::memory_order_relaxed);
                    });
    };
    BlockChanges changes(automation, renderPart);
    if (uris) {
        forEachParameterSet(events, *uris, frames,
                            [&](std::uint32_t frame, std::uint32_t id, float value) {
                                changes.add(frame, id, value);
                            });
    }
    changes.renderTo(frames);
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
        // Held to the range the port declares; a reading that is not a number shows as the
        // lowest.
        *vuLevel = std::fmin(std::fmax(meters.level, vuLowest), vuHighest);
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
