#pragma once

#include "Workload.h"
#include "tests/clap/ClapHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

// A host's audio thread: the plug-in processes blocks paced by the clock, as a sound card would
// have them, silence or music, and the CPU time spent inside its process calls is counted.
namespace orvane::bench {

inline std::int64_t threadCpuNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

class RealtimeAudio {
public:
    static constexpr std::uint32_t blockFrames = 256;

    // The plug-in active at `rate`, for blocks of blockFrames; silence plays until music does.
    RealtimeAudio(test::ClapInstance& plugin, double rate) : plugin_(plugin), rate_(rate) {
        // The host's buffers made on this thread, which asks the plug-in for its ports.
        plugin_.processPrepared(block_);
        thread_ = std::thread([this] { play(); });
    }
    ~RealtimeAudio() {
        stop_ = true;
        thread_.join();
    }
    RealtimeAudio(const RealtimeAudio&) = delete;
    RealtimeAudio& operator=(const RealtimeAudio&) = delete;

    void playMusic(bool music) { music_ = music; }

    // CPU time spent inside process and the frames processed, since the start.
    struct Totals {
        std::int64_t cpuNanoseconds;
        std::int64_t frames;
    };
    Totals totals() const { return {cpu_.load(), frames_.load()}; }

private:
    void play() {
        // Noise whose loudness jumps every 300 ms, from far under the compressor's threshold to
        // well over it, so that the needle swings and the gain-reduction lamp comes and goes.
        std::vector<float> gains;
        for (const double db : {0, -24, 6, -12, -36, 3}) {
            gains.push_back(float(std::pow(10, db / 20)));
        }
        const std::vector<float> source = noise(std::size_t(rate_), 1);
        const auto step = std::uint64_t(0.3 * rate_);
        const auto period = std::chrono::nanoseconds(std::int64_t(1e9 * blockFrames / rate_));
        std::uint64_t played = 0;
        auto due = std::chrono::steady_clock::now();
        while (!stop_) {
            const bool music = music_;
            for (std::uint32_t n = 0; n < blockFrames; ++n) {
                const std::uint64_t frame = played + n;
                block_[n] = music
                                ? gains[frame / step % gains.size()] * source[frame % source.size()]
                                : 0.0f;
            }
            const std::int64_t before = threadCpuNanoseconds();
            plugin_.processPrepared(block_);
            cpu_ += threadCpuNanoseconds() - before;
            frames_ += blockFrames;
            played += blockFrames;
            // A thread that fell behind starts afresh rather than hurrying to catch up.
            due = std::max(due + period, std::chrono::steady_clock::now() - period);
            std::this_thread::sleep_until(due);
        }
    }

    test::ClapInstance& plugin_;
    const double rate_;
    std::vector<float> block_ = std::vector<float>(blockFrames);
    std::atomic<bool> music_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<std::int64_t> cpu_ = 0;
    std::atomic<std::int64_t> frames_ = 0;
    std::thread thread_;
};

} // namespace orvane::bench
