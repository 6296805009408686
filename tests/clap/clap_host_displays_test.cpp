// What hosts show of the plug-ins outside the editor, through our own host harness, for this
// variant's stereo and mono plug-ins: the remote-control page, the gain-adjustment meter and the
// mini curve display, each found by its identifiers.
#include "../lv2/Reference.h"
#include "ClapHost.h"
#include "ExposedEvents.h"
#include "core/HostParameters.h"
#include "core/Presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>

namespace orvane::test {
namespace {

constexpr double rate = 48000;

std::vector<std::string> pluginIds() {
    const std::string id = std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME;
    return {id, id + "-mono"};
}

class ClapHostDisplays : public ::testing::Test {
protected:
    ClapModule module{ClapModule::builtModule()};
};

TEST_F(ClapHostDisplays, EachExtensionAnswersToItsIdentifiers) {
    struct Case {
        const char* id;
        const char* sameAs; // another identifier of the same extension, or null
    };
    const Case cases[] = {
        {"clap.remote-controls/2", "clap.remote-controls.draft/2"},
        {"clap.gain-adjustment-metering/0", nullptr},
        {"clap.mini-curve-display/3", nullptr},
    };
    for (const std::string& id : pluginIds()) {
        ClapInstance plugin(module, id);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(id) + " " + c.id);
            const void* found = plugin.extension<void>(c.id);
            EXPECT_NE(found, nullptr);
            if (c.sameAs != nullptr) {
                EXPECT_EQ(plugin.extension<void>(c.sameAs), found);
            }
        }
    }
}

TEST_F(ClapHostDisplays, OnePageHoldsTheControlsInThePanelsOrderAndNothingElse) {
    for (const std::string& id : pluginIds()) {
        SCOPED_TRACE(id);
        ClapInstance plugin(module, id);
        const auto* controls =
            plugin.extension<clap_plugin_remote_controls_t>(clapExtRemoteControls);
        ASSERT_NE(controls, nullptr);
        ASSERT_EQ(controls->count(plugin.plugin()), 1u);
        clap_remote_controls_page_t page{};
        ASSERT_TRUE(controls->get(plugin.plugin(), 0, &page));
        EXPECT_STRNE(page.page_name, "");
        EXPECT_FALSE(page.is_for_preset);
        ASSERT_LE(variant.exposed.size(), clapRemoteControlsCount);
        for (std::size_t k = 0; k < clapRemoteControlsCount; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(page.param_ids[k],
                      k < variant.exposed.size() ? variant.exposed[k] : clapInvalidId);
        }
        EXPECT_FALSE(controls->get(plugin.plugin(), 1, &page));
    }
}

// A steady 1 kHz sine of `peak`.
std::vector<float> sine(std::size_t frames, double peak) {
    std::vector<float> s(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        s[n] = float(peak * std::sin(2 * std::numbers::pi * 1000 * double(n) / rate));
    }
    return s;
}

TEST_F(ClapHostDisplays, GainAdjustmentIsTheReductionMeterNegatedAndZeroAtRest) {
    ParameterVector values = defaultValues;
    values[parameter::level] = 100;
    const std::vector<float> silence(512, 0.0f);
    const std::vector<float> loud = sine(24000, 0.9);
    Reference reference(values);
    reference.render(silence, 1);
    reference.render(loud, 1);
    const double reduction = float(reference.engine.reductionDb());
    ASSERT_GT(reduction, 1); // the compressor works on this signal
    for (const std::string& id : pluginIds()) {
        SCOPED_TRACE(id);
        ClapInstance plugin(module, id);
        const auto* meter =
            plugin.extension<clap_plugin_gain_adjustment_metering_t>(clapExtGainAdjustmentMetering);
        ASSERT_NE(meter, nullptr);
        plugin.flush({{0, parameter::level, 100}});
        ASSERT_TRUE(plugin.activate(rate, 24000));
        EXPECT_EQ(meter->get(plugin.plugin()), 0.0);
        plugin.process(silence);
        EXPECT_EQ(meter->get(plugin.plugin()), 0.0);
        plugin.process(loud);
        EXPECT_EQ(meter->get(plugin.plugin()), -reduction);
        // Bypassed, the compressor acts on nothing, whatever the meter last read.
        plugin.process(loud, {{0, bypassId, 1}});
        EXPECT_EQ(meter->get(plugin.plugin()), 0.0);
    }
}

