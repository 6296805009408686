#pragma once

#include "core/Parameters.h"
#include "numbers/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

// A parameter's value as text, the way its definition writes it, and back: the panel's readouts
// and the texts hosts show and accept.
namespace orvane {

namespace detail {

inline bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

inline std::string_view trimmed(std::string_view t) {
    const auto space = [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    };
    while (!t.empty() && space(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && space(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

} // namespace detail

// "37%", "FLAT", "+12", "447 Hz", "1.00 kHz", "-3.5 dB", "On". Numbers are written from the float
// the parameter holds; a switch reads On from one half up.
inline std::string valueText(const Definition& d, double value) {
    using numbertext::fixed;
    const float f = static_cast<float>(value);
    const double v = f;
    switch (d.text) {
    case ValueText::percent:
        return fixed(v, 0) + "%";
    case ValueText::tilt:
        return std::fabs(v) < 0.5 ? "FLAT" : fixed(v, 0, true);
    case ValueText::frequency:
        return f < 1000 ? fixed(v, 0) + " Hz" : fixed(double(f / 1000), 2) + " kHz";
    case ValueText::decibels:
        // Keeps a value just below zero from reading -0.0 dB.
        return fixed(std::fabs(v) < 0.05 ? 0.0 : v, 1, true) + " dB";
    case ValueText::onOff:
        break;
    }
    return value >= 0.5 ? "On" : "Off";
}

// The value a text stands for: what valueText writes, also without its unit, in other case or
// with spaces around it; a frequency also in kHz. Nothing for any other text.
inline std::optional<double> parseValue(const Definition& d, std::string_view text) {
    using detail::sameWord;
    const std::string_view t = detail::trimmed(text);
    if (d.text == ValueText::onOff && (sameWord(t, "on") || sameWord(t, "off"))) {
        return sameWord(t, "on") ? 1.0 : 0.0;
    }
    if (d.text == ValueText::tilt && sameWord(t, "flat")) {
        return 0.0;
    }
    double v = 0;
    const char* end = numbertext::readPrefix(t.data(), t.data() + t.size(), v);
    if (end == nullptr || !std::isfinite(v)) {
        return std::nullopt;
    }
    const std::string_view unit = detail::trimmed(t.substr(std::size_t(end - t.data())));
    if (d.text == ValueText::frequency && sameWord(unit, "khz")) {
        return v * 1000;
    }
    if (unit.empty() || sameWord(unit, unitSymbol(d.unit))) {
        return v;
    }
    return std::nullopt;
}

} // namespace orvane
