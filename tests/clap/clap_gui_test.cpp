// The editor through the module's gui extension, shown as a host shows it: in a window of the
// host's on a virtual display of the test's own, driven by the host's timer and by the X
// connection it watches, or by the descriptors it watches alone. It runs the cases every
// format's editor runs (support/EditorCases.h) and takes a new scale while shown; a drag reaches
// the host in the next process, or in the flush it asks for; and it runs on whichever of its
// timers and its watching descriptors a host offers.
#include "ClapGuiHost.h"
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "editor/Layout.h"
#include "lv2ui/PanelPictures.h"
#include "lv2ui/VirtualDisplay.h"
#include "support/EditorCases.h"
#include "support/EditorRig.h"
#include "support/Knobs.h"
#include "support/NewScaleCases.h"

#include <cmath>
#include <numbers>

namespace orvane::test {

INSTANTIATE_TYPED_TEST_SUITE_P(ClapEditor, Editor, ClapGuiHost);
INSTANTIATE_TYPED_TEST_SUITE_P(ClapEditor, EditorOnANewScale, ClapGuiHost);

namespace {

using GuiRig = EditorRig<ClapGuiHost>;

class ClapGui : public ::testing::Test {
protected:
    VirtualDisplay display;
};

// A drag on a knob: the plug-in holds the drag law's value at once, and the host hears the
// gesture's begin, the values and its end in the next process, or, while the plug-in is not
// processing, in the flush it is asked for.
TEST_F(ClapGui, DragReachesTheHostInTheNextProcessOrTheFlushItAsksFor) {
    const std::uint32_t drive = parameter::drive;
    const auto i = knobIndex(drive);
    ASSERT_TRUE(i);
    for (const bool processing : {true, false}) {
        SCOPED_TRACE(processing ? "processing" : "not processing");
        GuiRig rig;
        ClapInstance& plugin = rig.format.plugin;
        plugin.flush({{0, drive, 0}});
        if (processing) {
            ASSERT_TRUE(plugin.activate(48000));
        }
        plugin.takeOutput();
        ASSERT_TRUE(rig.shown());
        rig.run(2);
        const int x = int(std::lround(knobCentre(variant, *i).x)), y = int(knobCentreY);
        rig.press(x, y);
        rig.move(x + 7, y - 15);
        rig.move(x + 9, y - 31); // a fifth of the 155-point travel
        rig.release(x + 9, y - 31);
        ASSERT_TRUE(plugin.value(drive));
        EXPECT_NEAR(*plugin.value(drive), 20, 1e-3);
        if (processing) {
            EXPECT_EQ(plugin.host().flushRequests, 0);
            plugin.process(std::vector<float>(64, 0.0f));
        } else {
            EXPECT_GT(plugin.host().flushRequests, 0);
            plugin.flush({});
        }
        const std::vector<OutEvent> out = plugin.takeOutput();
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out.front(), (OutEvent{clapEventParamGestureBegin, drive, 0}));
        EXPECT_EQ(out[1].type, clapEventParamValue);
        EXPECT_EQ(out[1].id, drive);
        EXPECT_EQ(out[2].type, clapEventParamValue);
        EXPECT_NEAR(out[2].value, 20, 1e-3);
        EXPECT_EQ(out.back(), (OutEvent{clapEventParamGestureEnd, drive, 0}));
        EXPECT_NEAR(*plugin.value(drive), 20, 1e-3) << "kept after the block";
    }
}

// Whatever of its timers and its watching descriptors a host offers, the editor is there to
// show; it is made where either can drive it, and then draws, polls the meters while audio goes
// through and takes a drag. With neither, create refuses.
TEST_F(ClapGui, RunsOnTheTimersOrTheDescriptorsTheHostOffers) {
    struct Case {
        const char* what;
        HostOffers offers;
        bool made;
    };
    const Case cases[] = {
        {"timers and descriptors", {true, true}, true},
        {"timers alone", {true, false}, true},
        {"descriptors alone", {false, true}, true},
        {"neither", {false, false}, false},
    };
    const std::uint32_t drive = parameter::drive;
    const auto i = knobIndex(drive);
    ASSERT_TRUE(i);
    const auto resting = panelPicture(defaultValues, {meterRest, 0}, 1);
    std::vector<float> tone(4800);
    for (std::size_t k = 0; k < tone.size(); ++k) {
        tone[k] = float(0.5 * std::sin(2 * std::numbers::pi * 1000 * double(k) / 48000));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.made) {
            ClapModule module{ClapModule::builtModule()};
            ClapInstance plugin(module, pluginId(), c.offers);
            const auto* gui = plugin.extension<clap_plugin_gui_t>(clapExtGui);
            ASSERT_NE(gui, nullptr);
            EXPECT_TRUE(gui->is_api_supported(plugin.plugin(), clapWindowApiX11, false));
            EXPECT_FALSE(gui->create(plugin.plugin(), clapWindowApiX11, false));
            EXPECT_TRUE(plugin.host().timers.empty());
            EXPECT_TRUE(plugin.host().fds.empty());
            continue;
        }
        GuiRig rig({.offers = c.offers});
        ClapInstance& plugin = rig.format.plugin;
        ASSERT_TRUE(rig.shown());
        rig.run(3);
        EXPECT_EQ(differing(rig.grab(), *resting), 0) << "drawn";

        ASSERT_TRUE(plugin.activate(48000));
        plugin.process(tone);
        rig.run(10);
        EXPECT_GT(differing(rig.grab(), *resting), 200) << "the meters polled";

        const double before = *plugin.value(drive);
        const int x = int(std::lround(knobCentre(variant, *i).x)), y = int(knobCentreY);
        rig.press(x, y);
        rig.move(x + 9, y - 31); // a fifth of the 155-point travel
        rig.release(x + 9, y - 31);
        ASSERT_TRUE(plugin.value(drive));
        EXPECT_NEAR(*plugin.value(drive), before + 20, 1e-3) << "the drag taken";
    }
}

} // namespace
} // namespace orvane::test
