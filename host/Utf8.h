#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace orvane::host {

// A property-list string as UTF-8; "" for null.
std::string utf8(CFStringRef s);

} // namespace orvane::host
