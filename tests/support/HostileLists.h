#pragma once
// Property lists built to hurt a reader: nesting far past any real file's, and binary lists
// whose objects are shared or refer back to themselves.

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::test::hostile {

// An XML property list of `depth` arrays, each inside the one before.
inline std::string nested(int depth) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (int k = 0; k < depth; ++k) {
        xml += "<array>";
    }
    for (int k = 0; k < depth; ++k) {
        xml += "</array>";
    }
    return xml + "</plist>\n";
}

// A binary property list of `count` arrays, each holding the next one `width` times; the last
// holds the object `last` (an empty array when that is `count`). Four-byte references.
inline std::string chain(std::uint32_t count, int width, std::uint32_t last = ~0u) {
    const auto be = [](std::string& out, std::uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            out += char(v >> (8 * i));
        }
    };
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (std::uint32_t k = 0; k <= count; ++k) {
        offsets.push_back(bytes.size());
        const bool end = k == count;
        const bool tail = k + 1 == count && last != ~0u;
        if (end) {
            bytes += char(0xA0);
            continue;
        }
        bytes += char(0xA0 | width);
        for (int w = 0; w < width; ++w) {
            be(bytes, tail ? last : k + 1, 4);
        }
    }
    const std::uint64_t table = bytes.size();
    for (const std::uint64_t o : offsets) {
        be(bytes, o, 4);
    }
    bytes += std::string(6, '\0') + char(4) + char(4);
    be(bytes, offsets.size(), 8);
    be(bytes, 0, 8);
    be(bytes, table, 8);
    return bytes;
}

} // namespace orvane::test::hostile
