#pragma once

#include "core/Parameters.h"
#include "numbers/NumberText.h"
#include "variants/Variant.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A plug-in's state as the formats that save their own bytes write it: a short text, a first
// line naming the variant and the format's version, then one line per parameter, its identifier
// and its value written so that it reads back to the same float, then whether it is bypassed:
//
//   OrvaneThree state 2
//   0 40
//   ...
//   8 1
//   bypass 0
//
// Version 1, written before bypass was saved, has no bypass line; it loads as not bypassed.
namespace orvane {

// Larger than any state this format writes; a longer text is no state of ours.
inline constexpr std::size_t largestStateText = 1024;

inline constexpr int stateVersion = 2;

inline std::string stateHeader(const Variant& variant, int version = stateVersion) {
    return std::string(variant.name) + " state " + std::to_string(version);
}

constexpr std::string_view bypassLine(bool bypassed) {
    return bypassed ? "bypass 1" : "bypass 0";
}

// What a state text holds.
struct SavedState {
    std::array<double, parameterCount> values;
    bool bypassed;
};

// All nine values, exposed or not, and the bypass.
inline std::string stateText(const Variant& variant, const ParameterVector& values, bool bypassed) {
    std::string text = stateHeader(variant) + "\n";
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        text += std::to_string(id) + " " + numbertext::general(double(values[id]), 9) + "\n";
    }
    return text.append(bypassLine(bypassed)) + "\n";
}

// A value as the state text holds it. Texts written before the writer kept to the C locale may
// hold a decimal comma ("37,5" under de_DE); a line holds one number, so the comma is plain.
inline std::optional<double> stateNumber(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return numbertext::read(text);
    }
    std::string pointed(text);
    pointed[comma] = '.';
    return numbertext::read(pointed);
}

// The nine values and the bypass of a text written for `variant`: nothing unless it is whole,
// this variant's header of either version, each of the nine identifiers once, each value a
// number, the bypass line in version 2, and nothing else. Whether the values are ones a restore
// takes is the instance's to check (Instance::load).
inline std::optional<SavedState> stateValues(const Variant& variant, std::string_view text) {
    if (text.size() > largestStateText) {
        return std::nullopt;
    }
    const auto line = [&text]() -> std::optional<std::string_view> {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view l = text.substr(0, end);
        text.remove_prefix(end + 1);
        return l;
    };
    const std::optional<std::string_view> header = line();
    const bool withBypass = header == std::optional<std::string_view>(stateHeader(variant));
    if (!withBypass && header != std::optional<std::string_view>(stateHeader(variant, 1))) {
        return std::nullopt;
    }
    std::array<double, parameterCount> values{};
    std::array<bool, parameterCount> seen{};
    for (std::uint32_t k = 0; k < parameterCount; ++k) {
        const std::optional<std::string_view> l = line();
        if (!l) {
            return std::nullopt;
        }
        const char* first = l->data();
        const char* last = l->data() + l->size();
        std::uint32_t id = 0;
        const auto [afterId, idError] = std::from_chars(first, last, id);
        if (idError != std::errc() || id >= parameterCount || seen[id] || afterId == last ||
            *afterId != ' ') {
            return std::nullopt;
        }
        const std::optional<double> value = stateNumber(std::string_view(afterId + 1, last));
        if (!value) {
            return std::nullopt;
        }
        seen[id] = true;
        values[id] = *value;
    }
    bool bypassed = false;
    if (withBypass) {
        const std::optional<std::string_view> l = line();
        if (l != bypassLine(false) && l != bypassLine(true)) {
            return std::nullopt;
        }
        bypassed = *l == bypassLine(true);
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return SavedState{values, bypassed};
}

} // namespace orvane
