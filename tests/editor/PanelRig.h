#pragma once

#include "bundles/BundleResources.h"
#include "bundles/UnitConnection.h"
#include "editor/Panel.h"
#include "platform/ui/OffscreenWindow.h"
#include "tests/VariantUnderTest.h"
#include "unit/UnitRig.h"

#include <AudioToolbox/AudioToolbox.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::editor {

// Reads and sets the panel's members, as only its own methods otherwise do.
struct PanelProbe {
    static const ParameterVector& values(const Panel& p) { return p.values; }
    static float displayVU(const Panel& p) { return p.displayVU; }
    static float reductionDb(const Panel& p) { return p.reductionDb; }
    static std::optional<std::uint32_t> dragged(const Panel& p) { return p.dragged; }
    static bool hasTimer(const Panel& p) { return p.timer != nullptr; }
    // Puts readings and values on the panel as a poll would, the panel asking to redraw what
    // they change.
    static void show(Panel& p, float displayVU, float reductionDb) {
        const Panel::Shown before = p.shown();
        p.displayVU = displayVU;
        p.reductionDb = reductionDb;
        p.redrawChanges(before);
    }
    static void drawLowCutSwitch(bool on) { Panel::drawLowCutSwitch(on); }
    static void drawReductionLamp(double cx, float lit) { Panel::drawReductionLamp(cx, lit); }
    static void drawReadout(const std::string& text, double cx) { Panel::drawReadout(text, cx); }
    static void drawNeedle(gfx::Point tip) { Panel::drawNeedle(tip); }
    static gfx::Rect needleArea(float vu) { return Panel::needleArea(vu); }
    static void drawPivotCover() { Panel::drawPivotCover(); }
    static gfx::Rect pivotCoverArea() { return Panel::pivotCoverArea(); }
    static void setValue(Panel& p, std::uint32_t id, float value) {
        const Panel::Shown before = p.shown();
        p.values[id] = value;
        p.redrawChanges(before);
    }
};

// This build's variant's panel on a unit, as the bundle's view factory makes it: with the finish
// images of the bundle. A null unit makes a panel on nothing.
inline std::shared_ptr<Panel> panelOnUnit(AudioComponentInstance unit) {
    return std::make_shared<Panel>(variant, unitConnection(unit), bundleResources(variant));
}

// This build's plug-in loaded from its bundle, and a panel on it in an offscreen window.
struct PanelRig {
    test::UnitRig rig;
    std::shared_ptr<Panel> panel = panelOnUnit(rig.unit());
    ui::OffscreenWindow window{panel};

    AudioUnit unit() const { return rig.unit(); }
    const ParameterVector& values() const { return PanelProbe::values(*panel); }
};

// What a host's listener hears from the panel, one word per event: "B7" begins a gesture on
// parameter 7, "E7" ends it, "7=0.5" is a value change.
class GestureLog {
public:
    explicit GestureLog(AudioUnit unit) {
        EXPECT_EQ(
            AUEventListenerCreate(&GestureLog::heard, this, nullptr, nullptr, 0, 0, &listener),
            noErr);
        for (const AudioUnitEventType type :
             {kAudioUnitEvent_ParameterValueChange, kAudioUnitEvent_BeginParameterChangeGesture,
              kAudioUnitEvent_EndParameterChangeGesture}) {
            AudioUnitEvent e{};
            e.mEventType = type;
            e.mArgument.mParameter = {unit, kAUParameterListener_AnyParameter, 0, 0};
            EXPECT_EQ(AUEventListenerAddEventType(listener, nullptr, &e), noErr);
        }
    }
    ~GestureLog() { AUListenerDispose(listener); }
    GestureLog(const GestureLog&) = delete;
    GestureLog& operator=(const GestureLog&) = delete;

    std::vector<std::string> events;

private:
    static void heard(void* self, void*, const AudioUnitEvent* e, UInt64,
                      AudioUnitParameterValue v) {
        const std::string id = std::to_string(e->mArgument.mParameter.mParameterID);
        auto& log = static_cast<GestureLog*>(self)->events;
        switch (e->mEventType) {
        case kAudioUnitEvent_BeginParameterChangeGesture:
            log.push_back("B" + id);
            break;
        case kAudioUnitEvent_EndParameterChangeGesture:
            log.push_back("E" + id);
            break;
        default:
            char text[32];
            std::snprintf(text, sizeof text, "%s=%g", id.c_str(), double(v));
            log.push_back(text);
        }
    }

    AUEventListenerRef listener = nullptr;
};

} // namespace orvane::editor
