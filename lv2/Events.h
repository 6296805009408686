#pragma once

#include "core/HostParameters.h"
#include "lv2/Ports.h"
#include "variants/Variant.h"

#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvane::lv2 {

// The URIDs the plug-in reads timed events and state by, mapped once at instantiation.
struct Uris {
    explicit Uris(const LV2_URID_Map& map);

    LV2_URID atomFloat;
    LV2_URID atomDouble;
    LV2_URID atomInt;
    LV2_URID atomLong;
    LV2_URID atomUrid;
    LV2_URID atomObject;
    LV2_URID atomBlank;
    LV2_URID atomFrameTime;
    LV2_URID patchSet;
    LV2_URID patchProperty;
    LV2_URID patchValue;
    std::array<LV2_URID, parameterCount> parameters; // parameterUri(id)

    // The identifier whose parameterUri maps to urid, or parameterCount.
    std::uint32_t parameterOf(LV2_URID urid) const;

    // The value of a float, double, int or long atom body of that type and size.
    std::optional<double> number(LV2_URID type, std::uint32_t size, const void* body) const;
};

// Render thread. Calls f(frame, id, value) for every patch:Set in the sequence whose property is
// a parameter this variant exposes and whose value is a finite number, value and frame cleaned
// up as the core cleans up what a host sends; a sequence timed in anything but frames lands at
// frame 0. Anything else is passed over, as an effect unit refuses what it cannot take.
template <class F>
void forEachParameterSet(const LV2_Atom_Sequence* sequence, const Uris& uris,
                         const Variant& variant, std::uint32_t frames, F&& f) {
    if (sequence == nullptr) {
        return;
    }
    const bool timedInFrames =
        sequence->body.unit == 0 || sequence->body.unit == uris.atomFrameTime;
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event) {
        if (event->body.type != uris.atomObject && event->body.type != uris.atomBlank) {
            continue;
        }
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        if (object->body.otype != uris.patchSet) {
            continue;
        }
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, uris.patchProperty, &property, uris.patchValue, &value, 0);
        if (property == nullptr || value == nullptr || property->type != uris.atomUrid ||
            property->size != sizeof(LV2_URID)) {
            continue;
        }
        const std::uint32_t id =
            uris.parameterOf(reinterpret_cast<const LV2_Atom_URID*>(property)->body);
        const std::optional<double> v = uris.number(value->type, value->size, value + 1);
        const std::optional<float> held =
            v && id < parameterCount ? incomingValue(variant, id, *v) : std::nullopt;
        if (!held) {
            continue;
        }
        f(timedInFrames ? incomingFrame(event->time.frames, frames) : 0, id, *held);
    }
}

} // namespace orvane::lv2
