#include "Rig.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace parameter;

TEST(Meter, FullScaleSineSettlesAtHalfPower) {
    Rig rig;
    rig.run(sine(1000, 1.0, 96000));
    // 120 ms smoothing leaves a 2 kHz ripple of about ±0.0003 on the power.
    EXPECT_NEAR(rig.engine.meterPower(), 0.5, 0.001);
}

TEST(Meter, FollowsAStepWithA120MillisecondTimeConstant) {
    Rig rig;
    const Signal step = constant(0.5f, 26400);
    rig.run(Signal(step.begin(), step.begin() + 5760));
    EXPECT_NEAR(rig.engine.meterPower() / 0.25, 1 - std::exp(-1.0), 0.002); // 120 ms
    rig.run(Signal(step.begin() + 5760, step.end()));
    EXPECT_NEAR(rig.engine.meterPower() / 0.25, 0.99, 0.002); // "about 550 ms"
}

TEST(Meter, TheLouderChannelFeedsIt) {
    // Not summed, not averaged: where one channel is always the louder, the other one is
    // invisible to the meter.
    const Signal loud = constant(0.5f, 24000);
    const Signal soft = sine(300, 0.4, 24000);
    Rig mono;
    Rig both;
    Rig mixed;
    mono.run(loud);
    both.run(loud, loud);
    mixed.run(soft, loud);
    EXPECT_EQ(mono.engine.meterPower(), both.engine.meterPower());
    EXPECT_EQ(mono.engine.meterPower(), mixed.engine.meterPower());
}

TEST(Meter, OutputTrimActsBeforeIt) {
    const Signal input = sine(1000, 0.5, 48000);
    Rig plain;
    Rig trimmed(settings({{output, -18}}));
    plain.run(input);
    trimmed.run(input);
    EXPECT_NEAR(10 * std::log10(trimmed.engine.meterPower() / plain.engine.meterPower()), -18,
                0.01);
}

} // namespace
} // namespace orvane::test
