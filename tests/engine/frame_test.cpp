#include "Rig.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>

namespace orvane::test {
namespace {

using namespace parameter;

// Every stage at work, whatever the variant maps.
const ParameterVector active = settings({{drive, 50},
                                         {tone, 40},
                                         {bass, 3},
                                         {treble, -2},
                                         {midFrequency, 2400},
                                         {midGain, 2},
                                         {level, 60},
                                         {output, -3},
                                         {lowCut, 1}});

Signal noise(std::size_t frames, float peak, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-peak, peak);
    Signal s(frames);
    for (float& x : s) {
        x = uniform(random);
    }
    return s;
}

TEST(Frame, ZeroFramesChangeNothing) {
    Rig rig(active);
    rig.run(noise(37, 0.5f, 1)); // mid-grid, with state to keep
    const auto before = EngineProbe::bytes(rig.engine);
    rig.engine.process(nullptr, nullptr, 0, 2);
    EXPECT_EQ(EngineProbe::bytes(rig.engine), before);
}

TEST(Frame, DefaultsPassTheInputThrough) {
    // Up to the ±64 guard, with loud and tiny samples side by side; only the double
    // arithmetic's rounding may show, far below anything audible (1e-11 is -276 dB re 64).
    Signal input = noise(48000, 64, 2);
    for (std::size_t n = 0; n < input.size(); n += 7) {
        input[n] *= 1e-6f;
    }
    Rig rig;
    const Signal out = rig.run(input);
    for (std::size_t n = 0; n < input.size(); ++n) {
        ASSERT_NEAR(out[n], input[n], std::fabs(input[n]) * 1.2e-7 + 1e-11) << "sample " << n;
    }
}

TEST(Frame, InputGuard) {
    const float inf = std::numeric_limits<float>::infinity();
    const Signal input{
        std::numeric_limits<float>::quiet_NaN(), 0.5f, inf, -inf, 1e6f, -1e6f, 64.5f, 0.25f};
    const Signal expected{0, 0.5f, 0, 0, 64, -64, 64, 0.25f};
    Rig rig;
    const Signal out = rig.run(input);
    for (std::size_t n = 0; n < input.size(); ++n) {
        EXPECT_NEAR(out[n], expected[n], 1e-5) << "sample " << n;
    }
}

TEST(Frame, InPlaceEqualsSeparateBuffers) {
    const Signal left = noise(4096, 1, 3);
    const Signal right = noise(4096, 1, 4);
    Rig separate(active);
    const auto [outLeft, outRight] = separate.run(left, right);

    Rig inPlace(active);
    Signal l = left;
    Signal r = right;
    float* io[] = {l.data(), r.data()};
    inPlace.engine.process(io, io, 4096, 2);
    EXPECT_EQ(l, outLeft);
    EXPECT_EQ(r, outRight);
}

TEST(Frame, AnySplitIntoSubBlocksGivesTheSameBits) {
    // The controls glide all the way through, so the 16-sample grid must carry across calls.
    const std::size_t frames = 6000;
    const Signal left = noise(frames, 1, 5);
    const Signal right = noise(frames, 1, 6);
    Rig whole;
    whole.engine.setTarget(active);
    const auto [wholeLeft, wholeRight] = whole.run(left, right);

    std::mt19937 random(7);
    for (std::uint32_t maxBlock : {1u, 5u, 17u, 64u, 1000u}) {
        SCOPED_TRACE(testing::Message() << "sub-blocks up to " << maxBlock << " frames");
        Rig split;
        split.engine.setTarget(active);
        Signal outLeft(frames);
        Signal outRight(frames);
        std::uniform_int_distribution<std::uint32_t> size(0, maxBlock);
        for (std::size_t n = 0; n < frames;) {
            const auto run = std::min<std::uint32_t>(size(random), std::uint32_t(frames - n));
            const float* in[] = {left.data() + n, right.data() + n};
            float* out[] = {outLeft.data() + n, outRight.data() + n};
            split.engine.process(in, out, run, 2);
            n += run;
        }
        EXPECT_EQ(outLeft, wholeLeft);
        EXPECT_EQ(outRight, wholeRight);
        EXPECT_EQ(EngineProbe::bytes(split.engine), EngineProbe::bytes(whole.engine));
    }
}

TEST(Frame, PrepareJumpsToItsValues) {
    Rig rig(settings({{output, -18}}));
    const Signal out = rig.run(constant(0.5f, 2));
    EXPECT_FLOAT_EQ(out[0], 0.5f * std::pow(10.0f, -18.0f / 20));
}

TEST(Frame, SmoothingRunsOnTheGridAcrossSubBlocks) {
    // After a prepare, blocks of 5 and 20 frames: the grid steps at the first sample of the
    // first block and at the twelfth of the second, and not before.
    Rig rig;
    const Signal half = constant(0.5f, 20);
    rig.run(Signal(half.begin(), half.begin() + 5));
    rig.engine.setTarget(settings({{output, -18}}));
    const Signal out = rig.run(half);
    for (std::size_t n = 0; n < 11; ++n) {
        EXPECT_EQ(out[n], 0.5f) << "sample " << n;
    }
    EXPECT_LT(out[11], 0.5f);
}

TEST(Frame, ControlsGlideWithATwelveMillisecondTimeConstant) {
    // 576 samples at 48 kHz cover 63 % of a step; Low Cut's mix follows the same glide and
    // snaps onto its new value after about 140 ms.
    Rig rig;
    rig.engine.setTarget(settings({{output, -18}, {lowCut, 1}}));
    const Signal quiet = constant(0.1f, 48);
    rig.run(constant(0.1f, 576));
    EXPECT_NEAR(EngineProbe::current(rig.engine)[output] / -18, 1 - std::exp(-1.0), 0.002);
    EXPECT_NEAR(EngineProbe::current(rig.engine)[lowCut], 1 - std::exp(-1.0), 0.002);
    std::size_t frames = 576;
    while (EngineProbe::current(rig.engine)[lowCut] != 1) {
        rig.run(quiet);
        frames += quiet.size();
        ASSERT_LT(frames, 48000u);
    }
    EXPECT_NEAR(double(frames) / 48, 140, 5);
}

} // namespace
} // namespace orvane::test
