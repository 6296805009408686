#include "Playback.h"

#include <array>
#include <chrono>
#include <vector>

namespace orvane::host {

namespace {
constexpr std::size_t block = 256;
} // namespace

Playback::Playback(Plugin& target, Feed& source, SoundDevice* output)
    : plugin(target), feed(source), device(output), thread([this] { run(); }) {}

Playback::~Playback() {
    stopping = true;
    thread.join();
}

void Playback::run() {
    using Clock = std::chrono::steady_clock;
    const unsigned channels = feed.channels();
    std::vector<std::vector<float>> in(channels, std::vector<float>(block));
    std::vector<std::vector<float>> out(channels, std::vector<float>(block));
    std::vector<float> interleaved(block * channels);
    // A device's blocking writes set the pace; the clock only keeps a device that never blocks
    // (ALSA's null and file outputs) from being flooded, so it lets the output run a few
    // buffers ahead of it.
    std::chrono::duration<double> lead(device ? 4 * device->latency() : 0);
    auto start = Clock::now();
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
        if (device) {
            for (std::size_t n = 0; n < frames; ++n) {
                for (unsigned c = 0; c < channels; ++c) {
                    interleaved[n * channels + c] = out[c][n];
                }
            }
            const SoundDevice::Written written =
                device->write(interleaved.data(), std::uint32_t(frames));
            if (!written.ok) {
                failed = true;
                device = nullptr;
                lead = lead.zero();
            }
            if (!written.ok || written.underran) {
                // The device's clock and ours drift apart; start counting afresh from here.
                start = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(played));
            }
        }
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(played) - lead));
    }
}

} // namespace orvane::host
