#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::host {

std::string lower(std::string s);
std::string_view trim(std::string_view s); // spaces, tabs and carriage returns at either end
std::string quoted(const std::filesystem::path& path); // 'path', for messages
std::string utf8(CFStringRef s);                       // "" for null
// A picture's pixels per point as written on the command line; Failure when not a number.
double scaleOf(const std::string& text);

} // namespace orvane::host
