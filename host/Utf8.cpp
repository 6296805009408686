/*
 * Converts a Core Foundation string to UTF-8, sizing the buffer from the worst-case encoded length
 * plus one for the terminator. A null string or a failed conversion gives an empty string.
 */
#include "Utf8.h"

#include <vector>

namespace orvane::host {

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

} // namespace orvane::host
