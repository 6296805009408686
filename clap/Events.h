#pragma once

#include "clap/Plugin.h"
#include "clap/abi/Clap.h"
#include "core/Parameters.h"
#include "variants/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvane::clap {

// A value event for one of the plug-in's parameters, its value normalised as the unit normalises
// a value set by a host: held to the range, the switches rounded (the bypass at 0.5).
struct Change {
    std::uint32_t frame;
    clap_id id;
    float value;
};

// Any thread. The change an event carries, its frame held inside a block of `frames`; nothing
// for another kind of event, a parameter this plug-in does not list or a value that is not a
// number, which the plug-in passes over as the unit refuses what it cannot take.
inline std::optional<Change> changeOf(const clap_event_header_t* event, std::uint32_t frames,
                                      const Variant& variant) {
    if (event == nullptr || event->space_id != clapCoreEventSpace ||
        event->type != clapEventParamValue || event->size < sizeof(clap_event_param_value_t)) {
        return std::nullopt;
    }
    const auto& set = *reinterpret_cast<const clap_event_param_value_t*>(event);
    if (!std::isfinite(set.value) ||
        (set.param_id != bypassId &&
         (set.param_id >= parameterCount || !variant.exposes(set.param_id)))) {
        return std::nullopt;
    }
    const std::uint32_t frame = std::min(event->time, frames > 0 ? frames - 1 : 0);
    if (set.param_id == bypassId) {
        return Change{frame, bypassId, set.value >= 0.5 ? 1.0f : 0.0f};
    }
    const Definition& d = definitions[set.param_id];
    return Change{frame, set.param_id,
                  normalize(set.param_id, static_cast<float>(std::clamp<double>(
                                              set.value, d.minimum, d.maximum)))};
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