// The gain in dB at `hz` of what an impulse of `level` rendered into: one bin of its transform.
double gainAt(const std::vector<float>& rendered, double hz, double level) {
    std::complex<double> sum = 0;
    for (std::size_t n = 0; n < rendered.size(); ++n) {
        sum += double(rendered[n]) * std::polar(1.0, -2 * std::numbers::pi * hz * double(n) / rate);
    }
    return 20 * std::log10(std::abs(sum) / level);
}

// Where `db` falls on the curve's scale of 1 to 65534 over the range, unrounded and unheld.
double heightOf(double db, const clap_mini_curve_display_curve_hints_t& range) {
    return 1 + (db - range.y_min) / (range.y_max - range.y_min) * 65533;
}

// The curve the plug-in renders into `count` values.
std::vector<std::uint16_t> curveOf(const ClapInstance& plugin, std::uint32_t count) {
    const auto* display =
        plugin.extension<clap_plugin_mini_curve_display_t>(clapExtMiniCurveDisplay);
    std::vector<std::uint16_t> values(count);
    clap_mini_curve_display_curve_data_t curve{0, values.data(), count};
    if (display->get_curve_count(plugin.plugin()) != 1 ||
        display->render(plugin.plugin(), &curve, 1) != 1 ||
        curve.curve_kind != clapMiniCurveGainResponse) {
        return {};
    }
    return values;
}

TEST_F(ClapHostDisplays, TheCurveIsTheResponseAnImpulseRendersAtTheValuesInForce) {
    struct Case {
        const char* name;
        ParameterVector values;
        std::optional<clap_mini_curve_display_curve_hints_t> hostRanges;
        clap_mini_curve_display_curve_hints_t drawn;
    };
    const clap_mini_curve_display_curve_hints_t plotRanges{20, 20000, -24, 24};
    const clap_mini_curve_display_curve_hints_t narrow{100, 8000, -6, 6};
    const Case cases[] = {
        {"at the defaults, the plot's ranges", defaultValues, std::nullopt, plotRanges},
        {"moved, the plot's ranges", settings(), std::nullopt, plotRanges},
        {"moved, the host's ranges", settings(), narrow, narrow},
    };
    constexpr std::uint32_t count = 48;
    constexpr double impulse = 0.01;
    for (const std::string& id : pluginIds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(id + ", " + c.name);
            ClapInstance plugin(module, id);
            plugin.setCurveRanges(c.hostRanges);
            plugin.flush(eventsOf(c.values));
            ASSERT_TRUE(plugin.activate(rate, 48000));
            std::vector<float> input(48000, 0.0f);
            input[0] = float(impulse);
            const std::vector<float> rendered = plugin.process(input)[0];
            const std::vector<std::uint16_t> curve = curveOf(plugin, count);
            ASSERT_EQ(curve.size(), count);
            for (std::uint32_t k = 0; k < count; ++k) {
                const double hz =
                    c.drawn.x_min * std::pow(c.drawn.x_max / c.drawn.x_min, k / double(count - 1));
                const double expected =
                    std::clamp(heightOf(gainAt(rendered, hz, impulse), c.drawn), 1.0, 65534.0);
                EXPECT_NEAR(curve[k], expected, 0.51) << hz << " Hz";
            }
        }
    }
}

TEST_F(ClapHostDisplays, TheAxesAreHertzAndDecibels) {
    ClapInstance plugin(module, pluginIds()[0]);
    const auto* display =
        plugin.extension<clap_plugin_mini_curve_display_t>(clapExtMiniCurveDisplay);
    char x[16] = {}, y[16] = {};
    ASSERT_TRUE(display->get_axis_name(plugin.plugin(), 0, x, y, sizeof x));
    EXPECT_STREQ(x, "Hz");
    EXPECT_STREQ(y, "dB");
    EXPECT_FALSE(display->get_axis_name(plugin.plugin(), 1, x, y, sizeof x));
    EXPECT_EQ(plugin.host().curveDynamic, std::vector<bool>{false});
}

