// Saving and loading the nine parameter values through the state extension, in the state text
// every format that saves its own bytes writes (core/StateText.h).

#include "clap/Plugin.h"
#include "core/StateText.h"

#include <algorithm>
#include <string>

namespace orvane::clap {

// All nine values, exposed or not, as the unit saves all nine in its state, and the bypass: it is
// one of the parameters listed, whose values the state holds, for hosts that use it rather than
// a bypass of their own.
bool Plugin::save(const clap_ostream_t& stream) const {
    const std::string text = stateText(variant(), instance.values(), instance.bypassed());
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

// Nothing changes unless the state is whole: this variant's state text, each value one the
// unit's restore would take (finite, within range, whole for the switch). A state that passes is
// handed to the audio thread, which takes it whole at its next block, through the instance; one
// saved before bypass was loads as not bypassed.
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
        if (text.size() > largestStateText) {
            return false;
        }
    }
    const auto saved = stateValues(variant(), text);
    return saved && instance.load(saved->values, saved->bypassed);
}

bool Plugin::load(const ParameterVector& values) {
    std::array<double, parameterCount> saved{};
    std::copy(values.begin(), values.end(), saved.begin());
    return instance.load(saved);
}

} // namespace orvane::clap
