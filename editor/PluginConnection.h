#pragma once

#include "editor/Connection.h"

#include "core/Parameters.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orvane::editor {

// The panel's connection to a plug-in in the same process, whatever its format: reads are the
// values the plug-in holds now, whoever set them; changes and gestures go to the plug-in, which
// tells its host. Main thread only. Plugin offers
//   std::optional<double> value(id)        the value of a listed parameter, else nothing
//   bool bypassed()
//   std::array<float, 2> meterReadings()   the VU level and the gain reduction
//   void edit(id, value), void gesture(id, begin)
template <class Plugin>
class PluginConnection final : public Connection {
public:
    explicit PluginConnection(Plugin& plugin) : plugin_(plugin) {}

    void readParameter(std::uint32_t id, float& value) override {
        if (const std::optional<double> held = plugin_.value(id)) {
            value = float(*held);
        }
    }

    bool bypassed() override { return plugin_.bypassed(); }

    void readMeters(std::array<float, 2>& meters) override { meters = plugin_.meterReadings(); }

    bool setParameter(std::uint32_t id, float value) override {
        if (!listed(id)) {
            return false;
        }
        plugin_.edit(id, value);
        return true;
    }

    void gesture(std::uint32_t id, bool begin) override {
        if (listed(id)) {
            plugin_.gesture(id, begin);
        }
    }

private:
    // One of the nine parameters the plug-in lists; never its bypass.
    bool listed(std::uint32_t id) const { return id < parameterCount && plugin_.value(id); }

    Plugin& plugin_;
};

} // namespace orvane::editor
