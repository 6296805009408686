// Turning the panel's knobs and switch with the mouse, on a plug-in loaded from its bundle, and
// what the host hears of it.
#include "PanelRig.h"
#include "core/Parameters.h"
#include "editor/KnobTravel.h"
#include "editor/Layout.h"
#include "editor/ToolTips.h"
#include "support/Knobs.h"

#include <optional>

namespace orvane::editor {
namespace {

using test::knobIndex;

using Log = std::vector<std::string>;

gfx::Point knobPoint(std::size_t i) {
    return {knobCentre(variant, i).x, knobCentreY};
}

TEST(PanelDrag, FollowsThePointersOffsetFromTheMouseDown) {
    struct Case {
        std::uint32_t id;
        double up; // points, from the knob's centre; negative is down
        bool shift;
        float expected;
    };
    using namespace parameter;
    const Case cases[] = {
        {drive, 77.5, false, 50},
        {drive, 155, false, 100},
        {drive, 300, false, 100},
        {drive, -20, false, 0},
        {drive, 77.5, true, static_cast<float>(100 * 77.5 / 680)},
        {output, 155 / 4.0, false, 6},
        {output, -77.5, false, -18},
        {midFrequency, 77.5, false, 5000},
        {midFrequency, -155 / 4.0, false, 447.21f},
    };
    for (const Case& c : cases) {
        const auto i = knobIndex(c.id);
        if (!i) {
            continue;
        }
        SCOPED_TRACE(std::to_string(c.id) + " up " + std::to_string(c.up));
        PanelRig r;
        GestureLog log(r.unit());
        const gfx::Point from = knobPoint(*i);
        r.window.mouseDown(from);
        EXPECT_EQ(PanelProbe::dragged(*r.panel), c.id);
        EXPECT_EQ(r.window.firstResponder(), r.panel.get());
        r.window.mouseDragged({from.x + 30, from.y - c.up}, c.shift ? ui::modifierShift : 0);
        EXPECT_NEAR(r.rig.get(c.id), c.expected, std::fabs(c.expected) * 1e-4 + 1e-4);
        EXPECT_EQ(r.values()[c.id], r.rig.get(c.id));
        r.window.mouseUp({from.x, from.y - c.up});
        EXPECT_FALSE(PanelProbe::dragged(*r.panel));
        ASSERT_EQ(log.events.size(), 3u);
        EXPECT_EQ(log.events.front(), "B" + std::to_string(c.id));
        EXPECT_EQ(log.events.back(), "E" + std::to_string(c.id));
    }
}

TEST(PanelDrag, ShiftRescalesAndEndStopsHoldUntilThePointerComesBack) {
    PanelRig r;
    const gfx::Point from = knobPoint(0); // Drive, at 0
    ASSERT_EQ(knobs[0], parameter::drive);
    struct Step {
        double up;
        bool shift;
        float expected;
    };
    const Step steps[] = {
        {100, false, 100 * 100 / 155.0f},
        {100, true, 100 * 100 / 680.0f},
        {200, false, 100},
        {160, false, 100},
        {100, false, 100 * 100 / 155.0f},
    };
    r.window.mouseDown(from);
    for (const Step& s : steps) {
        r.window.mouseDragged({from.x, from.y - s.up}, s.shift ? ui::modifierShift : 0);
        EXPECT_NEAR(r.rig.get(parameter::drive), s.expected, 1e-3) << s.up << " " << s.shift;
    }
    // The poll goes on during the drag.
    ASSERT_EQ(r.rig.set(parameter::level, 40), noErr);
    r.window.advance(1.0 / 30);
    EXPECT_EQ(r.values()[parameter::level], 40);
    r.window.mouseUp({from.x, from.y - 100});
}

TEST(PanelClick, ResetsKnobsTogglesTheSwitchAndMissesBetweenRegions) {
    using namespace parameter;
    struct Case {
        const char* what;
        std::optional<std::uint32_t> knob; // clicked at its centre; none: at `at`
        gfx::Point at;
        int clicks;
        std::uint32_t modifiers;
        Log heard;
    };
    // Each knob starts off its default, Low Cut off.
    const Case cases[] = {
        {"Option-click on Output", output, {}, 1, ui::modifierOption, {"B7", "7=0", "E7"}},
        {"Option-click on Mid Frequency",
         midFrequency,
         {},
         1,
         ui::modifierOption,
         {"B4", "4=1000", "E4"}},
        {"Option-click on Drive", drive, {}, 1, ui::modifierOption, {"B0", "0=0", "E0"}},
        {"double-click on Drive", drive, {}, 2, 0, {"B0", "0=0", "E0"}},
        {"click on LOW CUT", std::nullopt, {69, 168}, 1, 0, {"B8", "8=1", "E8"}},
        {"click at a knob region's right edge",
         std::nullopt,
         {knobCentre(variant, 0).x + 44, 166},
         1,
         0,
         {}},
        {"click between knobs",
         std::nullopt,
         {(knobCentre(variant, 0).x + knobCentre(variant, 1).x) / 2, 166},
         1,
         0,
         {}},
    };
    for (const Case& c : cases) {
        std::optional<std::size_t> i;
        if (c.knob) {
            i = knobIndex(*c.knob);
            if (!i) {
                continue;
            }
        }
        SCOPED_TRACE(c.what);
        PanelRig r;
        for (const std::uint32_t id : knobs) {
            ASSERT_EQ(r.rig.set(id, knobValue(id, 0.8f)), noErr);
        }
        r.window.advance(1.0 / 30);
        const ParameterVector before = r.values();
        GestureLog log(r.unit());
        const gfx::Point at = i ? knobPoint(*i) : c.at;
        r.window.mouseDown(at, c.clicks, c.modifiers);
        r.window.mouseDragged({at.x, at.y - 40});
        r.window.mouseUp({at.x, at.y - 40});
        EXPECT_EQ(log.events, c.heard);
        EXPECT_FALSE(PanelProbe::dragged(*r.panel));
        EXPECT_EQ(r.window.firstResponder(), r.panel.get());
        if (c.heard.empty()) {
            EXPECT_EQ(r.values(), before);
        }
    }
}

TEST(PanelClick, DoubleClickIsADragThenAReset) {
    PanelRig r;
    ASSERT_EQ(r.rig.set(parameter::drive, 30), noErr);
    r.window.advance(1.0 / 30);
    GestureLog log(r.unit());
    const gfx::Point at = knobPoint(0);
    r.window.mouseDown(at, 1);
    r.window.mouseUp(at);
    r.window.mouseDown(at, 2);
    r.window.mouseUp(at);
    EXPECT_EQ(log.events, (Log{"B0", "E0", "B0", "0=0", "E0"}));
}

TEST(PanelClick, EachPressOnTheSwitchToggles) {
    PanelRig r;
    GestureLog log(r.unit());
    r.window.mouseDown({69, 168}, 1);
    r.window.mouseUp({69, 168});
    r.window.mouseDown({69, 168}, 2);
    r.window.mouseUp({69, 168});
    EXPECT_EQ(log.events, (Log{"B8", "8=1", "E8", "B8", "8=0", "E8"}));
    EXPECT_EQ(r.rig.get(parameter::lowCut), 0);
}

TEST(PanelSetValue, ClampsRoundsTheSwitchAndKeepsOnlyWhatTheUnitTook) {
    struct Case {
        float value;
        std::uint32_t id;
        float stored;
    };
    const Case cases[] = {
        {0.3f, parameter::lowCut, 0},  {0.5f, parameter::lowCut, 1}, {7, parameter::lowCut, 1},
        {-30, parameter::output, -18}, {250, parameter::drive, 100},
    };
    PanelRig r;
    for (const Case& c : cases) {
        r.panel->setValue(c.value, c.id);
        EXPECT_EQ(r.values()[c.id], c.stored) << c.value;
        EXPECT_EQ(r.rig.get(c.id), c.stored) << c.value;
    }
    // A parameter this variant does not expose is refused by the unit.
    std::uint32_t hidden = 0;
    while (isExposed(hidden)) {
        ++hidden;
    }
    r.panel->setValue(definitions[hidden].maximum, hidden);
    EXPECT_EQ(r.values()[hidden], defaultValues[hidden]);
    EXPECT_TRUE(r.panel->needsDisplay());
}

TEST(PanelToolTips, OneRegionPerKnobThenTheSwitchWithTheirTexts) {
    // The left edge of each knob region, by variant.
    const std::vector<std::vector<double>> lefts{
        {148, 328, 508, 688},
        {136, 277, 418, 559, 700},
        {115, 214.8333, 314.6667, 414.5, 514.3333, 614.1667, 714}};
    PanelRig r;
    const auto& regions = r.panel->toolTipRegions();
    ASSERT_EQ(regions.size(), knobs.size() + 1);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const ui::ToolTipRegion& g = regions[i];
        const bool knob = i < knobs.size();
        const std::uint32_t id = knob ? knobs[i] : parameter::lowCut;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(g.userData), id + 1);
        EXPECT_EQ(g.owner, r.panel.get());
        const gfx::Rect expected = knob ? gfx::Rect{lefts[digitOf(variant) - 1][i], 110, 84, 144}
                                        : gfx::Rect{39, 102, 60, 130};
        EXPECT_NEAR(g.rect.x, expected.x, 1e-4);
        EXPECT_EQ(g.rect.y, expected.y);
        EXPECT_EQ(g.rect.width, expected.width);
        EXPECT_EQ(g.rect.height, expected.height);
        EXPECT_EQ(r.panel->toolTipAt(g.rect.centre()), toolTips[id]);
    }
    const auto text = [&](std::uintptr_t data) {
        return r.panel->stringForToolTip(*r.panel, 0, {}, reinterpret_cast<void*>(data));
    };
    EXPECT_EQ(text(5), "Sweep the mid bell continuously from 200 Hz to 5 kHz.");
    EXPECT_EQ(text(9), "75 Hz low cut before Drive. Click to switch.");
    EXPECT_EQ(text(1), "Drive adds harmonics and soft saturation. 0% is clean.");
    EXPECT_EQ(text(0), "");
    EXPECT_EQ(text(10), "");
}

} // namespace
} // namespace orvane::editor
