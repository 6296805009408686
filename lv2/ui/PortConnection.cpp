#include "lv2/ui/PortConnection.h"

#include "core/Parameters.h"

#include <cmath>
#include <cstring>

namespace orvane::lv2 {

namespace {

// The parameter a control port carries, or -1 for the meters and the enabled port.
std::int64_t parameterOf(std::uint32_t port) {
    return port < controlPortCount ? std::int64_t(variant.exposed[port]) : -1;
}

} // namespace

PortConnection::PortConnection(LV2UI_Write_Function write, LV2UI_Controller controller,
                               const LV2UI_Touch* touch)
    : write_(write), controller_(controller), touch_(touch) {}

void PortConnection::portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                               const void* buffer) {
    if (port >= ports_.size() || format != 0 || size != sizeof(float) || buffer == nullptr) {
        return;
    }
    float value;
    std::memcpy(&value, buffer, sizeof value);
    if (!std::isfinite(value)) {
        return;
    }
    const std::int64_t id = parameterOf(port);
    ports_[port] = id >= 0 ? normalize(std::uint32_t(id), value) : value;
}

void PortConnection::readParameter(std::uint32_t id, float& value) {
    const std::int32_t port = controlPortOf(id);
    if (port >= 0 && ports_[std::size_t(port)]) {
        value = *ports_[std::size_t(port)];
    }
}

bool PortConnection::bypassed() {
    return ports_[enabledPort] && *ports_[enabledPort] == 0;
}

void PortConnection::readMeters(std::array<float, 2>& meters) {
    if (ports_[vuPort]) {
        meters[0] = *ports_[vuPort];
    }
    if (ports_[gainReductionPort]) {
        meters[1] = *ports_[gainReductionPort];
    }
}

bool PortConnection::setParameter(std::uint32_t id, float value) {
    const std::int32_t port = controlPortOf(id);
    if (port < 0 || write_ == nullptr) {
        return false;
    }
    write_(controller_, std::uint32_t(port), sizeof value, 0, &value);
    // Hosts need not echo a UI's own writes back to it; until one says otherwise the port holds
    // what was written, so the next poll keeps the knob where the mouse left it.
    ports_[std::size_t(port)] = value;
    return true;
}

void PortConnection::gesture(std::uint32_t id, bool begin) {
    const std::int32_t port = controlPortOf(id);
    if (port >= 0 && touch_ != nullptr && touch_->touch != nullptr) {
        touch_->touch(touch_->handle, std::uint32_t(port), begin);
    }
}

} // namespace orvane::lv2
