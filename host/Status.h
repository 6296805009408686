#pragma once

#include <MacTypes.h>

#include <string>

namespace orvane::host {

// A platform status as a person reads it: "-10868 (format not supported)".
std::string statusText(OSStatus status);

} // namespace orvane::host
