// The nine values saved and loaded through the host's streams, in the state text every format
// that saves its own bytes writes (core/StateText.h).

#include "core/StateText.h"
#include "vst3/Plugin.h"

#include <string>

namespace orvane::vst3plugin {

// All nine values, exposed or not, as the unit saves all nine in its state, and the bypass, which
// hosts restore from the plug-in's state.
vst3::tresult Plugin::getState(vst3::IBStream* state) {
    if (state == nullptr) {
        return vst3::invalidArgument;
    }
    std::string text = stateText(variant(), instance.values(), instance.bypassed());
    for (std::size_t written = 0; written < text.size();) {
        std::int32_t n = 0;
        if (state->write(text.data() + written, std::int32_t(text.size() - written), &n) !=
                vst3::resultOk ||
            n <= 0) {
            return vst3::resultFalse;
        }
        written += std::size_t(n);
    }
    return vst3::resultOk;
}

// Nothing changes unless the state is whole: this variant's state text, each value one the
// unit's restore would take. A state that passes is taken whole at the next block; one saved
// before bypass was, as not bypassed.
vst3::tresult Plugin::setState(vst3::IBStream* state) {
    if (state == nullptr) {
        return vst3::invalidArgument;
    }
    std::string text;
    char buffer[256];
    for (;;) {
        std::int32_t n = 0;
        if (state->read(buffer, sizeof buffer, &n) != vst3::resultOk || n < 0 ||
            std::size_t(n) > sizeof buffer) {
            return vst3::resultFalse;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, std::size_t(n));
        if (text.size() > largestStateText) {
            return vst3::resultFalse;
        }
    }
    const auto saved = stateValues(variant(), text);
    return saved && instance.load(saved->values, saved->bypassed) ? vst3::resultOk
                                                                  : vst3::resultFalse;
}

// The controller is this object, whose values the component's state has set already; a host
// that gives the state to the controller alone has it loaded here.
vst3::tresult Plugin::setComponentState(vst3::IBStream* state) {
    return setState(state);
}

} // namespace orvane::vst3plugin
