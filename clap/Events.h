#pragma once

#include "clap/ClapPlugin.h"
#include "clap/abi/Clap.h"
#include "core/HostParameters.h"
#include "variants/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvane::clap {

// A value event for one of the plug-in's listed parameters, cleaned up as the core cleans up
// what a host sends (core/HostParameters.h).
struct Change {
    std::uint32_t frame;
    clap_id id;
    float value;
};

// Any thread. The change an event carries, inside a block of `frames`; nothing for another kind
// of event or one the core passes over.
inline std::optional<Change> changeOf(const clap_event_header_t* event, std::uint32_t frames,
                                      const Variant& variant) {
    if (event == nullptr || event->space_id != clapCoreEventSpace ||
        event->type != clapEventParamValue || event->size < sizeof(clap_event_param_value_t)) {
        return std::nullopt;
    }
    const auto& set = *reinterpret_cast<const clap_event_param_value_t*>(event);
    const std::optional<float> value = incomingValue(variant, set.param_id, set.value);
    if (!value) {
        return std::nullopt;
    }
    return Change{incomingFrame(event->time, frames), set.param_id, *value};
}

// Calls f(change) for each change in the list, in its order.
template <class F>
void forEachChange(const clap_input_events_t* in, std::uint32_t frames, const Variant& variant,
                   F&& f) {
    if (in == nullptr || in->size == nullptr || in->get == nullptr) {
        return;
    }
    const std::uint32_t count = in->size(in);
    for (std::uint32_t k = 0; k < count; ++k) {
        if (const std::optional<Change> change = changeOf(in->get(in, k), frames, variant)) {
            f(*change);
        }
    }
}

} // namespace orvane::clap
