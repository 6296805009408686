#include "editor/Legends.h"

#include "core/Parameters.h"
#include "editor/Layout.h"
#include "editor/Primitives.h"

namespace orvane::editor {

std::vector<Legend> knobLegends(const Variant& variant, std::size_t i) {
    const std::uint32_t id = variant.knobs()[i];
    const double cx = knobCentre(variant, i).x;
    std::vector<Legend> legends{
        {definitions[id].label, {cx, 216}, 12, 0.85, LegendStyle::engraved, 0, true}};
    if (id == parameter::midFrequency) {
        // The ends and the middle of its 200 Hz … 5 kHz sweep.
        legends.push_back({"200", {cx - 40, 126}, 8, 0, LegendStyle::sans, 0xD5BD94, true});
        legends.push_back({"1k", {cx, 104}, 8, 0, LegendStyle::sans, 0xD5BD94, true});
        legends.push_back({"5k", {cx + 40, 126}, 8, 0, LegendStyle::sans, 0xD5BD94, true});
    } else if (id == parameter::level) {
        legends.push_back({"GAIN REDUCTION", {cx, 69}, 8, 0.7, LegendStyle::sans, 0xCCB894, true});
    }
    return legends;
}

std::vector<Legend> staticLegends(const Variant& variant) {
    std::vector<Legend> all(makerName.begin(), makerName.end());
    all.push_back(titleLegend(variant));
    all.insert(all.end(), lowCutLegends.begin(), lowCutLegends.end());
    for (std::size_t i = 0; i < variant.knobs().size(); ++i) {
        const std::vector<Legend> k = knobLegends(variant, i);
        all.insert(all.end(), k.begin(), k.end());
    }
    all.push_back(meterLegend);
    return all;
}

void drawLegend(const Legend& l) {
    if (l.style == LegendStyle::engraved) {
        engraved(l.text, l.at.x, l.at.y, l.size, l.kern, l.centred);
    } else {
        caption(l.text, l.at.x, l.at.y, l.size, l.colour, l.kern, l.style == LegendStyle::serif,
                l.centred);
    }
}

} // namespace orvane::editor
