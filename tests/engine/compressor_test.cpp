#include "Rig.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane::test {
namespace {

using namespace parameter;

// Runs a mono signal one sample at a time and records the reduction after each.
std::vector<double> reductionTrace(Rig& rig, const Signal& input) {
    std::vector<double> trace;
    trace.reserve(input.size());
    for (float x : input) {
        float y;
        const float* in[] = {&x};
        float* out[] = {&y};
        rig.engine.process(in, out, 1, 1);
        trace.push_back(EngineProbe::gainReduction(rig.engine));
    }
    return trace;
}

double millisecondsUntil(const std::vector<double>& trace, double dB) {
    for (std::size_t n = 0; n < trace.size(); ++n) {
        if (trace[n] >= dB) {
            return double(n) / 48.0;
        }
    }
    return -1;
}

// A steady (DC) level relative to the threshold: no ripple in the detector, so the settled
// reduction and the output gain are exact to within 0.01 dB.
TEST(Compressor, KneePointsAndMakeup) {
    struct LevelRow {
        float level;
        double threshold;
        double amount;
        double makeup;
    };
    constexpr std::array<LevelRow, 3> levels{{
        {25, -14.5, 0.5, 0.375},
        {50, -21, 2.0 / 3, 0.75},
        {100, -34, 0.8, 1.5},
    }};
    // Level above the threshold in dB, and the knee's reduction there in units of `amount`.
    constexpr std::array<std::pair<double, double>, 5> knee{
        {{-6, 0}, {-4, 0}, {0, 1}, {4, 4}, {10, 10}}};
    for (const LevelRow& row : levels) {
        for (auto [over, reduction] : knee) {
            SCOPED_TRACE(testing::Message() << "Level " << row.level << " %, " << over << " dB");
            const auto x = static_cast<float>(std::pow(10.0, (row.threshold + over) / 20));
            Rig rig(settings({{level, row.level}}));
            const Signal out = rig.run(constant(x, 96000));
            const double expected = row.amount * reduction;
            EXPECT_NEAR(EngineProbe::gainReduction(rig.engine), expected, 0.01);
            EXPECT_NEAR(dB(out.back() / x), row.makeup - expected, 0.01);
        }
    }
}

TEST(Compressor, FullLevelSettlesOnALoudSine) {
    // A 1 kHz sine of peak 0.5 sits about 25 dB above the -34 dB threshold at Level 100 %.
    Rig rig(settings({{level, 100}}));
    const auto trace = reductionTrace(rig, sine(1000, 0.5, 48000));
    EXPECT_NEAR(millisecondsUntil(trace, 6), 5, 0.5);   // "about 5 ms"
    EXPECT_NEAR(millisecondsUntil(trace, 16), 20, 1.0); // "about 20 ms"
    EXPECT_NEAR(trace.back(), 20, 0.1);                 // 0.8 × 25 dB, detector ripple aside
}

TEST(Compressor, ReleaseLengthensAfterSustainedReduction) {
    const Signal quiet = sine(1000, 1e-5, 48000);
    const auto releaseAfter = [&](double loudSeconds) {
        Rig rig(settings({{level, 100}}));
        const Signal loud = sine(1000, 0.5, static_cast<std::size_t>(loudSeconds * 48000));
        reductionTrace(rig, loud);
        const double start = EngineProbe::gainReduction(rig.engine);
        return std::pair{start, reductionTrace(rig, quiet)};
    };

    // Two seconds fill the memory: the release runs at close to 550 ms.
    const auto [held, heldTrace] = releaseAfter(2.0);
    EXPECT_NEAR(heldTrace[4800 - 1], 17, 0.5);  // "about 17 dB after 100 ms"
    EXPECT_NEAR(heldTrace[24000 - 1], 1, 0.25); // "about 1 dB after 500 ms"

    // 50 ms reach nearly the same reduction but leave the memory mostly empty.
    const auto [burst, burstTrace] = releaseAfter(0.05);
    EXPECT_GT(burst, 19);
    EXPECT_LT(burstTrace[4800 - 1] / burst, 0.7);
    EXPECT_GT(heldTrace[4800 - 1] / held, 0.8);
}

TEST(Compressor, LevelZeroDropsADecayingReduction) {
    Rig rig(settings({{level, 100}}));
    reductionTrace(rig, sine(1000, 0.5, 48000));
    rig.engine.setTarget(defaultValues);
    const Signal quiet = sine(1000, 0.01, 48000);
    std::size_t n = 0;
    while (EngineProbe::current(rig.engine)[level] != 0) {
        ASSERT_LT(n, quiet.size()) << "Level never reached 0";
        reductionTrace(rig, Signal{quiet[n++]});
    }
    // Still well inside the release, yet the signal now passes untouched.
    EXPECT_GT(EngineProbe::gainReduction(rig.engine), 3);
    EXPECT_EQ(rig.engine.reductionDb(), 0);
    const Signal rest(quiet.begin() + std::ptrdiff_t(n), quiet.end());
    const Signal out = rig.run(rest);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        ASSERT_NEAR(out[i], rest[i], 1e-9) << "sample " << i;
    }
}

TEST(Compressor, OneDetectorDrivesBothChannels) {
    const ParameterVector values = settings({{level, 100}});
    const Signal loud = sine(1000, 0.5, 24000);
    const Signal soft = sine(440, 0.01, 24000);

    // The same signal on one channel or on both: the same reduction to the bit.
    Rig mono(values);
    Rig stereo(values);
    const Signal monoOut = mono.run(loud);
    const auto [left, right] = stereo.run(loud, loud);
    EXPECT_EQ(EngineProbe::gainReduction(mono.engine), EngineProbe::gainReduction(stereo.engine));
    EXPECT_EQ(monoOut, left);
    EXPECT_EQ(left, right);

    // A loud right channel pulls the quiet left one down by the shared reduction.
    Rig linked(values);
    const auto [quietOut, loudOut] = linked.run(soft, loud);
    const double reduction = EngineProbe::gainReduction(linked.engine);
    EXPECT_GT(reduction, 15);
    EXPECT_NEAR(dB(amplitudeAt(quietOut, 440, 48000, 0.05) / 0.01), 1.5 - reduction, 0.2);
}

} // namespace
} // namespace orvane::test
