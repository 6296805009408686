#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// How the command line compares and quotes the words a person types: names, file lines, paths.
namespace orvane::host {

std::string lower(std::string s);
std::string_view trim(std::string_view s); // spaces, tabs and carriage returns at either end
std::string quoted(const std::filesystem::path& path); // 'path', for messages

} // namespace orvane::host
