// The mini curve display draws the response `orvane plot` draws, measured through the effect
// unit at the same settings.
#include "../lv2/Reference.h"
#include "ClapHost.h"
#include "host/Measure.h"
#include "host/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace orvane::test {
namespace {

TEST(ClapCurve, TheCurveIsThePlotsResponse) {
    const ParameterVector values = settings();
    std::vector<std::string> words;
    std::vector<ParamEvent> events;
    for (const std::uint32_t p : variant.exposed) {
        words.push_back(std::string(definitions[p].name) + "=" + std::to_string(values[p]));
        events.push_back({0, p, std::stod(std::to_string(values[p]))});
    }
    host::Plugin unit(host::findComponent(ORVANE_BUNDLE));
    unit.setFormat(48000, 2);
    unit.setMaximumFrames(512);
    std::ostringstream notes;
    host::applySettings(unit, words, notes);
    unit.initialize();
    const std::vector<host::CurvePoint> plotted = host::magnitudeResponse(unit, 48000, 2);

    const ClapModule module(ClapModule::builtModule());
    const std::string id = std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME;
    for (const std::string& plugin : {id, id + "-mono"}) {
        SCOPED_TRACE(plugin);
        ClapInstance instance(module, plugin);
        instance.flush(events);
        const auto* display =
            instance.extension<clap_plugin_mini_curve_display_t>(clapExtMiniCurveDisplay);
        ASSERT_NE(display, nullptr);
        display->set_observed(instance.plugin(), true);
        // One value for each of the plot's frequencies, over its range and ±24 dB, the
        // ranges drawn when the host gives none.
        std::vector<std::uint16_t> curve(plotted.size());
        clap_mini_curve_display_curve_data_t data{0, curve.data(), std::uint32_t(curve.size())};
        ASSERT_EQ(display->render(instance.plugin(), &data, 1), 1u);
        for (std::size_t k = 0; k < plotted.size(); ++k) {
            const double height = std::clamp(1 + (plotted[k].y + 24) / 48 * 65533, 1.0, 65534.0);
            EXPECT_NEAR(curve[k], height, 0.51) << plotted[k].x << " Hz";
        }
    }
}

} // namespace
} // namespace orvane::test
