#pragma once

#include "Feed.h"
#include "Plugin.h"
#include "SoundDevice.h"

#include <atomic>
#include <thread>

namespace orvane::host {

// Feeds the input through the plug-in in real time, over and over, on a thread of its own. The
// output goes to the sound device when there is one, which then sets the pace; without one,
// or once it fails, the clock does.
class Playback {
public:
    // Starts at once. The plug-in must be initialised for the feed's format, and the device,
    // when given, opened for it; the device must outlive the playback.
    Playback(Plugin& plugin, Feed& feed, SoundDevice* device);
    ~Playback(); // stops and joins
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Whether the device failed for good while playing: the rest was rendered unheard.
    bool deviceFailed() const { return failed.load(); }

private:
    void run();

    Plugin& plugin;
    Feed& feed;
    SoundDevice* device;
    std::atomic<bool> stopping{false};
    std::atomic<bool> failed{false};
    std::thread thread;
};

} // namespace orvane::host
