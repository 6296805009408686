// Saving and loading the nine parameter values through the state extension, in the state text
// every format that saves its own bytes writes (core/StateText.h).

#include "clap/ClapPlugin.h"
#include "core/StateStream.h"
#include "core/StateText.h"

#include <algorithm>
#include <optional>
#include <string>

namespace orvane::clap {

// All nine values, exposed or not, as the unit saves all nine in its state, and the bypass: it is
// one of the parameters listed, whose values the state holds, for hosts that use it rather than
// a bypass of their own.
bool Plugin::save(const clap_ostream_t& stream) const {
    return writeStateText(stateText(variant(), instance.values(), instance.bypassed()),
                          [&stream](const char* bytes, std::size_t size) -> std::int64_t {
                              return stream.write == nullptr ? -1
                                                             : stream.write(&stream, bytes, size);
                          });
}

// Nothing changes unless the state is whole: this variant's state text, each value one the
// unit's restore would take (finite, within range, whole for the switch). A state that passes is
// handed to the audio thread, which takes it whole at its next block, through the instance; one
// saved before bypass was loads as not bypassed.
bool Plugin::load(const clap_istream_t& stream) {
    const std::optional<std::string> text =
        readStateText([&stream](char* buffer, std::size_t size) -> std::int64_t {
            return stream.read == nullptr ? -1 : stream.read(&stream, buffer, size);
        });
    if (!text) {
        return false;
    }
    const auto saved = stateValues(variant(), *text);
    return saved && loaded(instance.load(saved->values, saved->bypassed));
}

bool Plugin::load(const ParameterVector& values) {
    return loaded(instance.load(values));
}

bool Plugin::loaded(bool taken) {
    if (taken) {
        curve_.touched();
    }
    return taken;
}

} // namespace orvane::clap
