// Producers on several threads, the render thread draining, another thread dropping everything
// queued, all at once. Built with ThreadSanitizer: any data race fails the run.
#include "core/AutomationQueue.h"
#include "core/Parameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace velmorstrip {
namespace {

constexpr int producers = 3;
constexpr int eventsEach = 20000;

struct Applied {
    std::uint32_t producer;
    std::uint32_t sequence;
    std::uint32_t bumpsBeforeRender; // bumps finished before the render call began
};

TEST(AutomationStress, ProducersRendererAndResetTogether) {
    auto queue = std::make_unique<AutomationQueue<9>>();
    // Each bump is counted as started before it happens and as finished after: a bump is in
    // progress between the two, and the queue may already act on it.
    std::atomic<std::uint32_t> started{0};
    std::atomic<std::uint32_t> finished{0};
    std::atomic<int> running{producers};
    // bumpsAfterPush[p][s]: bumps started by the time producer p's push of s returned.
    std::vector<std::vector<std::uint32_t>> bumpsAfterPush(producers,
                                                           std::vector<std::uint32_t>(eventsEach));

    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int s = 0; s < eventsEach; ++s) {
                Event e;
                e.parameter = std::uint32_t(p);
                e.startValue = float(s); // exact in a float below 2^24
                queue->push(e); // a failure bumps: what it held is dropped, which is checked too
                bumpsAfterPush[std::size_t(p)][std::size_t(s)] = started.load();
                if (s % 64 == 0) {
                    std::this_thread::yield();
                }
            }
            running.fetch_sub(1);
        });
    }
    std::thread resetter([&] {
        while (running.load() > 0) {
            started.fetch_add(1);
            queue->bump();
            finished.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });

    std::vector<Applied> applied;
    applied.reserve(std::size_t(producers) * eventsEach);
    std::array<float, 9> values{};
    const auto record = [&](std::uint32_t bumpsBefore) {
        return [&, bumpsBefore](std::uint32_t id, float v) {
            applied.push_back({id, std::uint32_t(v), bumpsBefore});
        };
    };
    while (running.load() > 0) {
        queue->render(64, values, orvane::clampToRange, record(finished.load()),
                      [](std::uint32_t, std::uint32_t) {});
    }
    for (int round = 0; round < 4; ++round) { // what is left after the last push
        queue->render(64, values, orvane::clampToRange, record(finished.load()),
                      [](std::uint32_t, std::uint32_t) {});
    }
    for (auto& t : threads) {
        t.join();
    }
    resetter.join();

    std::vector<std::vector<bool>> seen(producers, std::vector<bool>(eventsEach));
    std::vector<long> last(producers, -1);
    for (const Applied& a : applied) {
        ASSERT_LT(a.producer, std::uint32_t(producers));
        ASSERT_FALSE(seen[a.producer][a.sequence]) << "applied twice";
        seen[a.producer][a.sequence] = true;
        ASSERT_GT(long(a.sequence), last[a.producer]) << "out of its producer's order";
        last[a.producer] = long(a.sequence);
        // A bump that started after this push returned and finished before the render began
        // must have dropped it.
        ASSERT_LE(a.bumpsBeforeRender, bumpsAfterPush[a.producer][a.sequence])
            << "applied although pushed before a Reset";
    }
    EXPECT_GT(applied.size(), 0u);
}

} // namespace
} // namespace velmorstrip
