#include "lv2/ui/PortConnection.h"

#include "core/Parameters.h"

#include <cmath>
#include <cstring>

namespace orvane::lv2 {

static_assert(
    [] {
        for (const Variant& v : variants) {
            if (portLayout(v).enabled >= parameterCount + 3) {
                return false;
            }
        }
        return true;
    }(),
    "every variant's control ports fit the connection's table");

PortConnection::PortConnection(const Variant& variant, LV2UI_Write_Function write,
                               LV2UI_Controller controller, const LV2UI_Touch* touch)
    : variant_(variant), layout_(portLayout(variant)), write_(write), controller_(controller),
      touch_(touch) {}

std::int64_t PortConnection::parameterOf(std::uint32_t port) const {
    return port < layout_.controls ? std::int64_t(variant_.exposed[port]) : -1;
}

void PortConnection::portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                               const void* buffer) {
    if (port > layout_.enabled || format != 0 || size != sizeof(float) || buffer == nullptr) {
        return;
    }
    float value;
    std::memcpy(&value, buffer, sizeof value);
    if (!std::isfinite(value)) {
        return;
    }
    if (port == layout_.vu && value == 0 && !ports_[port]) {
        return;
    }
    const std::int64_t id = parameterOf(port);
    ports_[port] = id >= 0 ? clampToRange(std::uint32_t(id), value) : value;
}

void PortConnection::readParameter(std::uint32_t id, float& value) {
    const std::int32_t port = controlPortOf(variant_, id);
    if (port >= 0 && ports_[std::size_t(port)]) {
        value = *ports_[std::size_t(port)];
    }
}

bool PortConnection::bypassed() {
    return ports_[layout_.enabled] && *ports_[layout_.enabled] == 0;
}

void PortConnection::readMeters(std::array<float, 2>& meters) {
    if (ports_[layout_.vu]) {
        meters[0] = *ports_[layout_.vu];
    }
    if (ports_[layout_.gainReduction]) {
        meters[1] = *ports_[layout_.gainReduction];
    }
}

bool PortConnection::setParameter(std::uint32_t id, float value) {
    const std::int32_t port = controlPortOf(variant_, id);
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
    const std::int32_t port = controlPortOf(variant_, id);
    if (port >= 0 && touch_ != nullptr && touch_->touch != nullptr) {
        touch_->touch(touch_->handle, std::uint32_t(port), begin);
    }
}

} // namespace orvane::lv2
