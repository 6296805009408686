// The CLAP editor from the module, embedded in a host's window on a virtual display, through
// every sequence of steps at each scale: once the panel has come to rest after a step, the
// window shows exactly what a full draw of the panel in the same state gives, whatever the
// window drew on the way there and whatever another client did to it.
//
// The module's panel lives in the module, out of the test's reach. The full draw is of a panel of
// the test's own, on the values the plug-in holds and the meter readings the module's panel was
// shown, each in turn long enough to come to rest on, so that its needle rests where the other
// one does to the last bit: each poll closes a fixed part of the way, and the needle comes to
// rest a float's step short of the reading on the side it comes from, whatever way it came. The
// test knows a reading only where the panel holds it to its range or replaces it: past the top,
// below the bottom, or bypassed. After a sound that leaves the needle in between, the window is
// compared again once a known reading follows.
#include "ClapGuiHost.h"
#include "core/HostParameters.h"
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "editor/KnobTravel.h"
#include "editor/Layout.h"
#include "editor/Panel.h"
#include "lv2ui/PanelPictures.h"
#include "lv2ui/VirtualDisplay.h"
#include "support/EditorRig.h"
#include "support/PanelSequences.h"
#include "support/SamePixels.h"
#include "support/XServer.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {
namespace {

constexpr double rate = 48000;
constexpr std::uint32_t block = 4800;
// The host's polls after a step that moves the meters to a known reading: the needle closes
// 43 % of the way a poll, and comes to rest on +3 from -55 in 34. Each of the host's polls
// lasts longer than one of the panel's, which fires once in each.
constexpr int restPolls = 40;
// After a sound to a reading the test does not know: the needle is on its way when the next step
// comes, and sweeps on from there.
constexpr int swingPolls = 8;
// After any other step: the frame that shows it, and one more.
constexpr int stepPolls = 2;
// Readings no panel shows as they are: the needle stops at the top or bottom of its scale.
constexpr float pastTheTop = 100, belowTheBottom = meterRest;

// What the module's panel polls besides the values: the meters' reading, or that the plug-in is
// bypassed.
struct Shown {
    Meters meters;
    bool bypassed;
};

// A panel of the test's own, shown what the module's panel was shown, each reading in turn for as
// many polls as the needle takes to come to rest on it and more.
class Mirror {
    struct Replayed final : public editor::Connection {
        void readParameter(std::uint32_t id, float& value) override { value = values[id]; }
        bool bypassed() override { return now.bypassed; }
        void readMeters(Meters& meters) override { meters = now.meters; }
        bool setParameter(std::uint32_t, float) override { return false; }
        void gesture(std::uint32_t, bool) override {}

        ParameterVector values = defaultValues;
        Shown now{{belowTheBottom, 0}, false};
    };

public:
    void show(const Shown& now) {
        replayed_.now = now;
        // Well past the 34 polls of the longest way.
        for (int poll = 0; poll < 60; ++poll) {
            panel_->refresh();
        }
    }

    // A full draw with the values the plug-in holds now.
    Picture draw(const ParameterVector& values, double scale) {
        replayed_.values = values;
        panel_->refresh();
        return fullDraw(*panel_, scale);
    }

private:
    std::unique_ptr<Replayed> made_ = std::make_unique<Replayed>();
    Replayed& replayed_ = *made_;
    std::shared_ptr<editor::Panel> panel_ =
        std::make_shared<editor::Panel>(variant, std::move(made_), ORVANE_FINISH_DIR);
};

Picture pictureOf(const Screen& screen) {
    Picture p{screen.width, screen.height, {}};
    for (const gfx::Bitmap::Rgba& c : screen.pixels) {
        p.argb.push_back(0xff000000u | std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 |
                         c.blue);
    }
    return p;
}

// The device pixels a rectangle of points touches.
struct PixelRect {
    int x, y;
    unsigned width, height;
};
PixelRect pixelsOf(gfx::Rect r, double scale) {
    const int x = int(std::floor(r.x * scale)), y = int(std::floor(r.y * scale));
    return {x, y, unsigned(std::ceil(r.maxX() * scale) - x),
            unsigned(std::ceil(r.maxY() * scale) - y)};
}

// Another client of the display, as a host's other windows or another program are.
class OtherClient {
public:
    OtherClient() : display_(XOpenDisplay(nullptr)) {}
    ~OtherClient() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool connected() const { return display_ != nullptr; }

    // A solid window of its own over the rectangle of the editor's window, shown while the host
    // runs its loop a while, then gone.
    void cover(EditorRig<ClapGuiHost>& rig, PixelRect r) {
        const Window root = DefaultRootWindow(display_);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display_, rig.editorWindow(), root, r.x, r.y, &x, &y, &child);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = 0xff00ff;
        const Window w =
            XCreateWindow(display_, root, x, y, r.width, r.height, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display_, w);
        XSync(display_, False);
        rig.run(stepPolls);
        XDestroyWindow(display_, w);
        XSync(display_, False);
    }

    // Paints the rectangle of the editor's window, then has the server tell the editor it is
    // exposed, as after damage the server cannot repair itself.
    void spoilAndExpose(Window editor, PixelRect r) {
        const GC gc = XCreateGC(display_, editor, 0, nullptr);
        XSetForeground(display_, gc, 0x00ff00);
        XFillRectangle(display_, editor, gc, r.x, r.y, r.width, r.height);
        XFreeGC(display_, gc);
        XClearArea(display_, editor, r.x, r.y, r.width, r.height, True);
        XSync(display_, False);
    }

private:
    Display* display_;
};

// One sequence at one scale: the editor in the host's window, the plug-in active, and what the
// module's panel has been shown so far.
class SequenceRun {
public:
    SequenceRun(double scale, std::string what)
        : rig_({.scale = scale}), ownScale_(scale), scale_(scale), what_(std::move(what)) {}

