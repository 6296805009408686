#pragma once

#include "core/Parameters.h"
#include "editor/Connection.h"
#include "lv2/Ports.h"
#include "variants/Variant.h"

#include <lv2/ui/ui.h>

#include <array>
#include <cstdint>
#include <optional>

namespace orvane::lv2 {

// The panel's connection inside an LV2 host. Reads are the last values the host sent to the
// control ports; a port the host has said nothing of reads as a failed read. Changes go out
// through the host's write function, and gestures through its touch feature when it offers one.
// The UI thread only.
class PortConnection final : public editor::Connection {
public:
    // On a plug-in of `variant`, whose ports it numbers. `touch` may be null.
    PortConnection(const Variant& variant, LV2UI_Write_Function write, LV2UI_Controller controller,
                   const LV2UI_Touch* touch);

    // A value the host sent. Only single floats on the control ports count; a value that is not
    // finite is no reading, and a parameter's value is held to its range. A host that shows the
    // UI before the plug-in has run sends its output ports' buffers as they started, 0.0: a VU
    // level of exactly 0 before any other is that, not 0 VU, and leaves the needle at rest.
    void portEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                   const void* buffer);

    void readParameter(std::uint32_t id, float& value) override;
    bool bypassed() override;
    void readMeters(std::array<float, 2>& meters) override;
    bool setParameter(std::uint32_t id, float value) override;
    void gesture(std::uint32_t id, bool begin) override;

private:
    // The parameter a control port carries, or -1 for the meters and the enabled port.
    std::int64_t parameterOf(std::uint32_t port) const;

    const Variant& variant_;
    PortLayout layout_;
    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    const LV2UI_Touch* touch_;
    // By port index: every control port comes before the events and audio ports. Room for a
    // variant that exposes every parameter; only the variant's own ports are used.
    std::array<std::optional<float>, parameterCount + 3> ports_;
};

} // namespace orvane::lv2
