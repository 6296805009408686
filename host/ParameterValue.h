#pragma once

#include <string>
#include <string_view>

namespace orvane::host {

// A parameter value as typed: a decimal number a 32-bit float holds. One nearer zero than a
// float can tell from zero reads as zero; one beyond a float's range is refused, since no
// parameter reaches it and the conversion would not be defined.
struct ParameterValue {
    float value = 0;
    std::string refusal; // empty when the text is a value, else why it is none, as a clause
};

ParameterValue parameterValue(std::string_view text);

} // namespace orvane::host
