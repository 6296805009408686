#include "clap/PanelConnection.h"

#include "clap/Plugin.h"

namespace orvane::clap {

void PanelConnection::readParameter(std::uint32_t id, float& value) {
    if (const std::optional<double> held = plugin_.value(id)) {
        value = float(*held);
    }
}

bool PanelConnection::bypassed() {
    return plugin_.value(bypassId) == 1.0;
}

void PanelConnection::readMeters(std::array<float, 2>& meters) {
    meters = plugin_.meterReadings();
}

bool PanelConnection::setParameter(std::uint32_t id, float value) {
    if (!plugin_.value(id)) {
        return false;
    }
    plugin_.edit({clapEventParamValue, id, value});
    return true;
}

void PanelConnection::gesture(std::uint32_t id, bool begin) {
    if (plugin_.value(id)) {
        plugin_.edit({begin ? clapEventParamGestureBegin : clapEventParamGestureEnd, id, 0});
    }
}

} // namespace orvane::clap
