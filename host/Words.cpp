/*
 * Case folding, trimming of spaces, tabs and carriage returns, and single-quoting of paths for
 * messages. These are plain functions with no shared state.
 */
#include "Words.h"

#include <algorithm>
#include <cctype>

namespace orvane::host {

std::string lower(std::string s) {
    // Passing through unsigned char keeps bytes above 127 valid arguments to tolower.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

} // namespace orvane::host
