// The preset table: what each preset holds in every variant, and that a restore would take it.
#include "core/Presets.h"
#include "core/StateValue.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace orvane {
namespace {

using namespace parameter;

// A variant that exposes all nine, to read a preset's own values.
constexpr std::array<std::uint32_t, parameterCount> allNine{
    drive, tone, bass, treble, midFrequency, midGain, level, output, lowCut};
constexpr Variant everything{"All", Equaliser::shelvesAndBell, allNine, "ALL", {0, 1, 1}};

TEST(Presets, EachSetsItsValuesAndLeavesTheRestAtTheirDefaults) {
    struct Case {
        std::string_view name;
        ParameterVector values; // by identifier, as the parameters are listed
    };
    const Case cases[] = {
        {"Clean Console", {0, 0, 0, 0, 1000, 0, 0, 0, 0}},
        {"Vocal", {20, 25, -1, 2, 3000, 1.5f, 40, 0, 1}},
        {"Drum Bus", {35, 0, 2, 1.5f, 400, -1.5f, 30, 0, 0}},
        {"Bass", {30, -25, 2, -1, 800, 1.5f, 50, 0, 0}},
        {"Gentle Master", {10, 0, 0.5f, 1, 1000, 0, 15, 0, 0}},
    };
    ASSERT_EQ(std::size(cases), presets.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].name, cases[i].name);
        EXPECT_EQ(presetValues(presets[i], everything), cases[i].values) << cases[i].name;
    }
    EXPECT_EQ(presets.front().name, factoryPresetName);
}

TEST(Presets, AVariantTakesOnlyWhatItExposes) {
    for (const Variant& v : variants) {
        for (const Preset& p : presets) {
            const ParameterVector all = presetValues(p, everything);
            const ParameterVector got = presetValues(p, v);
            for (std::uint32_t id = 0; id < parameterCount; ++id) {
                EXPECT_EQ(got[id], v.exposes(id) ? all[id] : definitions[id].defaultValue)
                    << v.name << " " << p.name << " " << definitions[id].name;
            }
        }
    }
}

TEST(Presets, ARestoreAdmitsEveryValue) {
    for (const Variant& v : variants) {
        for (const Preset& p : presets) {
            const ParameterVector values = presetValues(p, v);
            for (std::uint32_t id = 0; id < parameterCount; ++id) {
                EXPECT_TRUE(velmorstate::admits(definitions[id], values[id]))
                    << v.name << " " << p.name << " " << definitions[id].name;
            }
        }
    }
}

TEST(Presets, FoundByName) {
    for (const Preset& p : presets) {
        EXPECT_EQ(presetNamed(p.name), &p);
    }
    for (const std::string_view name : {"", "vocal", "Vocal ", "Clean"}) {
        EXPECT_EQ(presetNamed(name), nullptr) << name;
    }
    EXPECT_EQ(parameterNamed("Mid Frequency"), midFrequency);
    EXPECT_EQ(parameterNamed("Bypass"), std::nullopt);
}

} // namespace
} // namespace orvane
