#pragma once

#include "core/StateText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The state text through a host's byte stream, for the formats whose hosts hand the plug-in a
// stream to save to and load from: a host's stream may take or give any part of a request at a
// call, so both loop until the text is through. The formats say only how their stream is called.
namespace orvane {

// Writes all of `text` through `write(bytes, size)`, which gives how many of the bytes it took,
// or a negative count when it failed. A call that takes nothing fails the save: a stream that
// will not move would loop for ever.
template <class Write>
bool writeStateText(std::string_view text, Write&& write) {
    for (std::size_t written = 0; written < text.size();) {
        const std::int64_t n = write(text.data() + written, text.size() - written);
        if (n <= 0) {
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

// The text `read(buffer, size)` gives until it gives nothing, where each call gives how many
// bytes it wrote into the buffer, or a negative count when it failed. Nothing when a read fails,
// says it gave more than it was asked for (what it gave cannot be told, so nothing past the
// request is taken), or the text grows longer than any state of ours.
template <class Read>
std::optional<std::string> readStateText(Read&& read) {
    std::string text;
    char buffer[256];
    for (;;) {
        const std::int64_t n = read(buffer, sizeof buffer);
        if (n < 0 || std::uint64_t(n) > sizeof buffer) {
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        text.append(buffer, std::size_t(n));
        if (text.size() > largestStateText) {
            return std::nullopt;
        }
    }
}

} // namespace orvane
