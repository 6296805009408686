#pragma once

// What may happen to an open editor, step by step, for the tests that hold a window's pixels to
// a fresh full draw of its panel after each step, whichever window shows it. Each window's test
// carries the steps out its own way and leaves out what its window cannot have (an offscreen
// window is never covered).
#include "platform/gfx/Geometry.h"

#include <vector>

namespace orvane::test {

struct PanelStep {
    enum Kind {
        turn,    // `count` knobs from the first set by the host to `amount` of their travel
        press,   // the left button down on the first knob's centre
        drag,    // the pointer, button held, `amount` points up from the press
        release, // the button up where the pointer is
        sound,   // `seconds` of a 1 kHz sine at peak `amount` (0: silence) through the plug-in
        bypass,  // the host bypasses the plug-in (`amount` 1) or not (0)
        lowCut,  // the switch on (`amount` 1) or off (0), by the host
        rescale, // the host sets the scale `amount` while shown; 0: the sequence's own again
        cover,   // a solid window over `area` (points), shown a while, then taken away
        expose,  // `area` (points) of the editor's window spoiled by another client and exposed
    };
    Kind kind;
    double amount = 0;
    int count = 1;
    double seconds = 0;
    gfx::Rect area = {};
};

// A full-scale sine drives the VU needle past +3, its ceiling, and lights the reduction lamp; a
// sine at a twentieth of it leaves the needle mid-scale and the lamp dark; three seconds of
// silence bring the needle below -55, its floor.
inline constexpr double loud = 1, quiet = 0.05;

struct PanelSequence {
    const char* what;
    std::vector<PanelStep> steps;
};

inline const std::vector<PanelSequence> panelSequences = {
    {"one knob", {{PanelStep::turn, 0.8}, {PanelStep::turn, 0.2}, {PanelStep::turn, 0.21}}},
    {"several knobs", {{PanelStep::turn, 0.7, 9}, {PanelStep::turn, 0.1, 2}}},
    {"a drag",
     {{PanelStep::press},
      {PanelStep::drag, 12},
      {PanelStep::drag, 45},
      {PanelStep::drag, -20},
      {PanelStep::release}}},
    {"meter swings",
     {{PanelStep::sound, loud, 1, 0.3},
      {PanelStep::sound, quiet, 1, 0.6},
      {PanelStep::sound, 0, 1, 3}}},
    {"bypass",
     {{PanelStep::sound, loud, 1, 0.3},
      {PanelStep::bypass, 1},
      {PanelStep::turn, 0.6},
      {PanelStep::bypass, 0}}},
    {"the low-cut switch", {{PanelStep::lowCut, 1}, {PanelStep::lowCut, 0}}},
    {"scale changes",
     {{PanelStep::rescale, 2},
      {PanelStep::turn, 0.9},
      {PanelStep::rescale, 1.5},
      {PanelStep::sound, loud, 1, 0.3},
      {PanelStep::rescale, 1},
      {PanelStep::rescale, 0}}},
    {"exposes",
     {{PanelStep::cover, 0, 1, 0, {300, 30, 420, 180}},
      {PanelStep::expose, 0, 1, 0, {10, 140, 240, 150}},
      {PanelStep::cover, 0, 1, 0, {0, 0, 1100, 306}},
      {PanelStep::expose, 0, 1, 0, {700, 200, 37.5, 21.5}}}},
};

} // namespace orvane::test
