#include "Screening.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plistscreen {
namespace {

// A binary list's trailer and offset table, read without trusting either.
struct BinaryList {
    const unsigned char* bytes;
    std::uint64_t size;
    std::uint64_t offsetWidth = 0, refWidth = 0, objects = 0, top = 0, table = 0;

    BinaryList(const unsigned char* b, std::size_t s) : bytes(b), size(s) {}

    // Whether the trailer can be followed at all; a list it cannot is left to libplist.
    bool open() {
        if (size < 8 + 32) {
            return false;
        }
        const unsigned char* trailer = bytes + size - 32;
        offsetWidth = trailer[6];
        refWidth = trailer[7];
        // libplist refuses a list whose offset table does not fit in it.
        return number(size - 24, 8, objects) && number(size - 16, 8, top) &&
               number(size - 8, 8, table) && refWidth != 0 && offsetWidth != 0 && table <= size &&
               objects <= (size - table) / offsetWidth;
    }

    bool number(std::uint64_t at, std::uint64_t width, std::uint64_t& out) const {
        if (width == 0 || width > 8 || at > size || size - at < width) {
            return false;
        }
        out = 0;
        for (std::uint64_t i = 0; i < width; ++i) {
            out = out << 8 | bytes[at + i];
        }
        return true;
    }

    bool offset(std::uint64_t object, std::uint64_t& out) const {
        return object < objects && number(table + object * offsetWidth, offsetWidth, out) &&
               out < size;
    }

    // An object's kind, and where its contents start and how many items they hold.
    bool header(std::uint64_t at, unsigned& kind, std::uint64_t& start,
                std::uint64_t& count) const {
        kind = bytes[at] >> 4;
        count = bytes[at] & 0xF;
        start = at + 1;
        if (count == 0xF) {
            if (start >= size || bytes[start] >> 4 != 1) {
                return false;
            }
            const std::uint64_t width = std::uint64_t(1) << (bytes[start] & 0xF);
            if (!number(start + 1, width, count)) {
                return false;
            }
            start += 1 + width;
        }
        return start <= size;
    }

    // The references an array, set or dictionary object holds (a dictionary's keys, then its
    // values), clipped to the bytes there are; false for every other object.
    bool container(std::uint64_t object, std::uint64_t& start, std::uint64_t& refs) const {
        std::uint64_t at = 0;
        unsigned kind = 0;
        if (!offset(object, at) || !header(at, kind, start, refs)) {
            return false;
        }
        if (kind == 0xD) {
            refs = refs > size ? size : refs * 2;
        } else if (kind != 0xA && kind != 0xC) {
            return false;
        }
        refs = std::min(refs, (size - start) / refWidth);
        return true;
    }
};

// libplist stops the whole process on an assertion when asked for a key holding a NUL
// character, which the binary format can spell, so the keys are looked over first. Every
// dictionary and key of a list as libplist writes it takes bytes of its own, so a walk longer
// than that meets objects that overlap: such a list is refused too.
std::string keyProblem(const BinaryList& list) {
    std::uint64_t budget = 2 * list.size;
    std::vector<bool> seen(list.objects);
    for (std::uint64_t object = 0; object < list.objects; ++object) {
        std::uint64_t at = 0, start = 0, count = 0;
        unsigned kind = 0;
        if (!list.offset(object, at) || !list.header(at, kind, start, count) || kind != 0xD) {
            continue;
        }
        count = std::min(count, (list.size - start) / list.refWidth);
        for (std::uint64_t k = 0; k < count; ++k) {
            std::uint64_t key = 0, keyAt = 0, text = 0, length = 0;
            unsigned keyKind = 0;
            if (budget-- == 0) {
                return "has objects that overlap";
            }
            if (!list.number(start + k * list.refWidth, list.refWidth, key) ||
                key >= list.objects || seen[key] || !list.offset(key, keyAt) ||
                !list.header(keyAt, keyKind, text, length)) {
                continue;
            }
            seen[key] = true;
            const std::uint64_t unit = keyKind == 0x5 ? 1 : keyKind == 0x6 ? 2 : 0;
            length = unit == 0 ? 0 : std::min(length, (list.size - text) / unit);
            for (std::uint64_t i = 0; i < length; ++i) {
                if (budget-- == 0) {
                    return "has objects that overlap";
                }
                const unsigned char* c = list.bytes + text + i * unit;
                if (c[0] == 0 && c[unit - 1] == 0) {
                    return "has a dictionary key holding a NUL character";
                }
            }
        }
    }
    return {};
}

// Walks the objects from the top one without recursion, as libplist will: refuses a container
// that holds itself, nesting deeper than the limit, and objects shared so often that the tree
// libplist would build (one node per reference followed) grows past what the bytes could hold
// written out plainly.
std::string shapeProblem(const BinaryList& list) {
    const std::uint64_t nodeLimit = std::max<std::uint64_t>(list.size, 1 << 20);
    enum : std::uint8_t { unseen, open, done };
    std::vector<std::uint8_t> state(list.objects, unseen);
    std::vector<std::uint64_t> nodes(list.objects, 1);  // of each finished object's tree
    std::vector<std::uint32_t> height(list.objects, 0); // containers below it, at most
    struct Frame {
        std::uint64_t object, start, refs, next = 0, nodes = 1;
        std::uint32_t height = 0;
    };
    std::vector<Frame> path;
    const auto enter = [&](std::uint64_t object) {
        std::uint64_t start = 0, refs = 0;
        if (!list.container(object, start, refs)) {
            state[object] = done;
            return;
        }
        state[object] = open;
        path.push_back({object, start, refs});
    };
    if (list.top >= list.objects) {
        return {};
    }
    enter(list.top);
    while (!path.empty()) {
        if (path.size() > std::size_t(nestingLimit)) {
            return "nests deeper than " + std::to_string(nestingLimit) + " levels";
        }
        Frame& frame = path.back();
        if (frame.next == frame.refs) {
            state[frame.object] = done;
            nodes[frame.object] = frame.nodes;
            height[frame.object] = frame.height + 1;
            path.pop_back();
            if (!path.empty()) {
                path.back().nodes =
                    std::min(path.back().nodes + nodes[frame.object], nodeLimit + 1);
                path.back().height = std::max(path.back().height, height[frame.object]);
            }
            continue;
        }
        std::uint64_t child = 0;
        if (!list.number(frame.start + frame.next++ * list.refWidth, list.refWidth, child) ||
            child >= list.objects) {
            continue;
        }
        if (state[child] == open) {
            return "has an object that contains itself";
        }
        if (state[child] == unseen) {
            enter(child);
            if (state[child] == open) {
                continue;
            }
        }
        frame.nodes = std::min(frame.nodes + nodes[child], nodeLimit + 1);
        frame.height = std::max(frame.height, height[child]);
        if (path.size() + height[child] > std::size_t(nestingLimit)) {
            return "nests deeper than " + std::to_string(nestingLimit) + " levels";
        }
        if (frame.nodes > nodeLimit) {
            return "shares objects so often that it would expand past " +
                   std::to_string(nodeLimit) + " values";
        }
    }
    return {};
}

bool startsWith(const char* at, const char* end, const char* text) {
    const std::size_t n = std::strlen(text);
    return std::size_t(end - at) >= n && std::memcmp(at, text, n) == 0;
}

// Where `text` next starts at or after `at`, or `end`.
const char* find(const char* at, const char* end, const char* text) {
    const std::size_t n = std::strlen(text);
    for (; std::size_t(end - at) >= n; ++at) {
        if (std::memcmp(at, text, n) == 0) {
            return at;
        }
    }
    return end;
}

// Whether the tag name at `at` is `name`, ended by a space, '/' or '>'.
bool named(const char* at, const char* end, const char* name) {
    if (!startsWith(at, end, name)) {
        return false;
    }
    at += std::strlen(name);
    return at == end || *at == '/' || *at == '>' || *at == ' ' || *at == '\t' || *at == '\n' ||
           *at == '\r';
}

} // namespace

