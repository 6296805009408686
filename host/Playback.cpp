#include "Playback.h"

#include <array>
#include <chrono>
#include <vector>

namespace orvane::host {

namespace {
constexpr std::size_t block = 256;
} // namespace

Playback::Playback(Plugin& plugin, Feed& feed)
    : plugin(plugin), feed(feed), thread([this] { run(); }) {}

Playback::~Playback() {
    stopping = true;
    thread.join();
}

void Playback::run() {
    const unsigned channels = feed.channels();
    std::vector<std::vector<float>> in(channels, std::vector<float>(block));
    std::vector<std::vector<float>> out(channels, std::vector<float>(block));
    const auto start = std::chrono::steady_clock::now();
    double played = 0; // seconds
    while (!stopping) {
        std::vector<std::span<float>> into(in.begin(), in.end());
        const std::size_t frames = feed.read(into);
        if (frames == 0) {
            if (played == 0) {
                return; // nothing to play
            }
            feed.rewind();
            continue;
        }
        std::array<const float*, 2> from{in[0].data(), in[channels - 1].data()};
        std::array<float*, 2> to{out[0].data(), out[channels - 1].data()};
        if (plugin.render(from.data(), to.data(), std::uint32_t(frames)) != noErr) {
            return;
        }
        played += double(frames) / feed.sampleRate();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(played));
    }
}

} // namespace orvane::host
