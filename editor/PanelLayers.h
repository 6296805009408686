#pragma once

#include "editor/Panel.h"
#include "editor/PartLayer.h"
#include "editor/Regions.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvane::editor {

// Each moving part's layer, by what it shows: the switch by its position, a knob's cap by its
// travel, a readout by its text, the lamp by how brightly it is lit, the needle by its tip.
struct Panel::Layers {
    explicit Layers(const Variant& variant) {
        for (std::size_t i = 0; i < variant.knobs().size(); ++i) {
            caps.emplace_back(knobCapArea(variant, i));
            readouts.emplace_back(readoutArea(variant, i));
            if (variant.knobs()[i] == parameter::level) {
                lamp = PartLayer<float>(lampArea(knobCentre(variant, i).x));
            }
        }
    }

    PartLayer<bool> lowCutSwitch{lowCutSwitchArea};
    std::vector<PartLayer<float>> caps;
    std::vector<PartLayer<std::string>> readouts;
    PartLayer<float> lamp{{}};
    PartLayer<std::pair<double, double>> needle{Panel::meterWindowArea()};
};

} // namespace orvane::editor
