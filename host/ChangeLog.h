#pragma once

#include "Plugin.h"
#include "files/OutputFile.h"

#include <AudioToolbox/AudioToolbox.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

// Hears every parameter change and gesture on a plug-in, as a host records automation: prints
// each one on `out` and keeps the changes with their time since the log began. Main thread.
class ChangeLog {
public:
    ChangeLog(Plugin& plugin, std::ostream& out);
    ~ChangeLog();
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    // Writes the changes as an automation file `orvane render --automation` plays back, and
    // commits it.
    void write(OutputFile& file) const;

private:
    static void heard(void* self, void*, const AudioUnitEvent* event, UInt64,
                      AudioUnitParameterValue value);
    std::string nameOf(AudioUnitParameterID id) const;

    struct Change {
        double seconds;
        AudioUnitParameterID id;
        float value;
    };
    std::vector<ParameterDescription> parameters;
    std::ostream& out;
    AUEventListenerRef listener = nullptr;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::vector<Change> changes;
};

} // namespace orvane::host