// Counts the open arrays and dictionaries tag by tag. Comments, CDATA sections, processing
// instructions and the document type declaration are stepped over whole; an opening tag counts
// unless it is written empty (`<array/>`), so the count never falls short of libplist's.
std::string xmlProblem(const char* bytes, std::size_t size) {
    const char* at = bytes;
    const char* end = bytes + size;
    int depth = 0;
    while ((at = static_cast<const char*>(std::memchr(at, '<', std::size_t(end - at)))) !=
           nullptr) {
        if (startsWith(at, end, "<!--")) {
            at = find(at + 4, end, "-->");
        } else if (startsWith(at, end, "<![CDATA[")) {
            at = find(at + 9, end, "]]>");
        } else if (startsWith(at, end, "<?")) {
            at = find(at + 2, end, "?>");
        } else if (startsWith(at, end, "</")) {
            if ((named(at + 2, end, "array") || named(at + 2, end, "dict")) && depth > 0) {
                --depth;
            }
            ++at;
        } else if (named(at + 1, end, "array") || named(at + 1, end, "dict")) {
            const char* close =
                static_cast<const char*>(std::memchr(at, '>', std::size_t(end - at)));
            const char* last = close == nullptr ? end : close;
            const char* name = at + 1;
            const char* afterName = name + (*name == 'a' ? 5 : 4);
            const char* slash = afterName;
            while (slash < last &&
                   (*slash == ' ' || *slash == '\t' || *slash == '\n' || *slash == '\r')) {
                ++slash;
            }
            const bool empty = close != nullptr && slash + 1 == close && *slash == '/';
            if (!empty && ++depth > nestingLimit) {
                return "nests deeper than " + std::to_string(nestingLimit) + " levels";
            }
            ++at;
        } else {
            ++at;
        }
        if (at == end) {
            break;
        }
    }
    return {};
}

std::string binaryProblem(const unsigned char* bytes, std::size_t size) {
    BinaryList list(bytes, size);
    if (!list.open()) {
        return {};
    }
    if (std::string problem = keyProblem(list); !problem.empty()) {
        return problem;
    }
    return shapeProblem(list);
}

} // namespace plistscreen
