#pragma once

#include <string_view>

// The two finish images' file names, as the generator writes them and every editor reads them.
// Spelled as macros too, for the CLAP module, which has the assembler read the files in.
#define ORVANE_HARDWARE_FILE "Torvik76-Clean.png"
#define ORVANE_CHASSIS_FILE "Torvik-Blank-Panel.png"

namespace orvane::finish {

// The unit's front with its parts, blank elsewhere.
inline constexpr std::string_view hardwareFile = ORVANE_HARDWARE_FILE;
// The bare chassis front.
inline constexpr std::string_view chassisFile = ORVANE_CHASSIS_FILE;

} // namespace orvane::finish
