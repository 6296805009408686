// Frequency responses measured by running sines through the whole engine, every other
// control at its default. Each figure's tolerance is half a unit of its last printed digit
// plus 0.01 dB for the measurement.
#include "Rig.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace parameter;

constexpr unsigned one = 1;
constexpr unsigned two = 2;
constexpr unsigned three = 4;
constexpr unsigned all = one | two | three;

struct ResponseCase {
    const char* what;
    unsigned variants;
    ParameterVector values;
    double rate;
    double hz;
    double expectedDb;
    double tolerance;
};

constexpr double tenth = 0.06;      // a figure given to 0.1 dB
constexpr double hundredth = 0.015; // a figure given to 0.01 dB
constexpr double flat = 0.001;      // a section that must leave the signal alone

std::vector<ResponseCase> responseCases() {
    const ParameterVector lowCutOn = settings({{lowCut, 1}});
    const ParameterVector bassUp = settings({{bass, 5}});
    const ParameterVector trebleUp = settings({{treble, 5}});
    const ParameterVector midUp = settings({{midFrequency, 1000}, {midGain, 4}});
    const ParameterVector toneUp = settings({{tone, 100}});
    const ParameterVector toneDown = settings({{tone, -100}});
    const ParameterVector highMid = settings({{midFrequency, 5000}, {midGain, 4}});
    return {
        {"low cut", all, lowCutOn, 48000, 20, -11.8, tenth},
        {"low cut", all, lowCutOn, 48000, 50, -5.2, tenth},
        {"low cut", all, lowCutOn, 48000, 75, -3.05, hundredth},
        {"low cut", all, lowCutOn, 48000, 100, -2.0, tenth},
        {"low cut", all, lowCutOn, 48000, 200, -0.6, tenth},
        {"low cut", all, lowCutOn, 48000, 1000, -0.07, hundredth},
        {"bass", two | three, bassUp, 48000, 10, 5.0, tenth},
        {"bass", two | three, bassUp, 48000, 60, 4.7, tenth},
        {"bass", two | three, bassUp, 48000, 120, 2.5, tenth},
        {"bass", two | three, bassUp, 48000, 240, 0.3, tenth},
        {"bass", two | three, bassUp, 48000, 1000, 0.0, tenth},
        {"treble", two | three, trebleUp, 48000, 5500, 2.5, tenth},
        {"treble", two | three, trebleUp, 48000, 11000, 4.8, tenth},
        {"treble", two | three, trebleUp, 48000, 20000, 5.0, tenth},
        {"mid gain", three, midUp, 48000, 1000, 4.0, tenth},
        {"mid gain", three, midUp, 48000, 500, 1.8, tenth},
        {"mid gain", three, midUp, 48000, 2000, 1.8, tenth},
        {"tone +", one, toneUp, 48000, 20, -3.1, tenth},
        {"tone +", one, toneUp, 48000, 50, -3.1, tenth},
        {"tone +", one, toneUp, 48000, 165, -1.9, tenth},
        {"tone +", one, toneUp, 48000, 370, -1.0, tenth},
        {"tone +", one, toneUp, 48000, 1000, -0.2, tenth},
        {"tone +", one, toneUp, 48000, 2000, 0.0, tenth},
        {"tone +", one, toneUp, 48000, 5500, 2.1, tenth},
        {"tone +", one, toneUp, 48000, 10000, 4.0, tenth},
        {"tone +", one, toneUp, 48000, 20000, 4.2, tenth},
        {"tone -", one, toneDown, 48000, 20, 3.1, tenth},
        {"tone -", one, toneDown, 48000, 370, 1.0, tenth},
        {"tone -", one, toneDown, 48000, 5500, -2.1, tenth},
        {"tone -", one, toneDown, 48000, 20000, -4.2, tenth},
        // At 8 kHz every section frequency is held at 0.44 fs = 3520 Hz, where a shelf gives
        // half its gain and the bell its full gain; from 12.5 kHz on 5500 Hz fits.
        {"treble at 8 kHz", two | three, trebleUp, 8000, 3520, 2.5, tenth},
        {"mid 5 kHz at 8 kHz", three, highMid, 8000, 3520, 4.0, tenth},
        {"treble at 12.5 kHz", two | three, trebleUp, 12500, 5500, 2.5, tenth},
        // Controls a variant does not map must leave its sound alone.
        {"One ignores Bass", one, bassUp, 48000, 60, 0.0, flat},
        {"One ignores Treble", one, trebleUp, 48000, 11000, 0.0, flat},
        {"Two ignores Mid Gain", two, midUp, 48000, 1000, 0.0, flat},
        {"Two's bell at 384 kHz", two, highMid, 384000, 5000, 0.0, flat},
        {"Two, Three ignore Tone", two | three, toneUp, 48000, 20, 0.0, flat},
    };
}

TEST(Equaliser, ResponsesMatchTheTables) {
    for (const ResponseCase& c : responseCases()) {
        if (!(c.variants & thisVariant)) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << c.what << " at " << c.hz << " Hz, fs " << c.rate);
        EXPECT_NEAR(responseDb(c.values, c.hz, c.rate), c.expectedDb, c.tolerance);
    }
}

TEST(Equaliser, MidFrequencyAboveTheLimitActsAsTheLimit) {
    if (!(thisVariant & three)) {
        GTEST_SKIP() << "only Three sweeps the bell";
    }
    const Signal input = sine(1000, 0.3, 4000, 8000);
    Rig limited(settings({{midFrequency, 3520}, {midGain, 4}}), 8000);
    Rig above(settings({{midFrequency, 5000}, {midGain, 4}}), 8000);
    EXPECT_EQ(limited.run(input), above.run(input));
}

} // namespace
} // namespace orvane::test
