#include "core/Parameters.h"
#include "tests/VariantUnderTest.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace orvane {
namespace {

using namespace parameter;

TEST(Parameters, NormalizeClampsAndRoundsSwitches) {
    struct Case {
        std::uint32_t id;
        float value;
        float stored;
    };
    constexpr std::array<Case, 11> cases{{
        {lowCut, 0.5f, 1},
        {lowCut, 0.49f, 0},
        {lowCut, 7, 1},
        {lowCut, -3, 0},
        {drive, 150, 100},
        {midFrequency, 100, 200},
        {output, -30, -18},
        {output, 12, 12},
        {tone, -100, -100},
        {bass, 2.345f, 2.345f},
        {midFrequency, 999.5f, 999.5f},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(clampToRange(c.id, c.value), c.stored)
            << definitions[c.id].name << " " << c.value;
    }
    EXPECT_TRUE(std::isnan(clampToRange(drive, std::numeric_limits<float>::quiet_NaN())));
}

TEST(Parameters, DefaultsComeFromTheTable) {
    const ParameterVector expected{0, 0, 0, 0, 1000, 0, 0, 0, 0};
    EXPECT_EQ(defaultValues, expected);
}

TEST(Parameters, ExposedSetAndOrder) {
    const std::vector<std::vector<std::uint32_t>> lists{
        {drive, tone, level, output, lowCut},
        {drive, bass, treble, level, output, lowCut},
        {drive, bass, midFrequency, midGain, treble, level, output, lowCut},
    };
    const auto& expected = lists[ORVANE_VARIANT - 1];
    EXPECT_EQ(std::vector<std::uint32_t>(variant.exposed.begin(), variant.exposed.end()), expected)
        << variant.name;
    for (std::uint32_t id = 0; id < 12; ++id) {
        const bool listed = std::find(expected.begin(), expected.end(), id) != expected.end();
        EXPECT_EQ(isExposed(id), listed) << "identifier " << id;
    }
}

} // namespace
} // namespace orvane
