/*
 * Checks that the demo signal is eight seconds of 48 kHz stereo whose samples are all finite,
 * whose channels differ, and which comes out the same on a second call. Each channel must peak
 * between half and full scale, with its RMS level between -24 and -8 dB.
 */
#include "host/DemoSignal.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::host {
namespace {

TEST(DemoSignal, IsEightSecondsOfStereoMusicBelowFullScale) {
    const StereoSignal s = demoSignal();
    EXPECT_EQ(s.sampleRate, 48000);
    ASSERT_EQ(s.left.size(), 8u * 48000);
    ASSERT_EQ(s.right.size(), s.left.size());
    for (const auto* channel : {&s.left, &s.right}) {
        double peak = 0;
        double power = 0;
        for (float x : *channel) {
            ASSERT_TRUE(std::isfinite(x));
            peak = std::max(peak, double(std::fabs(x)));
            power += double(x) * x;
        }
        // This is the mean square in dB against full scale: a full-scale sine would give about -3.
        const double rmsDb = 10 * std::log10(power / double(channel->size()));
        EXPECT_LT(peak, 1.0);
        EXPECT_GT(peak, 0.5);
        EXPECT_GT(rmsDb, -24);
        EXPECT_LT(rmsDb, -8);
    }
    EXPECT_NE(s.left, s.right);
    EXPECT_EQ(demoSignal().left, s.left) << "the demo must be the same on every run";
}

} // namespace
} // namespace orvane::host
