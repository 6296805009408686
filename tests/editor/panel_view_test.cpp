// The panel on a plug-in loaded from its bundle: what it polls, how the needle settles, its
// timer, and what it draws.
#include "PanelRig.h"
#include "core/Parameters.h"
#include "editor/Layout.h"
#include "editor/Meter.h"
#include "host/Utf8.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/ViewFactory.h"
#include "support/Pixels.h"

#include <cmath>
#include <string>
#include <typeinfo>

namespace orvane::editor {
namespace {

constexpr double poll = 1.0 / 30;

// A value of each parameter away from its default.
float moved(std::uint32_t id) {
    const Definition& d = definitions[id];
    return d.isSwitch ? 1 : d.minimum + 0.3f * (d.maximum - d.minimum);
}

TEST(PanelPoll, ReadsTheExposedParametersAndLeavesTheOthersAtTheirDefaults) {
    test::UnitRig rig;
    for (const std::uint32_t id : variant.exposed) {
        ASSERT_EQ(rig.set(id, moved(id)), noErr);
    }
    // Right after construction, and again after a change once the timer has fired.
    auto panel = panelOnUnit(rig.unit());
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        const float expected = isExposed(id) ? moved(id) : defaultValues[id];
        EXPECT_EQ(PanelProbe::values(*panel)[id], expected) << "parameter " << id;
    }
    ui::OffscreenWindow window(panel);
    ASSERT_EQ(rig.set(knobs[0], definitions[knobs[0]].maximum), noErr);
    window.advance(poll / 2);
    EXPECT_EQ(PanelProbe::values(*panel)[knobs[0]], moved(knobs[0])); // not yet
    window.advance(poll / 2);
    EXPECT_EQ(PanelProbe::values(*panel)[knobs[0]], definitions[knobs[0]].maximum);
}

// Renders a sine at the peak level, then polls with the unit quiet: the needle closes 43 % of
// the way to the held reading at every poll, one rounding a step.
TEST(PanelPoll, NeedleSettlesTowardTheReadingHeldToItsRange) {
    struct Case {
        const char* what;
        double peak; // 0: only a reset, which publishes −100
        float level; // the compressor's knob
        bool bypass;
        float target; // NaN: the unit's own VU reading
    };
    const Case cases[] = {
        {"after a reset", 0, 100, false, -55},
        {"a moderate sine, compressed", 0.5, 100, false, NAN},
        {"a sine far above +3 VU", 1.0, 0, false, 3},
        {"bypassed", 1.0, 100, true, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UnitRig rig;
        ASSERT_EQ(rig.set(parameter::level, c.level), noErr);
        if (c.peak > 0) {
            rig.render(test::sine(1000, c.peak, 48000));
        }
        const std::array<float, 2> published = rig.meters();
        if (c.bypass) {
            ASSERT_GT(published[1], 0); // what the bypass must hide
            const UInt32 on = 1;
            ASSERT_EQ(AudioUnitSetProperty(rig.unit(), kAudioUnitProperty_BypassEffect,
                                           kAudioUnitScope_Global, 0, &on, sizeof on),
                      noErr);
        }
        const float target = std::isnan(c.target) ? published[0] : c.target;
        if (std::isnan(c.target)) {
            ASSERT_GT(target, -55);
            ASSERT_LT(target, 3);
            ASSERT_GT(published[1], 0);
        }
        auto panel = panelOnUnit(rig.unit());
        ui::OffscreenWindow window(panel);
        // Construction polls once.
        float expected = -55;
        for (int k = 1; k <= 12; ++k) {
            if (k > 1) {
                window.advance(poll);
            }
            expected = std::fmaf(target - expected, 0.43f, expected);
            ASSERT_EQ(PanelProbe::displayVU(*panel), expected) << "poll " << k;
        }
        EXPECT_NEAR(expected, target, std::fabs(target + 55) * std::pow(0.57, 12) + 1e-4);
        EXPECT_EQ(PanelProbe::reductionDb(*panel), c.bypass ? 0 : published[1]);
    }
}

TEST(PanelTimer, OneTimerWhileInAWindowAndNoneOnceGone) {
    ui::RunLoop& loop = ui::RunLoop::main();
    const std::size_t before = loop.timerCount();
    test::UnitRig rig;
    auto panel = panelOnUnit(rig.unit());
    auto other = panelOnUnit(rig.unit());
    EXPECT_FALSE(PanelProbe::hasTimer(*panel));
    {
        ui::OffscreenWindow window(panel);
        EXPECT_EQ(loop.timerCount(), before + 1);
        window.setContentView(nullptr);
        EXPECT_FALSE(PanelProbe::hasTimer(*panel));
        EXPECT_EQ(loop.timerCount(), before);
        window.setContentView(panel);
        EXPECT_EQ(loop.timerCount(), before + 1);

        // Only the panel in a window polls; each keeps its own needle.
        rig.render(test::sine(1000, 0.5, 4800));
        window.advance(poll);
        EXPECT_NE(PanelProbe::displayVU(*panel), PanelProbe::displayVU(*other));
    }
    EXPECT_EQ(loop.timerCount(), before);
    std::weak_ptr<Panel> watch = panel;
    panel.reset();
    EXPECT_TRUE(watch.expired()); // the run loop kept nothing of it
    loop.runUntil(loop.now() + 1, ui::RunLoopMode::defaultMode);
}

// Meter readings in turn, then the last again; every parameter at its default.
class Readings final : public Connection {
public:
    explicit Readings(std::vector<std::array<float, 2>> values) : readings(std::move(values)) {}
    void readParameter(std::uint32_t, float&) override {}
    bool bypassed() override { return false; }
    void readMeters(std::array<float, 2>& meters) override {
        meters = readings[std::min(next++, readings.size() - 1)];
    }
    bool setParameter(std::uint32_t, float) override { return false; }
    void gesture(std::uint32_t, bool) override {}

private:
    std::vector<std::array<float, 2>> readings;
    std::size_t next = 0;
};

TEST(PanelPoll, AReadingThatIsNotANumberCountsAsAFailedRead) {
    const float nan = std::nanf(""), inf = INFINITY;
    const auto needleAfter = [](std::vector<std::array<float, 2>> readings) {
        auto panel =
            std::make_shared<Panel>(variant, std::make_unique<Readings>(std::move(readings)), "");
        ui::OffscreenWindow window(panel);
        for (int k = 0; k < 4; ++k) {
            window.advance(poll);
        }
        return std::pair{PanelProbe::displayVU(*panel), PanelProbe::reductionDb(*panel)};
    };
    const auto failed = needleAfter({{-40, 0}, {-40, 0}, {-6, 2}});
    for (const std::array<float, 2> bad : {std::array{nan, 0.0f}, std::array{-6.0f, nan},
                                           std::array{inf, 0.0f}, std::array{-6.0f, -inf}}) {
        const auto shown = needleAfter({bad, bad, {-6, 2}});
        EXPECT_TRUE(std::isfinite(shown.first) && std::isfinite(shown.second));
        EXPECT_EQ(shown, failed);
    }
}

TEST(PanelNullUnit, DrawsTheDefaultsAndIgnoresTheMouse) {
    auto panel = panelOnUnit(nullptr);
    ui::OffscreenWindow window(panel);
    window.advance(poll);
    EXPECT_EQ(PanelProbe::values(*panel), defaultValues);
    EXPECT_EQ(PanelProbe::displayVU(*panel), -55);
    window.mouseDown({knobCentre(variant, 0).x, knobCentreY});
    EXPECT_FALSE(PanelProbe::dragged(*panel));
    EXPECT_EQ(window.firstResponder(), nullptr);
    window.mouseDragged({knobCentre(variant, 0).x, knobCentreY - 50});
    window.mouseUp({knobCentre(variant, 0).x, knobCentreY - 50});
    EXPECT_EQ(PanelProbe::values(*panel), defaultValues);
    const auto bitmap = window.render(1);
    EXPECT_EQ(bitmap->pixel(550, 150).alpha, 255);
}

TEST(PanelFactory, HostFindsItThroughTheCocoaUiPropertyAndTheRegistry) {
    test::UnitRig rig;
    AudioUnitCocoaViewInfo info{};
    UInt32 size = sizeof info;
    ASSERT_EQ(AudioUnitGetProperty(rig.unit(), kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global,
                                   0, &info, &size),
              noErr);
    const std::string name = host::utf8(info.mCocoaAUViewClass[0]);
    CFRelease(info.mCocoaAUViewBundleLocation);
    CFRelease(info.mCocoaAUViewClass[0]);
    // The class names the bundle's entry makes for its variant.
    const std::string digit = std::to_string(digitOf(variant));
    EXPECT_EQ(name, "VelmorOrvaneViewFactory" + digit);
    const auto factory = ui::makeViewFactory(name);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->interfaceVersion(), 0u);
    EXPECT_EQ(factory->description(), variant.title);
    const auto view = factory->uiViewForAudioUnit(rig.unit(), {400, 300});
    ASSERT_NE(view, nullptr);
    const ui::View& made = *view;
    EXPECT_NE(std::string(typeid(made).name()).find("VelmorOrvanePanel" + digit + "E"),
              std::string::npos)
        << typeid(made).name();
    EXPECT_EQ(view->frame().width, 1100);
    EXPECT_EQ(view->frame().height, 306);
    EXPECT_TRUE(view->isFlipped());
    EXPECT_TRUE(view->acceptsFirstResponder());
    EXPECT_TRUE(view->acceptsFirstMouse(nullptr));
    ui::OffscreenWindow window(view);
    const auto bitmap = window.render(1);
    EXPECT_EQ(bitmap->pixel(5, 153).alpha, 255);
}

// The panel's pixels at 2x, read in points.
gfx::Bitmap::Rgba at(const gfx::Bitmap& b, gfx::Point p) {
    return b.pixel(int(std::floor(p.x * 2)), int(std::floor(p.y * 2)));
}

TEST(PanelDrawing, NeedleStandsAtTheReading) {
    const float readings[] = {-55, 0, 3};
    // 80 % of the way from the pivot to each reading's tip.
    auto onNeedle = [](float reading) {
        const gfx::Point pivot = meterPoint({1434.5, 592}), tip = needleTip(reading);
        return gfx::Point{pivot.x + 0.8 * (tip.x - pivot.x), pivot.y + 0.8 * (tip.y - pivot.y)};
    };
    EXPECT_NEAR(needleTip(0).x, meterPoint({1556, 401}).x, 1e-9);
    EXPECT_NEAR(needleTip(-55).y, meterPoint({1242, 497}).y, 1e-9);
    PanelRig r;
    for (const float shown : readings) {
        PanelProbe::show(*r.panel, shown, 0);
        const auto bitmap = r.window.render(2);
        for (const float other : readings) {
            const double l = gfx::luma(at(*bitmap, onNeedle(other)));
            if (other == shown) {
                EXPECT_LT(l, 0.2) << "needle at " << shown;
            } else {
                EXPECT_GT(l, 0.45) << "needle at " << shown << ", looking at " << other;
            }
        }
    }
}

// The panel on the unit with the given parameters moved and the rest at their defaults.
std::unique_ptr<gfx::Bitmap> panelWithMoved(const std::vector<std::uint32_t>& ids) {
    PanelRig r;
    for (const std::uint32_t id : ids) {
        EXPECT_EQ(r.rig.set(id, moved(id)), noErr);
    }
    r.window.advance(poll);
    return r.window.render(2);
}

// Whether two pictures agree on every pixel of a rectangle (points).
bool same(const gfx::Bitmap& a, const gfx::Bitmap& b, gfx::Rect r) {
    for (double y = r.y; y < r.maxY(); y += 0.5) {
        for (double x = r.x; x < r.maxX(); x += 0.5) {
            const gfx::Bitmap::Rgba p = at(a, {x, y}), q = at(b, {x, y});
            if (p.red != q.red || p.green != q.green || p.blue != q.blue) {
                return false;
            }
        }
    }
    return true;
}

TEST(PanelDrawing, EachKnobAndReadoutShowsItsOwnParameter) {
    const std::vector<std::uint32_t> all(knobs.begin(), knobs.end());
    const auto everyMoved = panelWithMoved(all);
    const auto none = panelWithMoved({});
    for (std::size_t i = 0; i < knobs.size(); ++i) {
        SCOPED_TRACE(definitions[knobs[i]].name);
        const double cx = knobCentre(variant, i).x;
        const gfx::Rect knob{cx - 18, knobCentreY - 18, 36, 36}, text{cx - 24, 229, 48, 18};
        const auto onlyThis = panelWithMoved({knobs[i]});
        EXPECT_FALSE(same(*onlyThis, *none, knob)) << "the knob turns";
        EXPECT_FALSE(same(*onlyThis, *none, text)) << "the readout changes";
        EXPECT_TRUE(same(*everyMoved, *onlyThis, knob)) << "the knob shows another parameter";
        EXPECT_TRUE(same(*everyMoved, *onlyThis, text)) << "the readout is another parameter's";
    }
}

TEST(PanelDrawing, ReductionLampGlowsWithTheReduction) {
    struct Case {
        float gr;
        gfx::Bitmap::Rgba lens; // at the lamp's centre
    };
    // The lens gradient's middle, (115, 66, 33), under 0xFFB53F at 0.94 × gr / 7.
    const Case cases[] = {
        {0, {115, 66, 33, 255}},   {3.5f, {181, 120, 47, 255}}, {7, {247, 174, 61, 255}},
        {10, {247, 174, 61, 255}}, {-2, {115, 66, 33, 255}},
    };
    PanelRig r;
    std::size_t level = 0;
    while (knobs[level] != parameter::level) {
        ++level;
    }
    const double cx = knobCentre(variant, level).x;
    double darkGlow = 0;
    for (const Case& c : cases) {
        PanelProbe::show(*r.panel, -55, c.gr);
        const auto bitmap = r.window.render(2);
        EXPECT_TRUE(gfx::near(at(*bitmap, {cx, 94}), c.lens, 5))
            << "gr " << c.gr << ": " << at(*bitmap, {cx, 94});
        const double glow = at(*bitmap, {cx, 94 - 14}).red;
        if (c.gr == 0) {
            darkGlow = glow;
        } else if (c.gr >= 7) {
            EXPECT_GT(glow, darkGlow + 10);
        }
    }
}

TEST(PanelDrawing, LowCutLeverAndLampFollowTheSwitch) {
    struct Case {
        float value;
        bool up;
    };
    const Case cases[] = {{0.5f, true}, {0.49f, false}, {1, true}, {0, false}};
    PanelRig r;
    for (const Case& c : cases) {
        PanelProbe::setValue(*r.panel, parameter::lowCut, c.value);
        const auto bitmap = r.window.render(2);
        const auto lamp = at(*bitmap, {69, 195});
        EXPECT_EQ(lamp.red > 240 && lamp.green > 180, c.up) << c.value << ": " << lamp;
        // The lever's ball, lit from the top-left, covers the socket's dark lower half when down.
        EXPECT_EQ(gfx::luma(at(*bitmap, {68, 177})) > 0.5, !c.up) << c.value;
    }
}

} // namespace
} // namespace orvane::editor
