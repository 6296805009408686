#include "vst3/PanelConnection.h"

#include "vst3/Mapping.h"
#include "vst3/Plugin.h"

namespace orvane::vst3plugin {

void PanelConnection::readParameter(std::uint32_t id, float& value) {
    if (const std::optional<double> held = plugin_.value(id)) {
        value = float(*held);
    }
}

bool PanelConnection::bypassed() {
    return plugin_.value(bypassId) == 1.0;
}

void PanelConnection::readMeters(std::array<float, 2>& meters) {
    const MeterReading m = plugin_.meters();
    meters = {m.level, m.reduction};
}

bool PanelConnection::setParameter(std::uint32_t id, float value) {
    if (id == bypassId || !plugin_.value(id)) {
        return false;
    }
    plugin_.edit(id, value);
    return true;
}

void PanelConnection::gesture(std::uint32_t id, bool begin) {
    plugin_.gesture(id, begin);
}

} // namespace orvane::vst3plugin
