#include "Rig.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane::test {
namespace {

using namespace parameter;

// Steady gain of the Drive stage, output over input in dB, for a constant input: the
// difference quotient then falls back to the residue at the midpoint, as for any slowly
// varying signal. Tolerance: half a unit of each printed figure's last digit plus 0.001 dB.
TEST(Drive, SteadyGainMatchesTheTable) {
    constexpr std::array<float, 6> inputs{0.01f, 0.05f, 0.1f, 0.25f, 0.5f, 1.0f};
    struct Row {
        float drive;
        std::array<double, 6> gainDb;
        double tolerance;
    };
    constexpr std::array<Row, 4> rows{{
        {25, {0, 0, -0.01, -0.08, -0.31, -0.61}, 0.006},
        {50, {0, -0.04, -0.14, -0.93, -1.81, -2.29}, 0.006},
        {75, {-0.01, -0.29, -1.22, -3.92, -5.10, -5.76}, 0.006},
        {100, {-0.08, -2.2, -6.6, -11.1, -13.4, -14.8}, 0.051},
    }};
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "Drive " << row.drive << " %, x = " << inputs[i]);
            Rig rig(settings({{drive, row.drive}}));
            const Signal out = rig.run(constant(inputs[i], 64));
            EXPECT_NEAR(dB(out.back() / inputs[i]), row.gainDb[i], row.tolerance);
        }
    }
}

TEST(Drive, AntialiasingAttenuatesFoldedHarmonics) {
    // A 9 kHz sine driven hard: its fifth harmonic (45 kHz) folds back to 3 kHz. A plainly
    // sampled clipper with the same blend, gain and curve is the reference the stage must beat.
    const double gain = std::pow(10.0, 25.0 / 20);
    const double mix = 0.85;
    const auto clip = [](double v) {
        return std::fabs(v) < 1 ? v - v * v * v / 3 : std::copysign(2.0 / 3, v);
    };
    const Signal input = sine(9000, 0.5, 48000);
    Signal naive(input.size());
    for (std::size_t n = 0; n < input.size(); ++n) {
        const double x = input[n];
        naive[n] = float((1 - mix) * x + mix * clip(gain * x) / gain);
    }
    Rig rig(settings({{drive, 100}}));
    const Signal driven = rig.run(input);
    const double folded = amplitudeAt(driven, 3000, 48000, 0.5);
    const double naiveFolded = amplitudeAt(naive, 3000, 48000, 0.5);
    EXPECT_GT(naiveFolded, 1e-3);
    EXPECT_LT(dB(folded / naiveFolded), -15) << folded << " against " << naiveFolded;
}

} // namespace
} // namespace orvane::test
