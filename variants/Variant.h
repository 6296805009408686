#pragma once

#include "engine/Controls.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace orvane {

// Where the panel's knobs stand: the centre x of knob i is (i·step) / divisor + first, the
// product taken in unsigned integers, the rest in double precision.
struct KnobRow {
    double first;
    std::uint32_t step;
    double divisor;

    constexpr double centre(std::size_t i) const {
        return static_cast<double>(static_cast<std::uint32_t>(i) * step) / divisor + first;
    }
};

// What distinguishes one deliverable from the others.
struct Variant {
    std::string_view name;
    Equaliser equaliser;
    // The identifiers hosts may list, describe, set and schedule, in list order. The panel shows
    // them in the same order, left to right, the last (Low Cut) as the switch at its left end.
    std::span<const std::uint32_t> exposed;
    std::string_view title; // engraved on the panel
    KnobRow knobRow;

    // The panel's knobs, left to right: every exposed control but the Low Cut switch.
    constexpr std::span<const std::uint32_t> knobs() const {
        return exposed.first(exposed.size() - 1);
    }

    constexpr bool exposes(std::uint32_t id) const {
        return std::find(exposed.begin(), exposed.end(), id) != exposed.end();
    }
};

namespace exposure {
using namespace parameter;
inline constexpr std::array<std::uint32_t, 5> one{drive, tone, level, output, lowCut};
inline constexpr std::array<std::uint32_t, 6> two{drive, bass, treble, level, output, lowCut};
inline constexpr std::array<std::uint32_t, 8> three{drive,  bass,  midFrequency, midGain,
                                                    treble, level, output,       lowCut};
} // namespace exposure

inline constexpr std::array<Variant, 3> variants{{
    {"OrvaneOne", Equaliser::tilt, exposure::one, "ORVANE ONE", {190, 180, 1}},
    {"OrvaneTwo", Equaliser::shelves, exposure::two, "ORVANE TWO", {178, 141, 1}},
    {"OrvaneThree", Equaliser::shelvesAndBell, exposure::three, "ORVANE THREE", {157, 599, 6}},
}};

// The variant of that name (e.g. "OrvaneThree"), or null.
constexpr const Variant* variantNamed(std::string_view name) {
    for (const Variant& v : variants) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

static_assert(
    [] {
        for (const Variant& v : variants) {
            for (std::size_t i = 0; i < v.exposed.size(); ++i) {
                if (v.exposed[i] >= parameterCount ||
                    std::count(v.exposed.begin(), v.exposed.end(), v.exposed[i]) != 1) {
                    return false;
                }
            }
        }
        return true;
    }(),
    "each variant exposes distinct identifiers from 0 to 8");

static_assert(
    [] {
        for (const Variant& v : variants) {
            if (v.exposed.empty() || v.exposed.back() != parameter::lowCut) {
                return false;
            }
        }
        return true;
    }(),
    "each variant lists Low Cut last, so that the rest are its knobs");

} // namespace orvane
