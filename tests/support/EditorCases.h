#pragma once

// The cases every format's editor runs, on the host of each format's own test (EditorRig.h):
// it draws the pixels the panel draws offscreen for the values the host sets, at the host's
// scale, and says its one size; a drag on a knob reaches the host as a gesture with the drag
// law's values; a parent that is no window is refused, and the host lives on with its own error
// handler; and it outlives the host's window. Each format's test instantiates them with its host:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(ClapEditor, Editor, ClapGuiHost);
//
// where the format's host, beyond what the rig asks of it, has
//
//   void set(const ParameterVector&, bool inABlock)   the exposed parameters set by the host,
//                                                      between blocks or in one
//   std::optional<std::pair<int, int>> size()         the size in pixels the editor says it has
//   std::optional<bool> scaleTaken                    whether the editor took the scale it was
//                                                      given; none where the format cannot say
//   bool resizable()                                  whether the host may resize it
//   std::optional<bool> takesSize(int, int)           whether it takes a size the host offers;
//                                                      none where the format has no such call
//   std::vector<Edit> heard()                         the edits the host heard since last asked
//   std::optional<double> held(std::uint32_t)         the parameter's value as the host has it
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "editor/KnobTravel.h"
#include "editor/Layout.h"
#include "lv2ui/PanelPictures.h"
#include "lv2ui/VirtualDisplay.h"
#include "support/EditorRig.h"
#include "support/Knobs.h"
#include "support/XErrors.h"

#include <cmath>
#include <string>
#include <vector>

