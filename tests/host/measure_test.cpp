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

struct Measured {
    std::vector<CurvePoint> response, levels;
};

Measured measure(const std::string& plugin, const std::vector<std::string>& settings) {
    Plugin unit(findComponent(plugin));
    unit.setFormat(48000, 2);
    unit.setMaximumFrames(512);
    std::ostringstream notes;
    applySettings(unit, settings, notes);
    unit.initialize();
    return {magnitudeResponse(unit, 48000, 2), levelCurve(unit, 48000, 2)};
}

TEST(Measure, ResponseAndLevelCurveShowTheSettings) {
    const Measured flat = measure("OrvaneTwo", {});
    ASSERT_EQ(flat.response.front().x, 20);
    ASSERT_NEAR(flat.response.back().x, 20000, 1e-6);
    for (const double hz : {100.0, 1000.0, 10000.0}) {
        EXPECT_NEAR(at(flat.response, hz), 0, 0.5) << hz;
    }
    EXPECT_NEAR(at(flat.levels, -30), -30, 0.5);

    const Measured bass = measure("OrvaneTwo", {"Bass=5"});
    EXPECT_GT(at(bass.response, 40), 3.5);
    EXPECT_NEAR(at(bass.response, 3000), 0, 1.5);

    const Measured lowCut = measure("OrvaneTwo", {"Low Cut=1"});
    EXPECT_LT(at(lowCut.response, 25), -6);

    const Measured squeezed = measure("OrvaneOne", {"Level=100"});
    EXPECT_LT(at(squeezed.levels, 0), -3);
    EXPECT_EQ(squeezed.levels.front().x, -48);
    EXPECT_EQ(squeezed.levels.back().x, 6);
}

} // namespace
} // namespace orvane::host
