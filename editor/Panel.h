#pragma once

#include "editor/Connection.h"
#include "engine/Controls.h"
#include "platform/gfx/Image.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"
#include "variants/Variant.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::editor {

struct PanelProbe; // lets the tests read the members

// The editor of one effect: polls it 30 times a second while in a window, draws the whole panel
// each time, and turns its knobs and switch. Knows the effect only through its connection: a
// unit by its handle, through the public plug-in calls, or the ports of an LV2 host; never owns
// the effect itself. Main thread only, every member.
class Panel : public ui::View, public ui::ToolTipOwner {
public:
    // The panel of `variant` (which outlives it) on an effect reached through `connection`; a
    // null one makes a panel that shows the defaults and ignores the mouse. The finish images
    // come from `resources`, in the first panel the process makes.
    Panel(const Variant& variant, std::unique_ptr<Connection> connection,
          const std::filesystem::path& resources);
    ~Panel() override;

    bool isFlipped() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    bool acceptsFirstMouse(const ui::MouseEvent*) const override { return true; }

    // Reads the exposed parameters, the bypass state and the meters, and asks for a redraw.
    void refresh();
    void viewDidMoveToWindow() override;
    void drawRect(gfx::Rect dirty) override;

    void mouseDown(const ui::MouseEvent& event) override;
    void mouseDragged(const ui::MouseEvent& event) override;
    void mouseUp(const ui::MouseEvent& event) override;
    // Tells the host a change of the parameter begins or ends.
    void gesture(std::uint32_t id, bool begin);
    // Clamps (and rounds a switch), sets the value on the effect and keeps it if the effect took
    // it.
    void setValue(float value, std::uint32_t id);
    std::string stringForToolTip(ui::View& view, ui::ToolTipTag tag, gfx::Point point,
                                 void* userData) override;

private:
    friend struct PanelProbe;

    // What the panel shows that a poll or a turn can change.
    struct Shown {
        ParameterVector values;
        float displayVU;
        float reductionDb;
    };
    Shown shown() const { return {values, displayVU, reductionDb}; }
    // Asks for the parts whose pixels differ between what was shown before and what is now.
    void redrawChanges(const Shown& before);

    // The moving parts, each as its layer holds it.
    static void drawLowCutSwitch(bool on);
    static void drawReductionLamp(double cx, float lit);
    static void drawReadout(const std::string& text, double cx);
    static void drawNeedle(gfx::Point tip);
    static void drawPivotCover();
    // Where the cover over the needle's root is.
    static gfx::Rect pivotCoverArea();
    // Where the needle and its shadow fall from the pivot to the tip for a reading.
    static gfx::Rect needleArea(float vu);
    // Bands that hold the needle's ink at both readings and all it sweeps between them.
    static std::vector<gfx::Rect> needleSweep(float from, float to);
    // The meter's window, outside which no needle is drawn.
    static gfx::Rect meterWindowArea();

    const Variant& variant_;
    std::unique_ptr<Connection> connection;
    std::shared_ptr<ui::Timer> timer;
    std::shared_ptr<gfx::Image> staticPanel;
    ParameterVector values;
    std::optional<std::uint32_t> dragged; // the knob a drag turns, between mouse down and up
    float startPosition = 0;
    double startY = 0;
    float displayVU = -55;
    float reductionDb = 0; // as last read, shown by the lamp
    // The moving parts' last drawings, by what each showed.
    struct Layers;
    std::unique_ptr<Layers> layers;
};

} // namespace orvane::editor