    bool start() {
        if (!rig_.shown() || !plugin_.activate(rate, block) || meter_ == nullptr ||
            !other_.connected()) {
            return false;
        }
        rig_.run(stepPolls);
        return true;
    }

    // Carries the step out as a host, a user or another client does, and runs the host's loop
    // long enough after it; whether the reading the panel shows now is known.
    bool perform(const PanelStep& step) {
        int polls = stepPolls;
        switch (step.kind) {
        case PanelStep::turn: {
            std::vector<ParamEvent> turned;
            for (std::size_t k = 0; k < std::min(std::size_t(step.count), knobs.size()); ++k) {
                turned.push_back({0, knobs[k], knobValue(knobs[k], float(step.amount))});
            }
            plugin_.flush(turned);
            break;
        }
        case PanelStep::press:
            pointerX_ = int(std::lround(knobCentre(variant, 0).x * scale_));
            pointerY_ = int(std::lround(knobCentreY * scale_));
            rig_.press(pointerX_, pointerY_);
            break;
        case PanelStep::drag:
            rig_.move(pointerX_ + int(std::lround(3 * scale_)),
                      int(std::lround((knobCentreY - step.amount) * scale_)));
            break;
        case PanelStep::release:
            rig_.release(pointerX_, pointerY_);
            break;
        case PanelStep::sound:
            play(step.amount, step.seconds);
            // Bypassed, the engine does not run and the meters keep their readings.
            if (!bypassed_) {
                sounded_.reset();
                if (step.amount == 0 || step.amount >= loud) {
                    sounded_ = {step.amount == 0 ? belowTheBottom : pastTheTop,
                                float(-meter_->get(plugin_.plugin()))};
                    mirror_.show({*sounded_, false});
                }
                polls = sounded_ ? restPolls : swingPolls;
            }
            break;
        case PanelStep::bypass:
            bypassed_ = step.amount > 0;
            plugin_.flush({{0, bypassId, step.amount}});
            if (known()) {
                mirror_.show({sounded_.value_or(Meters{}), bypassed_});
            }
            polls = known() ? restPolls : swingPolls;
            break;
        case PanelStep::lowCut:
            plugin_.flush({{0, parameter::lowCut, step.amount}});
            break;
        case PanelStep::rescale:
            scale_ = step.amount > 0 ? step.amount : ownScale_;
            EXPECT_TRUE(rig_.format.rescale(scale_));
            break;
        case PanelStep::cover:
            other_.cover(rig_, pixelsOf(step.area, scale_));
            break;
        case PanelStep::expose:
            other_.spoilAndExpose(rig_.editorWindow(), pixelsOf(step.area, scale_));
            break;
        }
        rig_.run(polls);
        return known();
    }

    // The window against the full draw of a panel at rest on the values and readings.
    ::testing::AssertionResult check(const std::string& when) {
        ParameterVector values = defaultValues;
        for (const std::uint32_t id : variant.exposed) {
            values[id] = float(plugin_.value(id).value_or(values[id]));
        }
        return samePixels(pictureOf(rig_.grab()), mirror_.draw(values, scale_), true,
                          what_ + ", " + when);
    }

private:
    bool known() const { return bypassed_ || sounded_; }

    // A 1 kHz sine at the peak, going on from the last sound's, through the plug-in.
    void play(double peak, double seconds) {
        for (std::size_t done = 0; done < std::size_t(seconds * rate); done += block) {
            std::vector<float> audio(block);
            for (float& sample : audio) {
                sample =
                    float(peak * std::sin(2 * std::numbers::pi * 1000 * double(frame_++) / rate));
            }
            plugin_.process(audio);
        }
    }

    EditorRig<ClapGuiHost> rig_;
    ClapInstance& plugin_ = rig_.format.plugin;
    const clap_plugin_gain_adjustment_metering_t* meter_ =
        plugin_.extension<clap_plugin_gain_adjustment_metering_t>(clapExtGainAdjustmentMetering);
    OtherClient other_;
    const double ownScale_;
    double scale_;
    const std::string what_;
    Mirror mirror_;
    // The last sound's reading, kept through a bypass; none where the test does not know it.
    std::optional<Meters> sounded_ = Meters{belowTheBottom, 0};
    bool bypassed_ = false;
    int pointerX_ = 0, pointerY_ = 0;
    std::size_t frame_ = 0;
};

class ClapPixels : public ::testing::TestWithParam<std::size_t> {
protected:
    VirtualDisplay display;
};

TEST_P(ClapPixels, WindowShowsWhatAFullDrawGivesOnceAtRest) {
    const PanelSequence& sequence = panelSequences[GetParam()];
    for (const double scale : {1.0, 1.5, 2.0}) {
        const std::string what = std::string(sequence.what) + " at " + std::to_string(scale);
        SCOPED_TRACE(what);
        SequenceRun run(scale, what);
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(run.check("first shown")) << "first shown";
        for (std::size_t n = 0; n < sequence.steps.size(); ++n) {
            const std::string when = "step " + std::to_string(n + 1);
            if (run.perform(sequence.steps[n])) {
                ASSERT_TRUE(run.check(when)) << when;
            }
        }
    }
}

// The test's name: the sequence's words run together, each capitalised.
std::string sequenceName(const ::testing::TestParamInfo<std::size_t>& sequence) {
    std::string name;
    bool upper = true;
    for (const char c : std::string(panelSequences[sequence.param].what)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            upper = true;
        } else {
            name += upper ? char(std::toupper(c)) : c;
            upper = false;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EverySequence, ClapPixels,
                         ::testing::Range(std::size_t(0), panelSequences.size()), sequenceName);

} // namespace
} // namespace orvane::test
