#include "platform/ui/RunLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::RunLoop;
using ui::RunLoopMode;
using ui::Timer;

// Each test leaves the main run loop without timers.
class RunLoopTest : public testing::Test {
protected:
    void TearDown() override {
        for (auto& t : made) {
            t->invalidate();
        }
        loop.runUntil(loop.now(), RunLoopMode::defaultMode);
        EXPECT_EQ(loop.timerCount(), 0u);
    }

    std::shared_ptr<Timer> schedule(double interval, bool repeats, RunLoopMode mode,
                                    std::vector<double>& fired) {
        auto t =
            Timer::make(interval, repeats, [&fired, this](Timer&) { fired.push_back(loop.now()); });
        loop.addTimer(t, mode);
        made.push_back(t);
        return t;
    }

    RunLoop& loop = RunLoop::main();
    std::vector<std::shared_ptr<Timer>> made;
};

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalFromOneIntervalAfterItsCreation) {
    std::vector<double> fired;
    const double start = loop.now();
    schedule(0.25, true, RunLoopMode::defaultMode, fired);
    loop.runUntil(start + 0.2, RunLoopMode::defaultMode);
    EXPECT_TRUE(fired.empty());
    for (int k = 1; k <= 4; ++k) {
        loop.runUntil(start + 0.25 * k, RunLoopMode::defaultMode);
    }
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_NEAR(fired[0], start + 0.25, 1e-12);
    EXPECT_NEAR(fired[3], start + 1.0, 1e-12);
}

TEST_F(RunLoopTest, LateRepeatingTimerFiresOnceAndKeepsItsPhase) {
    std::vector<double> fired;
    const double start = loop.now();
    auto t = schedule(0.1, true, RunLoopMode::defaultMode, fired);
    loop.runUntil(start + 0.55, RunLoopMode::defaultMode);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_NEAR(t->fireDate(), start + 0.6, 1e-9);
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndLeavesTheLoop) {
    std::vector<double> fired;
    const double start = loop.now();
    auto t = schedule(0.1, false, RunLoopMode::defaultMode, fired);
    loop.runUntil(start + 1, RunLoopMode::defaultMode);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FALSE(t->isValid());
    EXPECT_EQ(loop.timerCount(), 0u);
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresAndIsReleased) {
    std::vector<double> fired;
    auto t = schedule(0.1, true, RunLoopMode::common, fired);
    std::weak_ptr<Timer> watch = t;
    t->invalidate();
    t.reset();
    made.clear();
    loop.runUntil(loop.now() + 1, RunLoopMode::defaultMode);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, TimerMayInvalidateItselfFromItsCallback) {
    int calls = 0;
    auto t = Timer::make(0.1, true, [&calls](Timer& self) {
        ++calls;
        self.invalidate();
    });
    loop.addTimer(t, RunLoopMode::defaultMode);
    t.reset();
    loop.runUntil(loop.now() + 1, RunLoopMode::defaultMode);
    EXPECT_EQ(calls, 1);
}

TEST_F(RunLoopTest, ModesDecideWhichTimersFire) {
    struct Case {
        RunLoopMode added;
        RunLoopMode running;
        bool fires;
    };
    const Case cases[] = {
        {RunLoopMode::defaultMode, RunLoopMode::defaultMode, true},
        {RunLoopMode::defaultMode, RunLoopMode::eventTracking, false},
        {RunLoopMode::eventTracking, RunLoopMode::defaultMode, false},
        {RunLoopMode::common, RunLoopMode::defaultMode, true},
        {RunLoopMode::common, RunLoopMode::eventTracking, true},
    };
    for (const Case& c : cases) {
        std::vector<double> fired;
        auto t = schedule(0.1, true, c.added, fired);
        loop.runUntil(loop.now() + 0.1, c.running);
        EXPECT_EQ(!fired.empty(), c.fires)
            << "added " << int(c.added) << ", running " << int(c.running);
        EXPECT_EQ(loop.nextFireDate(c.running).has_value(), c.fires);
        t->invalidate();
    }
}

TEST_F(RunLoopTest, ClockNeverRunsBackwards) {
    const double start = loop.now() + 1;
    loop.runUntil(start, RunLoopMode::defaultMode);
    loop.runUntil(start - 0.5, RunLoopMode::defaultMode);
    EXPECT_EQ(loop.now(), start);
}

} // namespace
