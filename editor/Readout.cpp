#include "editor/Readout.h"

#include "engine/Controls.h"

#include <cmath>
#include <cstdio>

namespace orvane::editor {

namespace {

std::string format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

std::string readout(std::uint32_t id, float value) {
    const double v = value;
    switch (id) {
    case parameter::drive:
    case parameter::level:
        return format("%.0f%%", v);
    case parameter::tone:
        return std::fabs(v) < 0.5 ? "FLAT" : format("%+.0f", v);
    case parameter::midFrequency:
        return value < 1000 ? format("%.0f Hz", v) : format("%.2f kHz", double(value / 1000));
    default:
        // Keeps a value just below zero from reading -0.0 dB.
        return format("%+.1f dB", std::fabs(v) < 0.05 ? 0.0 : v);
    }
}

} // namespace orvane::editor