TEST_F(ClapHostDisplays, AControlChangedMovesTheCurveAndTheWatchingHostIsTold) {
    // From every control moved (Reference.h's settings), each exposed one to its minimum, by a
    // value event in a block or by a flush between blocks.
    const ParameterVector start = settings();
    for (const std::string& id : pluginIds()) {
        for (const std::uint32_t control : variant.exposed) {
            for (const bool inBlock : {true, false}) {
                SCOPED_TRACE(id + " " + definitions[control].name + (inBlock ? " in" : " out"));
                ClapInstance plugin(module, id);
                plugin.flush(eventsOf(start));
                ASSERT_TRUE(plugin.activate(rate));
                const auto* display =
                    plugin.extension<clap_plugin_mini_curve_display_t>(clapExtMiniCurveDisplay);
                display->set_observed(plugin.plugin(), true);
                const std::vector<std::uint16_t> before = curveOf(plugin, 64);
                const ParamEvent change{0, control, definitions[control].minimum};
                if (inBlock) {
                    plugin.process(std::vector<float>(256, 0.0f), {change});
                } else {
                    plugin.flush({change});
                }
                EXPECT_EQ(plugin.host().callbacksRequested, 1);
                plugin.answerCallbacks();
                EXPECT_EQ(plugin.host().curveChanges,
                          std::vector<std::uint32_t>{clapMiniCurveChanged});
                EXPECT_NE(curveOf(plugin, 64), before);
            }
        }
    }
}

TEST_F(ClapHostDisplays, ALoadedStateOrPresetMovesTheCurveAndTheWatchingHostIsTold) {
    std::string state;
    {
        ClapInstance other(module, pluginIds()[0]);
        other.flush(eventsOf(settings()));
        state = other.save().value();
    }
    const std::string preset(presets[1].name);
    const std::pair<const char*, std::function<bool(ClapInstance&)>> loads[] = {
        {"state",
         [&](ClapInstance& plugin) {
             return plugin.load(state);
         }},
        {"preset",
         [&](ClapInstance& plugin) {
             const auto* load = plugin.extension<clap_plugin_preset_load_t>(clapExtPresetLoad);
             return load->from_location(plugin.plugin(), clapPresetLocationPlugin, nullptr,
                                        preset.c_str());
         }},
    };
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        ClapInstance plugin(module, pluginIds()[0]);
        ASSERT_TRUE(plugin.activate(rate));
        const auto* display =
            plugin.extension<clap_plugin_mini_curve_display_t>(clapExtMiniCurveDisplay);
        display->set_observed(plugin.plugin(), true);
        const std::vector<std::uint16_t> before = curveOf(plugin, 64);
        ASSERT_TRUE(load(plugin));
        EXPECT_EQ(plugin.host().callbacksRequested, 1);
        plugin.answerCallbacks();
        EXPECT_EQ(plugin.host().curveChanges, std::vector<std::uint32_t>{clapMiniCurveChanged});
        EXPECT_NE(curveOf(plugin, 64), before);
    }
}

TEST_F(ClapHostDisplays, AHostNotWatchingTheCurveIsNotCalled) {
    ClapInstance plugin(module, pluginIds()[0]);
    ASSERT_TRUE(plugin.activate(rate));
    const auto* display =
        plugin.extension<clap_plugin_mini_curve_display_t>(clapExtMiniCurveDisplay);
    display->set_observed(plugin.plugin(), true);
    display->set_observed(plugin.plugin(), false);
    plugin.process(std::vector<float>(256, 0.0f), {{0, variant.exposed[0], 50}});
    plugin.flush({{0, variant.exposed[1], 1}});
    EXPECT_EQ(plugin.host().callbacksRequested, 0);
    plugin.answerCallbacks();
    EXPECT_TRUE(plugin.host().curveChanges.empty());
}

} // namespace
} // namespace orvane::test
