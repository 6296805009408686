#pragma once

#include "engine/Engine.h"
#include "variants/Variant.h"

#include <cstdint>
#include <variant>

namespace orvane {

// The signal path of a variant, picked by its equaliser when the instance is made: one type for
// every variant, so that the code around it is compiled once.
class EngineChoice {
public:
    explicit EngineChoice(Equaliser equaliser) {
        switch (equaliser) {
        case Equaliser::tilt:
            engines.emplace<Engine<Equaliser::tilt>>();
            break;
        case Equaliser::shelves:
            engines.emplace<Engine<Equaliser::shelves>>();
            break;
        case Equaliser::shelvesAndBell:
            engines.emplace<Engine<Equaliser::shelvesAndBell>>();
            break;
        }
    }

    // f(engine) with the engine as its own type, so that a whole block is rendered by code made
    // for it. No exception path: the alternative held is always one of the three.
    template <class F>
    decltype(auto) visit(F&& f) {
        switch (engines.index()) {
        case 0:
            return f(*std::get_if<0>(&engines));
        case 1:
            return f(*std::get_if<1>(&engines));
        default:
            return f(*std::get_if<2>(&engines));
        }
    }

private:
    std::variant<Engine<Equaliser::tilt>, Engine<Equaliser::shelves>,
                 Engine<Equaliser::shelvesAndBell>>
        engines;
};

} // namespace orvane