namespace orvane::test {

template <class Format>
class Editor : public ::testing::Test {
protected:
    VirtualDisplay display;
};

TYPED_TEST_SUITE_P(Editor);

// What the host set, before it runs the plug-in or in a block, is what the panel shows; the
// meters rest under silence.
TYPED_TEST_P(Editor, ShowsTheValuesTheHostSets) {
    struct Case {
        const char* what;
        ParameterVector values;
        bool inABlock;
    };
    const Case cases[] = {
        {"the defaults", defaultValues, false},
        {"set between blocks", atTravel(0.8f), false},
        {"set in a block", atTravel(0.2f), true},
    };
    const Meters resting{meterRest, 0};
    const auto defaults = panelPicture(defaultValues, resting, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = panelPicture(c.values, resting, 1);
        if (c.values != defaultValues) {
            // Otherwise matching would prove nothing.
            ASSERT_GT(differing(*defaults, *expected), 500);
        }
        EditorRig<TypeParam> rig;
        ASSERT_TRUE(rig.shown());
        EXPECT_EQ(rig.format.size(), (std::pair{1100, 306}));
        rig.run(2);
        rig.format.set(c.values, c.inABlock);
        rig.run(45); // the needle closes 43 % a poll
        EXPECT_TRUE(shows(rig.grab(), *expected));
    }
}

// The size the editor says and the pixels it draws follow the scale the host sets before it is
// shown; a scale out of reach is refused and leaves the one before. It has that one size.
TYPED_TEST_P(Editor, DrawsAtTheHostsScaleAndSaysItsSize) {
    struct Case {
        double scale; // 0: the host sets none
        bool taken;
        int width, height;
    };
    const Case cases[] = {{0, true, 1100, 306},
                          {1, true, 1100, 306},
                          {2, true, 2200, 612},
                          {1.5, true, 1650, 459},
                          {40, false, 1100, 306}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        const auto expected = panelPicture(atTravel(0.8f), {meterRest, 0}, c.width / 1100.0);
        EditorRig<TypeParam> rig({.scale = c.scale});
        ASSERT_TRUE(rig.shown());
        if (c.scale > 0 && rig.format.scaleTaken) {
            EXPECT_EQ(*rig.format.scaleTaken, c.taken);
        }
        EXPECT_EQ(rig.format.size(), (std::pair{c.width, c.height}));
        EXPECT_FALSE(rig.format.resizable());
        EXPECT_NE(rig.format.takesSize(c.width + 1, c.height), std::optional(true));
        EXPECT_NE(rig.format.takesSize(c.width, c.height), std::optional(false));
        rig.format.set(atTravel(0.8f), false);
        rig.run(3);
        EXPECT_TRUE(shows(rig.grab(), *expected));
    }
}

// A drag on a knob: the host hears the gesture begin, the drag law's values as the pointer
// moves, and its end, and holds the last value.
TYPED_TEST_P(Editor, DragReachesTheHostAsAGestureWithTheLawsValues) {
    struct Case {
        const char* what;
        std::uint32_t id;
        float from; // knob travel at the press
        int up;     // points; negative is down
        unsigned state;
        double scale;
        float expected;
    };
    using namespace parameter;
    const Case cases[] = {
        {"Drive up a fifth of 155", drive, 0, 31, 0, 0, 20},
        {"Drive far past its end", drive, 0, 200, 0, 0, 100},
        {"Drive below its start", drive, 0, -20, 0, 0, 0},
        {"Drive with Shift, finer", drive, 0, 68, ShiftMask, 0, 10},
        {"Drive at twice the scale", drive, 0, 31, 0, 2, 20},
        {"Output up from 0 dB", output, 0.5f, 31, 0, 0, 4.8f},
        {"Output down from 0 dB", output, 0.5f, -31, 0, 0, -7.2f},
        {"Mid Frequency down from 1 kHz", midFrequency, 0.5f, -31, 0, 0, 525.306f},
    };
    for (const Case& c : cases) {
        const auto i = knobIndex(c.id);
        if (!i) {
            continue; // not in this variant
        }
        SCOPED_TRACE(c.what);
        EditorRig<TypeParam> rig({.scale = c.scale});
        ASSERT_TRUE(rig.shown());
        ParameterVector start = defaultValues;
        for (const std::uint32_t id : variant.exposed) {
            start[id] = definitions[id].isSwitch ? 0 : knobValue(id, c.from);
        }
        rig.format.set(start, false);
        rig.run(2);
        rig.format.heard();
        const double s = c.scale > 0 ? c.scale : 1;
        const int x = int(std::lround(knobCentre(variant, *i).x * s)),
                  y = int(std::lround(knobCentreY * s));
        const int dy = int(std::lround(c.up * s));
        rig.press(x, y, 1000, 0);
        rig.move(x + 7, y - dy / 2, c.state);
        rig.move(x + 9, y - dy, c.state);
        rig.release(x + 9, y - dy, c.state);
        const std::vector<Edit> heard = rig.format.heard();
        ASSERT_EQ(heard.size(), 4u);
        const double tolerance = std::fabs(c.expected) * 1e-4 + 1e-4;
        for (std::size_t k = 0; k < heard.size(); ++k) {
            EXPECT_EQ(heard[k].kind, k == 0 ? Edit::begin : k == 3 ? Edit::end : Edit::value);
            EXPECT_EQ(heard[k].id, c.id);
        }
        EXPECT_NEAR(heard[2].plain, c.expected, tolerance);
        ASSERT_TRUE(rig.format.held(c.id));
        EXPECT_NEAR(*rig.format.held(c.id), c.expected, tolerance);
    }
}

// A host may hand over a window id that is gone or never was a window. The editor refuses the
// parent; the host lives on, with its own error handler in place and told of no error of the
// editor's, and the editor is shown in a good parent after.
TYPED_TEST_P(Editor, RefusesAParentThatIsNoWindowAndTheHostLivesOn) {
    for (const bool own : {false, true}) {
        for (const BadParentCase& b : badParents) {
            SCOPED_TRACE(std::string(b.what) + (own ? ", the host's own handler" : ", Xlib's"));
            const HostErrorHandler handler(own);
            {
                EditorRig<TypeParam> rig({.badParent = b.kind});
                EXPECT_FALSE(rig.attached());
                EXPECT_TRUE(handler.inPlace());
                EXPECT_TRUE(rig.attach());
                rig.run(1);
            }
            EXPECT_TRUE(handler.inPlace());
            EXPECT_EQ(HostErrorHandler::heard, 0);
        }
    }
}

// Xlib's own error handler would end the host over the window gone with the host's.
TYPED_TEST_P(Editor, OutlivesTheHostsWindow) {
    EditorRig<TypeParam> rig;
    ASSERT_TRUE(rig.shown());
    rig.format.set(atTravel(0.5f), false);
    rig.run(2);
    rig.destroyHostWindow();
    rig.run(2); // polls, and would draw
}

REGISTER_TYPED_TEST_SUITE_P(Editor, ShowsTheValuesTheHostSets, DrawsAtTheHostsScaleAndSaysItsSize,
                            DragReachesTheHostAsAGestureWithTheLawsValues,
                            RefusesAParentThatIsNoWindowAndTheHostLivesOn, OutlivesTheHostsWindow);

} // namespace orvane::test
