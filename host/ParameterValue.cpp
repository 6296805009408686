#include "ParameterValue.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvane::host {

namespace {

// Whether a number from_chars found out of a double's range is one too near zero rather than
// too large: its exponent is negative, or without one it has no whole part.
bool tiny(std::string_view text) {
    const auto e = text.find_first_of("eE");
    if (e != std::string_view::npos) {
        return e + 1 < text.size() && text[e + 1] == '-';
    }
    const auto digits = text.find_first_not_of("+-");
    return digits != std::string_view::npos && (text[digits] == '0' || text[digits] == '.');
}

} // namespace

ParameterValue parameterValue(std::string_view text) {
    const std::string quotedText = "'" + std::string(text) + "'";
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() || error == std::errc::invalid_argument ||
        (error == std::errc() && !std::isfinite(value))) {
        return {0, quotedText + " is not a number"};
    }
    const bool tooLarge = error == std::errc::result_out_of_range
                              ? !tiny(text)
                              : std::abs(value) > double(std::numeric_limits<float>::max());
    if (tooLarge) {
        return {0, quotedText + " is beyond the largest value a parameter can take (3.4e38)"};
    }
    return {error == std::errc() ? float(value) : 0.0f, {}};
}

} // namespace orvane::host
