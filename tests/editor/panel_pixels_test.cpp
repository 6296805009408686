// The panel on a plug-in loaded from its bundle, in an offscreen window, through every sequence
// of steps at each scale: right after each step and after each poll that follows, the window
// renders exactly what a full draw of the panel in its state then gives. While the meters move,
// several polls, the needle on its way.
#include "PanelRig.h"
#include "core/Parameters.h"
#include "editor/KnobTravel.h"
#include "editor/Layout.h"
#include "support/PanelSequences.h"
#include "support/SamePixels.h"

#include <algorithm>
#include <string>

namespace orvane::editor {
namespace {

constexpr double poll = 1.0 / 30;
constexpr double rate = 48000;
// Polls after a step that moves the meters; otherwise one.
constexpr int swingPolls = 4;

using test::PanelStep;

// The step done as a host and a user do it to a panel in an offscreen window; how many polls
// follow it. Covering and exposing have no offscreen counterpart.
int perform(PanelRig& r, const PanelStep& step, gfx::Point& pointer, double& scale,
            double ownScale) {
    switch (step.kind) {
    case PanelStep::turn:
        for (std::size_t k = 0; k < std::min(std::size_t(step.count), knobs.size()); ++k) {
            EXPECT_EQ(r.rig.set(knobs[k], knobValue(knobs[k], float(step.amount))), noErr);
        }
        return 1;
    case PanelStep::press:
        pointer = {knobCentre(variant, 0).x, knobCentreY};
        r.window.mouseDown(pointer);
        return 1;
    case PanelStep::drag:
        pointer = {knobCentre(variant, 0).x + 3, knobCentreY - step.amount};
        r.window.mouseDragged(pointer);
        return 1;
    case PanelStep::release:
        r.window.mouseUp(pointer);
        return 1;
    case PanelStep::sound:
        r.rig.render(test::sine(1000, step.amount, std::size_t(step.seconds * rate), rate));
        EXPECT_EQ(r.rig.status, noErr);
        return swingPolls;
    case PanelStep::bypass: {
        const UInt32 on = step.amount > 0 ? 1 : 0;
        EXPECT_EQ(AudioUnitSetProperty(r.unit(), kAudioUnitProperty_BypassEffect,
                                       kAudioUnitScope_Global, 0, &on, sizeof on),
                  noErr);
        return swingPolls;
    }
    case PanelStep::lowCut:
        EXPECT_EQ(r.rig.set(parameter::lowCut, float(step.amount)), noErr);
        return 1;
    case PanelStep::rescale:
        scale = step.amount > 0 ? step.amount : ownScale;
        return 1;
    case PanelStep::cover:
    case PanelStep::expose:
        break;
    }
    return 0;
}

TEST(PanelPixels, OffscreenWindowRendersWhatAFullDrawGivesAfterEveryStep) {
    for (const double ownScale : {1.0, 1.5, 2.0}) {
        for (const test::PanelSequence& sequence : test::panelSequences) {
            const std::string what = std::string(sequence.what) + " at " + std::to_string(ownScale);
            SCOPED_TRACE(what);
            PanelRig r;
            double scale = ownScale;
            gfx::Point pointer{};
            std::string when = "first shown";
            const auto check = [&] {
                const auto rendered = r.window.render(scale);
                return test::samePixels(test::pictureOf(*rendered), test::fullDraw(*r.panel, scale),
                                        false, what + ", " + when);
            };
            ASSERT_TRUE(check()) << when;
            for (std::size_t n = 0; n < sequence.steps.size(); ++n) {
                const int polls = perform(r, sequence.steps[n], pointer, scale, ownScale);
                for (int p = 0; p <= polls && polls > 0; ++p) {
                    if (p > 0) {
                        r.window.advance(poll);
                    }
                    when = "step " + std::to_string(n + 1) + ", poll " + std::to_string(p);
                    ASSERT_TRUE(check()) << when;
                }
            }
        }
    }
}

} // namespace
} // namespace orvane::editor
