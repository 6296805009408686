#pragma once

#include "core/Parameters.h"
#include "variants/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// What hosts see of the parameters, whatever the format: the parameters they list, the bypass
// among them, and how what a host sends is cleaned up before the instance takes it. Each format
// only says these in its own words.
namespace orvane {

// The bypass, listed after the variant's parameters under an identifier outside the nine, so
// that theirs stay the parameters' own. Each format marks it as its hosts' bypass.
inline constexpr std::uint32_t bypassId = 1000;
inline constexpr Definition bypassDefinition{
    "Bypass", "", Unit::none, 0, 1, 0, true, false, false, Taper::linear, ValueText::onOff};

// How many parameters hosts list: the variant's exposed ones, then the bypass.
inline std::size_t listedCount(const Variant& shown) {
    return shown.exposed.size() + 1;
}

// The identifier listed at `index`, or nothing past the list.
inline std::optional<std::uint32_t> listedId(const Variant& shown, std::size_t index) {
    if (index < shown.exposed.size()) {
        return shown.exposed[index];
    }
    return index == shown.exposed.size() ? std::optional(bypassId) : std::nullopt;
}

// The definition of a listed identifier, or null for one hosts are not given.
inline const Definition* listedDefinition(const Variant& shown, std::uint32_t id) {
    if (id == bypassId) {
        return &bypassDefinition;
    }
    return id < parameterCount && shown.exposes(id) ? &definitions[id] : nullptr;
}

// A value a host sends for an identifier, as the instance takes it: held to the range, a switch
// (the bypass too) on from one half. Nothing for an identifier not listed or a value that is no
// number, which the plug-in passes over.
inline std::optional<float> incomingValue(const Variant& shown, std::uint32_t id, double value) {
    const Definition* d = listedDefinition(shown, id);
    if (d == nullptr || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (d->isSwitch) {
        return value >= 0.5 * (double(d->minimum) + double(d->maximum)) ? d->maximum : d->minimum;
    }
    return static_cast<float>(std::clamp(value, double(d->minimum), double(d->maximum)));
}

// The same for a value sent as a fraction 0 to 1 of the range (fractionOf).
inline std::optional<float> incomingFraction(const Variant& shown, std::uint32_t id,
                                             double fraction) {
    const Definition* d = listedDefinition(shown, id);
    if (d == nullptr || !std::isfinite(fraction)) {
        return std::nullopt;
    }
    return incomingValue(shown, id, valueAt(*d, fraction));
}

// A frame a host gives for a change inside a block of `frames`, held to the block: a change
// timed past its end lands on its last frame, one before its start on its first. A block of no
// frames (a flush) has its changes at 0.
inline std::uint32_t incomingFrame(std::int64_t frame, std::uint32_t frames) {
    return std::uint32_t(std::clamp<std::int64_t>(frame, 0, frames > 0 ? frames - 1 : 0));
}

} // namespace orvane
