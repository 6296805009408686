/*
 * Small text helpers for the command line: case folding, trimming, quoting paths for messages,
 * converting Core Foundation strings to UTF-8, and parsing a scale factor. The functions share no
 * state, and only scaleOf throws.
 */
#include "Text.h"

#include "Failure.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace orvane::host {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    // find_last_not_of cannot be npos here, because a non-blank was already found. For example, "
    // ab \r" gives first 2 and last 3, so the length is 2 and the result is "ab".
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string utf8(CFStringRef s) {
    if (s == nullptr) {
        return {};
    }
    std::vector<char> buffer(std::size_t(CFStringGetMaximumSizeForEncoding(CFStringGetLength(s),
                                                                           kCFStringEncodingUTF8)) +
                             1);
    if (!CFStringGetCString(s, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8)) {
        return {};
    }
    return buffer.data();
}

double scaleOf(const std::string& text) {
    double scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    // The whole text must be consumed. "2x" parses 2 but leaves "x" unread, so it is refused.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw Failure("The scale must be a number, not '" + text + "'.");
    }
    return scale;
}

} // namespace orvane::host
