// The pointer on the UI's window, through the X server, beyond the drags every format's editor
// takes (support/EditorCases.h): clicks reset knobs and flip the switch; resting on a control
// shows its tool tip; values go out without the touch feature and stay without an echo.
#include "UiRig.h"
#include "core/Parameters.h"
#include "editor/KnobTravel.h"
#include "editor/Layout.h"
#include "editor/ToolTips.h"
#include "platform/ui/ToolTipLook.h"
#include "support/Knobs.h"
#include "support/Pixels.h"

#include <cmath>
#include <optional>

namespace orvane::test {
namespace {

std::string port(std::uint32_t id) {
    return std::to_string(lv2::controlPortOf(id));
}

// Every exposed parameter at a fraction of its knob's travel, Low Cut off, and polled.
void start(UiRig& rig, float fraction) {
    for (const std::uint32_t id : variant.exposed) {
        rig.format.send(std::uint32_t(lv2::controlPortOf(id)),
                        definitions[id].isSwitch ? 0 : knobValue(id, fraction));
    }
    rig.run(2);
    rig.format.log.clear();
    rig.format.writes.clear();
}

// The first knob dragged up a fifth of its 155-point travel, pressed at `time` (ms, the server's).
void dragFirstKnobUpAFifth(UiRig& rig, unsigned long time) {
    const int x = int(std::lround(knobCentre(variant, 0).x));
    rig.press(x, 166, time);
    rig.move(x, 166 - 31);
    rig.release(x, 166 - 31);
}

class UiMouse : public ::testing::Test {
protected:
    VirtualDisplay display;
};

TEST_F(UiMouse, ClicksResetKnobsAndFlipTheSwitch) {
    struct Click {
        gfx::Point at;
        unsigned long time; // ms, the server's
        unsigned state;
    };
    struct Case {
        const char* what;
        std::optional<std::uint32_t> knob; // the clicks land on its centre; none: on `at`
        std::vector<Click> clicks;
        HostLog heard;
    };
    using namespace parameter;
    const std::string d = port(drive), o = port(output), l = port(lowCut);
    const Case cases[] = {
        {"double-click on Drive: a drag that goes nowhere, then the default",
         drive,
         {{{}, 1000, 0}, {{}, 1200, 0}},
         {"B" + d, "E" + d, "B" + d, d + "=0", "E" + d}},
        {"two clicks on Drive a second apart: no reset",
         drive,
         {{{}, 1000, 0}, {{}, 2000, 0}},
         {"B" + d, "E" + d, "B" + d, "E" + d}},
        {"Alt-click on Output: 0 dB", output, {{{}, 1000, Mod1Mask}}, {"B" + o, o + "=0", "E" + o}},
        {"click on LOW CUT, twice quickly: on, then off",
         std::nullopt,
         {{{69, 168}, 1000, 0}, {{69, 168}, 1100, 0}},
         {"B" + l, l + "=1", "E" + l, "B" + l, l + "=0", "E" + l}},
        {"click between two knobs",
         std::nullopt,
         {{{(knobCentre(variant, 0).x + knobCentre(variant, 1).x) / 2, 166}, 1000, 0}},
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
        UiRig rig;
        ASSERT_NE(rig.format.handle(), nullptr);
        start(rig, 0.8f);
        for (const Click& k : c.clicks) {
            const gfx::Point at = i ? gfx::Point{knobCentre(variant, *i).x, 166} : k.at;
            const int x = int(std::lround(at.x)), y = int(std::lround(at.y));
            rig.press(x, y, k.time, k.state);
            rig.release(x, y, k.state);
        }
        EXPECT_EQ(rig.format.log, c.heard);
    }
}

// The same texts as the component editor shows, in a window on top that goes when the pointer
// leaves the control or presses.
TEST_F(UiMouse, RestingOnAControlShowsItsToolTip) {
    struct Case {
        const char* what;
        std::optional<std::uint32_t> knob; // the pointer rests on its centre; none: on `at`
        gfx::Point at;
        double scale;
        std::vector<std::string> shown;
    };
    using namespace parameter;
    const auto tip = [](std::uint32_t id) {
        return std::vector<std::string>{std::string(editor::toolTips[id])};
    };
    const Case cases[] = {
        {"Drive", drive, {}, 1, tip(drive)},
        {"Level at twice the scale", level, {}, 2, tip(level)},
        {"Mid Frequency", midFrequency, {}, 1, tip(midFrequency)},
        {"LOW CUT at twice the scale", std::nullopt, {69, 168}, 2, tip(lowCut)},
        {"between two knobs",
         std::nullopt,
         {(knobCentre(variant, 0).x + knobCentre(variant, 1).x) / 2, 166},
         1,
         {}},
    };
    for (const Case& c : cases) {
        const std::optional<std::size_t> i = c.knob ? knobIndex(*c.knob) : std::nullopt;
        if (c.knob && !i) {
            continue; // not in this variant
        }
        SCOPED_TRACE(c.what);
        UiRig rig({.scale = c.scale});
        ASSERT_NE(rig.format.handle(), nullptr);
        start(rig, 0.5f);
        const gfx::Point at = i ? gfx::Point{knobCentre(variant, *i).x, 166} : c.at;
        const int x = int(std::lround(at.x * c.scale)), y = int(std::lround(at.y * c.scale));
        // A few idles after each event: the server may pass it on a little later.
        rig.hover(x, y);
        rig.run(3);
        EXPECT_EQ(rig.toolTips(), std::vector<std::string>{}) << "before the pointer rests";
        rig.run(20);
        EXPECT_EQ(rig.toolTips(), c.shown);
        rig.hover(x + 1, y); // still on it
        rig.run(3);
        EXPECT_EQ(rig.toolTips(), c.shown);
        rig.press(x + 1, y, 1000);
        rig.release(x + 1, y);
        rig.run(3);
        EXPECT_EQ(rig.toolTips(), std::vector<std::string>{}) << "after a press";
    }
}

// A tip in the look every editor's tips have: paper inside a one-pixel border, and text in an ink
// that reads on the paper, at least WCAG's 4.5:1 for body text.
TEST_F(UiMouse, AToolTipIsReadableInkOnPaperInABorder) {
    const gfx::Bitmap::Rgba paper = gfx::rgba(ui::toolTipLook.paper),
                            border = gfx::rgba(ui::toolTipLook.border);
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        UiRig rig({.scale = scale});
        ASSERT_NE(rig.format.handle(), nullptr);
        start(rig, 0.5f);
        rig.hover(int(std::lround(knobCentre(variant, 0).x * scale)),
                  int(std::lround(166 * scale)));
        rig.run(3);
        rig.run(20);
        const std::vector<Screen> tips = rig.toolTipPictures();
        ASSERT_EQ(tips.size(), 1u);
        const Screen& tip = tips[0];
        ASSERT_GT(tip.width, 20);
        ASSERT_GT(tip.height, 10);

        int offBorder = 0;
        for (int x = 0; x < tip.width; ++x) {
            offBorder +=
                !gfx::near(tip.at(x, 0), border) + !gfx::near(tip.at(x, tip.height - 1), border);
        }
        for (int y = 0; y < tip.height; ++y) {
            offBorder +=
                !gfx::near(tip.at(0, y), border) + !gfx::near(tip.at(tip.width - 1, y), border);
        }
        EXPECT_EQ(offBorder, 0) << "the border is " << tip.at(0, 0);
        // Inside the border, before the text's padding.
        const gfx::Bitmap::Rgba blank = tip.at(2, 2);
        EXPECT_TRUE(gfx::near(blank, paper)) << blank;

        gfx::Bitmap::Rgba ink = blank;
        for (int y = 1; y < tip.height - 1; ++y) {
            for (int x = 1; x < tip.width - 1; ++x) {
                if (gfx::relativeLuminance(tip.at(x, y)) < gfx::relativeLuminance(ink)) {
                    ink = tip.at(x, y);
                }
            }
        }
        EXPECT_GE(gfx::contrastRatio(ink, blank), 4.5) << ink << " on " << blank;
    }
}

TEST_F(UiMouse, WithoutTouchTheValuesStillGoOut) {
    UiRig rig({.touch = false});
    ASSERT_NE(rig.format.handle(), nullptr);
    start(rig, 0);
    dragFirstKnobUpAFifth(rig, 1000);
    ASSERT_EQ(rig.format.writes.size(), 1u);
    EXPECT_EQ(rig.format.writes[0].first, std::uint32_t(lv2::controlPortOf(knobs[0])));
    EXPECT_NEAR(rig.format.writes[0].second, knobValue(knobs[0], 0.2f), 1e-3);
    EXPECT_EQ(rig.format.log.size(), 1u);
}

// The host need not send the UI's own writes back: the knob stays where the mouse left it.
TEST_F(UiMouse, AKnobKeepsItsValueWhenTheHostSendsNothingBack) {
    UiRig rig;
    ASSERT_NE(rig.format.handle(), nullptr);
    start(rig, 0);
    dragFirstKnobUpAFifth(rig, 1000);
    rig.run(3);
    // A second drag starts from where the first left the knob, not from the port's old value.
    rig.format.log.clear();
    rig.format.writes.clear();
    dragFirstKnobUpAFifth(rig, 5000);
    ASSERT_EQ(rig.format.writes.size(), 1u);
    EXPECT_NEAR(rig.format.writes[0].second, knobValue(knobs[0], 0.4f), 1e-3);
}

} // namespace
} // namespace orvane::test
