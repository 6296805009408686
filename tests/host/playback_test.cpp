// The editor's playback heard through a sound device: ALSA's file output stands in for a sound
// card, so what reached the device can be read back and set beside an offline render.
#include "TempFolder.h"
#include "host/Feed.h"
#include "host/Playback.h"
#include "host/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace orvane::host {
namespace {

std::unique_ptr<Plugin> openPlugin() {
    auto plugin = std::make_unique<Plugin>(findComponent("OrvaneThree"));
    plugin->setFormat(48000, 2);
    plugin->setMaximumFrames(4096);
    std::ostringstream notes;
    applySettings(*plugin, {"Drive=40", "Level=60", "Bass=3"}, notes);
    plugin->initialize();
    return plugin;
}

TEST(SoundDevice, AnUnknownDeviceIsRefusedWithItsReason) {
    std::string why;
    EXPECT_EQ(SoundDevice::open("no-such-output", 2, 48000, why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST(Playback, TheDeviceGetsThePluginsOutputPacedByTheClock) {
    const test::TempFolder folder;
    const std::string raw = (folder / "played.raw").string();
    std::string why;
    {
        auto device = SoundDevice::open("file:'" + raw + "',raw", 2, 48000, why);
        ASSERT_NE(device, nullptr) << why;
        const auto plugin = openPlugin();
        Feed feed(std::nullopt);
        {
            const Playback playback(*plugin, feed, device.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_FALSE(playback.deviceFailed());
        }
    }

    std::ifstream file(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const std::size_t frames = bytes.size() / (2 * sizeof(float));
    ASSERT_GT(frames, 256u);
    // ALSA's file output never blocks, so only the clock holds the playback back: a few tenths
    // of a second ahead of it at most, never the whole eight-second signal at once.
    EXPECT_LT(frames, std::size_t(4 * 48000));

    // The same signal rendered offline, deinterleaved from what the device got.
    const auto offline = openPlugin();
    Feed feed(std::nullopt);
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    std::vector<std::span<float>> into{inL, inR};
    ASSERT_EQ(feed.read(into), frames);
    const float* in[] = {inL.data(), inR.data()};
    float* out[] = {outL.data(), outR.data()};
    for (std::size_t n = 0; n < frames; n += 4096) {
        const auto count = UInt32(std::min<std::size_t>(4096, frames - n));
        const float* from[] = {in[0] + n, in[1] + n};
        float* to[] = {out[0] + n, out[1] + n};
        ASSERT_EQ(offline->render(from, to, count), noErr);
    }
    const auto* played = reinterpret_cast<const float*>(bytes.data());
    std::size_t differing = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        differing += played[2 * n] != outL[n] || played[2 * n + 1] != outR[n];
    }
    EXPECT_EQ(differing, 0u) << "of " << frames << " frames";
}

} // namespace
} // namespace orvane::host
