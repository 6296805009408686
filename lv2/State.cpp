// Saving and restoring the nine parameter values through the LV2 state extension.

#include "lv2/Lv2Plugin.h"

#include <array>
#include <cmath>
#include <optional>

namespace orvane::lv2 {

// All nine values, exposed or not, as atom:Float under their parameter URIs, as the unit saves
// all nine in its state.
LV2_State_Status Plugin::save(LV2_State_Store_Function storeValue, LV2_State_Handle handle) const {
    if (!uris) {
        return LV2_STATE_ERR_NO_FEATURE;
    }
    const ParameterVector values = valuesInForce();
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        const LV2_State_Status status =
            storeValue(handle, uris->parameters[id], &values[id], sizeof values[id],
                       uris->atomFloat, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
        if (status != LV2_STATE_SUCCESS) {
            return status;
        }
    }
    return LV2_STATE_SUCCESS;
}

// The values the next block renders with, by the rule run follows: a control port the host set
// since the plug-in last read it gives its value, and the store (a restored state's values
// included) the rest. So a host that saves before the plug-in runs again, or while it does not
// run it at all (bypassed), saves what its ports show.
ParameterVector Plugin::valuesInForce() const {
    ParameterVector values = instance.values();
    for (std::uint32_t port = 0; port < ports.controls; ++port) {
        const std::uint32_t id = instance.variant().exposed[port];
        const std::optional<float> moved = portMoved(port, std::memory_order_acquire);
        const std::optional<float> taken =
            moved ? incomingValue(instance.variant(), id, *moved) : std::nullopt;
        values[id] = taken ? *taken : instance.store().get(id);
    }
    return values;
}

// Nothing changes unless all nine values are there, each a number that the instance takes as a
// state's: finite, within range, whole for the switch.
LV2_State_Status Plugin::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle) {
    if (!uris) {
        return LV2_STATE_ERR_NO_FEATURE;
    }
    std::array<double, parameterCount> values{};
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        std::size_t size = 0;
        std::uint32_t type = 0;
        std::uint32_t flags = 0;
        const void* body = retrieve(handle, uris->parameters[id], &size, &type, &flags);
        if (body == nullptr) {
            return LV2_STATE_ERR_NO_PROPERTY;
        }
        const std::optional<double> v =
            size <= sizeof(double) ? uris->number(type, std::uint32_t(size), body) : std::nullopt;
        if (!v) {
            return LV2_STATE_ERR_BAD_TYPE;
        }
        values[id] = *v;
    }
    return instance.load(values) ? LV2_STATE_SUCCESS : LV2_STATE_ERR_UNKNOWN;
}

} // namespace orvane::lv2
