#pragma once

#include "editor/Connection.h"

namespace orvane::vst3plugin {

class Plugin;

// The panel's connection to the plug-in it edits, in the same process: reads are the values the
// plug-in holds now, whoever set them; changes and gestures go to the host's component handler.
// Main thread only.
class PanelConnection final : public editor::Connection {
public:
    explicit PanelConnection(Plugin& plugin) : plugin_(plugin) {}

    void readParameter(std::uint32_t id, float& value) override;
    bool bypassed() override;
    void readMeters(std::array<float, 2>& meters) override;
    bool setParameter(std::uint32_t id, float value) override;
    void gesture(std::uint32_t id, bool begin) override;

private:
    Plugin& plugin_;
};

} // namespace orvane::vst3plugin
