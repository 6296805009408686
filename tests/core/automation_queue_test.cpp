#include "QueueRig.h"
#include "core/Parameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace velmorstrip {
namespace {

using orvane::parameter::drive;
using orvane::parameter::level;
using orvane::parameter::lowCut;

Event immediate(std::uint32_t parameter, std::uint32_t offset, float value) {
    return {Event::immediate, offset, parameter, 0, 0, value, 0, 0};
}

Event ramp(std::uint32_t parameter, std::uint32_t offset, std::uint32_t duration, float start,
           float end) {
    return {Event::ramp, offset, parameter, duration, 0, start, end, 0};
}

TEST(Automation, ImmediateEventsLandOnTheirFrame) {
    QueueRig rig;
    ASSERT_TRUE(rig.queue->push(immediate(drive, 0, 10)));
    ASSERT_TRUE(rig.queue->push(immediate(level, 3, 40)));
    ASSERT_TRUE(rig.queue->push(immediate(level, 3, 60)));   // same frame: the later push wins
    ASSERT_TRUE(rig.queue->push(immediate(drive, 300, 70))); // next block, frame 44
    rig.render(256);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> split{{0, 3}, {3, 256}};
    EXPECT_EQ(rig.blocks, split);
    EXPECT_EQ(rig.frames[0][drive], 10);
    EXPECT_EQ(rig.frames[2][level], 0);
    EXPECT_EQ(rig.frames[3][level], 60);
    const std::vector<std::pair<std::uint32_t, float>> writes{
        {drive, 10}, {level, 40}, {level, 60}};
    EXPECT_EQ(rig.writes, writes);

    rig.render(256);
    EXPECT_EQ(rig.frames[256 + 43][drive], 10);
    EXPECT_EQ(rig.frames[256 + 44][drive], 70);
    EXPECT_EQ(rig.store[drive], 70);
}

TEST(Automation, RampsStepFrameByFrame) {
    QueueRig rig;
    ASSERT_TRUE(rig.queue->push(ramp(drive, 10, 4, 0, 100)));
    rig.render(32);
    const std::vector<float> drives = rig.track(drive);
    EXPECT_EQ(std::vector<float>(drives.begin() + 9, drives.begin() + 16),
              (std::vector<float>{0, 0, 25, 50, 75, 100, 100}));
    // Single frames while the ramp runs, one block around it otherwise.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> split{
        {0, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 32}};
    EXPECT_EQ(rig.blocks, split);
}

TEST(Automation, ZeroLengthRampAppliesItsEnd) {
    QueueRig rig;
    ASSERT_TRUE(rig.queue->push(ramp(level, 5, 0, 10, 80)));
    rig.render(16);
    EXPECT_EQ(rig.frames[4][level], 0);
    EXPECT_EQ(rig.frames[5][level], 80);
    EXPECT_EQ(rig.blocks.size(), 2u);
}

TEST(Automation, RampCarriesAcrossBlocks) {
    QueueRig rig;
    ASSERT_TRUE(rig.queue->push(ramp(drive, 14, 8, 0, 80)));
    rig.render(16);
    rig.render(16);
    const std::vector<float> drives = rig.track(drive);
    for (std::uint32_t k = 0; k <= 8; ++k) {
        EXPECT_EQ(drives[14 + k], 10.0f * float(k)) << "frame " << 14 + k;
    }
    EXPECT_EQ(drives.back(), 80);
}

TEST(Automation, SwitchRampsInWholeSteps) {
    QueueRig rig;
    ASSERT_TRUE(rig.queue->push(ramp(lowCut, 0, 4, 0, 1)));
    rig.render(8);
    EXPECT_EQ(rig.track(lowCut), (std::vector<float>{0, 0, 1, 1, 1, 1, 1, 1}));
}

TEST(Automation, RampsEndWhenOverridden) {
    struct Case {
        const char* what;
        bool storeWrite; // a direct write to the store, else an immediate event
    };
    for (const Case& c : {Case{"immediate event", false}, Case{"direct store write", true}}) {
        SCOPED_TRACE(c.what);
        QueueRig rig;
        ASSERT_TRUE(rig.queue->push(ramp(drive, 0, 100, 0, 100)));
        rig.render(10);
        if (c.storeWrite) {
            rig.store[drive] = 5;
        } else {
            ASSERT_TRUE(rig.queue->push(immediate(drive, 0, 5)));
        }
        rig.render(10);
        const std::vector<float> drives = rig.track(drive);
        EXPECT_EQ(std::vector<float>(drives.begin() + 10, drives.end()),
                  std::vector<float>(10, 5.0f));
        EXPECT_EQ(rig.blocks.size(), 1u);
    }
}

TEST(Automation, OverflowDropsEverythingQueued) {
    QueueRig rig;
    for (std::uint32_t k = 0; k < 512; ++k) {
        ASSERT_TRUE(rig.queue->push(immediate(drive, k % 16, float(k % 100))));
    }
    EXPECT_FALSE(rig.queue->push(immediate(drive, 0, 1)));
    rig.render(16);
    EXPECT_TRUE(rig.writes.empty());
    // The ring works on afterwards.
    ASSERT_TRUE(rig.queue->push(immediate(drive, 0, 33)));
    rig.render(16);
    EXPECT_EQ(rig.store[drive], 33);
}

TEST(Automation, BumpDropsEarlierEvents) {
    QueueRig rig;
    ASSERT_TRUE(rig.queue->push(ramp(drive, 0, 1000, 0, 100)));
    ASSERT_TRUE(rig.queue->push(immediate(level, 300, 50))); // waiting in the pending list
    rig.render(256);
    ASSERT_TRUE(rig.queue->push(immediate(drive, 0, 1)));
    rig.queue->bump();
    const float held = rig.store[drive];
    rig.writes.clear();
    rig.render(256);
    EXPECT_TRUE(rig.writes.empty());
    EXPECT_EQ(rig.store[drive], held);
    EXPECT_EQ(rig.store[level], 0);
}

TEST(Automation, PendingOverflowClearsAndBumps) {
    // 512 far-off events wait in the pending list; one more drained would not fit.
    QueueRig rig;
    for (std::uint32_t k = 0; k < 512; ++k) {
        ASSERT_TRUE(rig.queue->push(immediate(level, 100000, 1)));
    }
    rig.render(1);
    ASSERT_TRUE(rig.queue->push(immediate(drive, 0, 20)));
    ASSERT_TRUE(rig.queue->push(immediate(drive, 0, 30))); // pushed before the bump: dropped
    rig.render(1);
    rig.render(200000);
    EXPECT_TRUE(rig.writes.empty());
    ASSERT_TRUE(rig.queue->push(immediate(drive, 0, 40)));
    rig.render(1);
    EXPECT_EQ(rig.store[drive], 40);
}

} // namespace
} // namespace velmorstrip
