// The nine values saved and loaded through the host's streams, in the state text every format
// that saves its own bytes writes (core/StateText.h).

#include "core/StateStream.h"
#include "core/StateText.h"
#include "vst3/Vst3Plugin.h"

#include <optional>
#include <string>

namespace orvane::vst3plugin {

// All nine values, exposed or not, as the unit saves all nine in its state, and the bypass, which
// hosts restore from the plug-in's state.
vst3::tresult Plugin::getState(vst3::IBStream* state) {
    if (state == nullptr) {
        return vst3::invalidArgument;
    }
    return writeStateText(stateText(variant(), instance.values(), instance.bypassed()),
                          [state](const char* bytes, std::size_t size) -> std::int64_t {
                              std::int32_t n = 0;
                              // The stream's write only reads the bytes it is given.
                              return state->write(const_cast<char*>(bytes), std::int32_t(size),
                                                  &n) == vst3::resultOk
                                         ? n
                                         : -1;
                          })
               ? vst3::resultOk
               : vst3::resultFalse;
}

// Nothing changes unless the state is whole: this variant's state text, each value one the
// unit's restore would take. A state that passes is taken whole at the next block; one saved
// before bypass was, as not bypassed.
vst3::tresult Plugin::setState(vst3::IBStream* state) {
    if (state == nullptr) {
        return vst3::invalidArgument;
    }
    const std::optional<std::string> text =
        readStateText([state](char* buffer, std::size_t size) -> std::int64_t {
            std::int32_t n = 0;
            return state->read(buffer, std::int32_t(size), &n) == vst3::resultOk ? n : -1;
        });
    if (!text) {
        return vst3::resultFalse;
    }
    const auto saved = stateValues(variant(), *text);
    return saved && instance.load(saved->values, saved->bypassed) ? vst3::resultOk
                                                                  : vst3::resultFalse;
}

// The controller is this object, whose values the component's state has set already; a host
// that gives the state to the controller alone has it loaded here.
vst3::tresult Plugin::setComponentState(vst3::IBStream* state) {
    return setState(state);
}

} // namespace orvane::vst3plugin
