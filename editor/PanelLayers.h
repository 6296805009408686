#pragma once

#include "editor/Lamp.h"
#include "editor/Panel.h"
#include "editor/PartLayer.h"

#include <string>
#include <utility>
#include <vector>

namespace orvane::editor {

// Each moving part's layer, by what it shows: the switch by its position, a knob's cap by its
// travel, a readout by its text, the lamp by how brightly it is lit, the needle by its tip. The
// pivot cover over the needle's root never changes; a layer of its own spares drawing it from
// the finish at every swing.
struct Panel::Layers {
    explicit Layers(std::size_t knobs) : caps(knobs), readouts(knobs) {}

    PartLayer<bool> lowCutSwitch;
    std::vector<PartLayer<float>> caps;
    std::vector<PartLayer<std::string>> readouts;
    PartLayer<float, lampSteps> lamp;
    PartLayer<std::pair<double, double>> needle;
    PartLayer<bool> pivotCover;
};

} // namespace orvane::editor
