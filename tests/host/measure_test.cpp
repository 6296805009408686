// The measurements behind orvane plot, on the plug-ins loaded from their bundles.
#include "host/Measure.h"
#include "host/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace orvane::host {
namespace {

// The curve's value at x, from the nearest point.
double at(const std::vector<CurvePoint>& curve, double x) {
    return std::min_element(curve.begin(), curve.end(),
                            [x](const CurvePoint& a, const CurvePoint& b) {
                                return std::fabs(std::log(a.x / x)) < std::fabs(std::log(b.x / x));
                            })
        ->y;
}

// The level curve's value at an input level, from the nearest point.
double atLevel(const std::vector<CurvePoint>& curve, double level) {
    return std::min_element(curve.begin(), curve.end(),
                            [level](const CurvePoint& a, const CurvePoint& b) {
                                return std::fabs(a.x - level) < std::fabs(b.x - level);
                            })
        ->y;
}

struct Measured {
    std::vector<CurvePoint> response, levels, reduction;
};

Measured measure(const std::string& plugin, const std::vector<std::string>& settings) {
    Plugin unit(findComponent(plugin));
    unit.setFormat(48000, 2);
    unit.setMaximumFrames(512);
    std::ostringstream notes;
    applySettings(unit, settings, notes);
    unit.initialize();
    LevelCurve levels = levelCurve(unit, 48000, 2);
    return {magnitudeResponse(unit, 48000, 2), levels.output, levels.reduction};
}

TEST(Measure, ResponseAndLevelCurveShowTheSettings) {
    const Measured flat = measure("OrvaneTwo", {});
    ASSERT_EQ(flat.response.front().x, 20);
    ASSERT_NEAR(flat.response.back().x, 20000, 1e-6);
    for (const double hz : {100.0, 1000.0, 10000.0}) {
        EXPECT_NEAR(at(flat.response, hz), 0, 0.5) << hz;
    }
    EXPECT_NEAR(atLevel(flat.levels, -30), -30, 0.5);
    EXPECT_NEAR(atLevel(flat.reduction, -30), 0, 0.1);

    const Measured bass = measure("OrvaneTwo", {"Bass=5"});
    EXPECT_GT(at(bass.response, 40), 3.5);
    EXPECT_NEAR(at(bass.response, 3000), 0, 1.5);

    const Measured lowCut = measure("OrvaneTwo", {"Low Cut=1"});
    EXPECT_LT(at(lowCut.response, 25), -6);

    // The sweep covers the plot's whole input axis, and the reduction is read at every step
    // and grows with the input once the compressor acts.
    const Measured squeezed = measure("OrvaneOne", {"Level=100"});
    EXPECT_LT(atLevel(squeezed.levels, 0), -3);
    ASSERT_EQ(squeezed.reduction.size(), squeezed.levels.size());
    EXPECT_EQ(squeezed.levels.front().x, lowestInput);
    EXPECT_EQ(squeezed.levels.back().x, highestInput);
    EXPECT_GT(atLevel(squeezed.reduction, 0), 3);
    EXPECT_GT(atLevel(squeezed.reduction, 12), atLevel(squeezed.reduction, 0) + 3);
    // The output falls short of the input by about the reduction, where Drive adds nothing.
    const Measured squeezedClean = measure("OrvaneOne", {"Level=100", "Drive=0"});
    EXPECT_NEAR(atLevel(squeezedClean.levels, 0), -atLevel(squeezedClean.reduction, 0), 3);
}

} // namespace
} // namespace orvane::host
