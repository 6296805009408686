#pragma once

#include <MacTypes.h>

#include <string>

namespace orvane::host {

// A platform status as a person reads it, about the plug-in that answered it:
// "it does not support that format (status -10868)".
std::string statusText(OSStatus status);

} // namespace orvane::host
