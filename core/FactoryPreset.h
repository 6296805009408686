#pragma once

#include <string_view>

// The one factory preset, every parameter at its default. A macro, since the platform's constant
// strings are made from literals.
#define ORVANE_FACTORY_PRESET_NAME "Clean Console"

namespace orvane {

inline constexpr std::string_view factoryPresetName = ORVANE_FACTORY_PRESET_NAME;

} // namespace orvane
