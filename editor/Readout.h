#pragma once

#include <cstdint>
#include <string>

namespace orvane::editor {

// The live value shown under a knob: "37%", "FLAT", "+12", "447 Hz", "1.00 kHz", "-3.5 dB".
std::string readout(std::uint32_t id, float value);

} // namespace orvane::editor
