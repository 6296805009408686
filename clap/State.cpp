// Saving and loading the nine parameter values through the state extension.
//
// A state is a short text: a first line naming the variant and the format's version, then one
// line per parameter, its identifier and its value written so that it reads back to the same
// float:
//
//   OrvaneThree state 1
//   0 40
//   ...
//   8 1

#include "clap/Plugin.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvane::clap {

namespace {

// Larger than any state this format writes; a longer stream is no state of ours.
constexpr std::size_t largestState = 1024;

std::string header(const Variant& variant) {
    return std::string(variant.name) + " state 1";
}

} // namespace

// All nine values, exposed or not, as the unit saves all nine in its state.
bool Plugin::save(const clap_ostream_t& stream) const {
    std::string text = header(variant()) + "\n";
    const ParameterVector values = instance.values();
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        char line[48];
        std::snprintf(line, sizeof line, "%u %.9g\n", id, double(values[id]));
        text += line;
    }
    for (std::size_t written = 0; written < text.size();) {
        const std::int64_t n =
            stream.write == nullptr
                ? -1
                : stream.write(&stream, text.data() + written, text.size() - written);
        if (n <= 0) {
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

// Nothing changes unless the state is whole: this variant's header, each of the nine values
// once, each one the unit's restore would take (finite, within range, whole for the switch), and
// nothing else. A state that passes is handed to the audio thread, which takes it whole at its
// next block, through the instance.
bool Plugin::load(const clap_istream_t& stream) {
    std::string text;
    char buffer[256];
    for (;;) {
        const std::int64_t n =
            stream.read == nullptr ? -1 : stream.read(&stream, buffer, sizeof buffer);
        // A read that says it gave more than it was asked for has broken the stream's contract:
        // what it gave cannot be told, so nothing past the request is taken and the state is
        // refused.
        if (n < 0 || std::uint64_t(n) > sizeof buffer) {
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, std::size_t(n));
        if (text.size() > largestState) {
            return false;
        }
    }
    std::string_view rest = text;
    const auto line = [&rest]() -> std::optional<std::string_view> {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view l = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return l;
    };
    if (line() != std::optional<std::string_view>(header(variant()))) {
        return false;
    }
    std::array<double, parameterCount> values{};
    std::array<bool, parameterCount> seen{};
    for (std::uint32_t k = 0; k < parameterCount; ++k) {
        const std::optional<std::string_view> l = line();
        if (!l) {
            return false;
        }
        const char* first = l->data();
        const char* last = l->data() + l->size();
        std::uint32_t id = 0;
        const auto [afterId, idError] = std::from_chars(first, last, id);
        if (idError != std::errc() || id >= parameterCount || seen[id] || afterId == last ||
            *afterId != ' ') {
            return false;
        }
        double value = 0;
        const auto [end, valueError] = std::from_chars(afterId + 1, last, value);
        if (valueError != std::errc() || end != last) {
            return false;
        }
        seen[id] = true;
        values[id] = value;
    }
    return rest.empty() && instance.load(values);
}

bool Plugin::load(const ParameterVector& values) {
    std::array<double, parameterCount> saved{};
    std::copy(values.begin(), values.end(), saved.begin());
    return instance.load(saved);
}

} // namespace orvane::clap
