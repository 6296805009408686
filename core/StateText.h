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
// and its value written so that it reads back to the same float:
//
//   OrvaneThree state 1
//   0 40
//   ...
//   8 1
namespace orvane {

// Larger than any state this format writes; a longer text is no state of ours.
inline constexpr std::size_t largestStateText = 1024;

inline std::string stateHeader(const Variant& variant) {
    return std::string(variant.name) + " state 1";
}

// All nine values, exposed or not.
inline std::string stateText(const Variant& variant, const ParameterVector& values) {
    std::string text = stateHeader(variant) + "\n";
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        text += std::to_string(id) + " " + numbertext::general(double(values[id]), 9) + "\n";
    }
    return text;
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

// The nine values of a text written for `variant`: nothing unless it is whole, this variant's
// header, each of the nine identifiers once, each value a number, and nothing else. Whether the
// values are ones a restore takes is the instance's to check (Instance::load).
inline std::optional<std::array<double, parameterCount>> stateValues(const Variant& variant,
                                                                     std::string_view text) {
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
    if (line() != std::optional<std::string_view>(stateHeader(variant))) {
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
    if (!text.empty()) {
        return std::nullopt;
    }
    return values;
}

} // namespace orvane
