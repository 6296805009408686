#include "editor/KnobTravel.h"
#include "editor/Layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace orvane {
namespace {

using namespace parameter;

TEST(Layout, KnobsTitleAndCentresOfEachVariant) {
    struct Expected {
        const char* title;
        std::vector<std::uint32_t> knobs;
        std::vector<std::string> labels;
        std::vector<double> centres;
        std::size_t levelIndex;
    };
    const Expected expected[] = {
        {"ORVANE ONE",
         {drive, tone, level, output},
         {"DRIVE", "TONE", "LEVEL", "OUT"},
         {190, 370, 550, 730},
         2},
        {"ORVANE TWO",
         {drive, bass, treble, level, output},
         {"DRIVE", "BASS", "TREBLE", "LEVEL", "OUT"},
         {178, 319, 460, 601, 742},
         3},
        {"ORVANE THREE",
         {drive, bass, midFrequency, midGain, treble, level, output},
         {"DRIVE", "BASS", "MID FREQ", "MID GAIN", "TREBLE", "LEVEL", "OUT"},
         {157, 256.83333333333331, 356.66666666666669, 456.5, 556.33333333333337,
          656.16666666666663, 756},
         5},
    };
    static_assert(std::size(expected) == variants.size());
    for (std::size_t k = 0; k < variants.size(); ++k) {
        const Variant& variant = variants[k];
        const Expected& e = expected[k];
        SCOPED_TRACE(variant.name);
        const std::span<const std::uint32_t> knobs = variant.knobs();
        EXPECT_EQ(variant.title, e.title);
        ASSERT_EQ(std::vector<std::uint32_t>(knobs.begin(), knobs.end()), e.knobs);
        for (std::size_t i = 0; i < knobs.size(); ++i) {
            EXPECT_EQ(definitions[knobs[i]].label, e.labels[i]);
            EXPECT_DOUBLE_EQ(knobCentre(variant, i).x, e.centres[i]) << "knob " << i;
            EXPECT_EQ(knobCentre(variant, i).y, 166);
        }
        EXPECT_EQ(knobs[e.levelIndex], level);
    }
}

TEST(Layout, NeedleTipLookup) {
    const double s = 254.0 / 525.0;
    EXPECT_EQ(meterFace.width / meterSource.width, s);
    struct Case {
        float reading;
        double x, y; // in the artwork's reference frame
    };
    const Case cases[] = {
        {0, 1556, 401},        {-40, 1242, 497},
        {-55, 1242, 497},      {5, 1633, 480},
        {3, 1633, 480},        {-32, 1242, 497},
        {-8.5f, 1322, 406.5},  {-20, 1265, 476},
        {2.5f, 1622.5, 465.5}, {-31, 1243.9166666666667, 495.25},
    };
    for (const Case& c : cases) {
        const gfx::Point tip = needleTip(c.reading);
        EXPECT_NEAR(tip.x, 810 + (c.x - 1174) * s, 1e-4) << c.reading;
        EXPECT_NEAR(tip.y, 74 + (c.y - 292) * s, 1e-4) << c.reading;
    }
    // A reading on a mark lands on that mark.
    for (const MeterMark& m : meterScale) {
        const gfx::Point tip = needleTipInArtwork(m.dB);
        EXPECT_DOUBLE_EQ(tip.x, m.x) << m.dB;
        EXPECT_DOUBLE_EQ(tip.y, m.y) << m.dB;
    }
    const gfx::Point zero = needleTip(0);
    EXPECT_NEAR(zero.x, 810 + 382 * s, 1e-9);
    EXPECT_NEAR(zero.y, 74 + 109 * s, 1e-9);
}

TEST(Layout, KnobTravel) {
    struct Case {
        std::uint32_t id;
        float value;
        float position;
    };
    const Case cases[] = {
        {output, -18, 0},           {output, -9, 0.25f},     {output, 0, 0.5f},
        {output, 6, 0.75f},         {output, 12, 1},         {midFrequency, 200, 0},
        {midFrequency, 1000, 0.5f}, {midFrequency, 5000, 1}, {midFrequency, 447.2136f, 0.25f},
        {drive, 50, 0.5f},          {bass, -5, 0},           {tone, 100, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(knobPosition(c.id, c.value), c.position, 1e-6)
            << definitions[c.id].name << " " << c.value;
        EXPECT_NEAR(knobValue(c.id, c.position), c.value, 1e-3 * std::abs(c.value) + 1e-5)
            << definitions[c.id].name << " at " << c.position;
    }
    EXPECT_EQ(knobValue(output, 0.5f), 0.0f);
    // What lies outside the range or the travel is held to its end.
    EXPECT_EQ(knobPosition(drive, 150), 1.0f);
    EXPECT_EQ(knobPosition(output, -27), 0.0f);
    EXPECT_EQ(knobValue(drive, 1.5f), 100.0f);
}

} // namespace
} // namespace orvane
