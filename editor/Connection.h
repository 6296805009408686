#pragma once

#include <array>
#include <cstdint>

namespace orvane::editor {

// The panel's one road to the effect it shows and changes: the public plug-in calls inside a
// component host, port values and host features inside an LV2 host. The panel keeps its own copy
// of what it reads. Main thread only, like the panel.
class Connection {
public:
    virtual ~Connection() = default;

    // Writes the parameter's current value; a failed read leaves `value` as it was.
    virtual void readParameter(std::uint32_t id, float& value) = 0;
    // Whether the effect passes its input through untouched; false when it cannot say.
    virtual bool bypassed() = 0;
    // Writes the VU level (dB, 0 VU = -18 dBFS RMS) and the gain reduction (dB); a failed read
    // leaves them as they were.
    virtual void readMeters(std::array<float, 2>& meters) = 0;
    // Sets a value already held to the parameter's range; whether the effect took it.
    virtual bool setParameter(std::uint32_t id, float value) = 0;
    // Tells the host that a change of the parameter begins or ends, so it records one gesture.
    virtual void gesture(std::uint32_t id, bool begin) = 0;
};

} // namespace orvane::editor
