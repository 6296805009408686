#pragma once

#include "Feed.h"
#include "Plugin.h"

#include <atomic>
#include <thread>

namespace orvane::host {

// Feeds the input through the plug-in in real time, over and over, on a thread of its own,
// paced by the clock. The output is not played: there is no audio device here.
class Playback {
public:
    // Starts at once. The plug-in must be initialised for the feed's format.
    Playback(Plugin& plugin, Feed& feed);
    ~Playback(); // stops and joins
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

private:
    void run();

    Plugin& plugin;
    Feed& feed;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

} // namespace orvane::host
