#pragma once

#include "engine/Controls.h"
#include "platform/gfx/Image.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"
#include "variants/Component.h"

#include <AudioToolbox/AudioComponent.h>

#include <cstdint>
#include <memory>
#include <string>

namespace orvane::editor {

struct PanelProbe; // lets the tests read the members

// The editor of one effect unit: polls it 30 times a second while in a window, draws the whole
// panel each time, and turns its knobs and switch through the public plug-in calls. Knows the
// unit only by its handle and never owns it. Main thread only, every member.
class ORVANE_PANEL final : public ui::View, public ui::ToolTipOwner {
public:
    // A null unit makes a panel that shows the defaults and ignores the mouse.
    explicit ORVANE_PANEL(AudioComponentInstance unit);
    ~ORVANE_PANEL() override;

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
    // Tells the host's listeners a change of the parameter begins or ends.
    void gesture(std::uint32_t id, bool begin);
    // Clamps (and rounds a switch), sets the value on the unit and keeps it if the unit took it.
    void setValue(float value, std::uint32_t id);
    std::string stringForToolTip(ui::View& view, ui::ToolTipTag tag, gfx::Point point,
                                 void* userData) override;

private:
    friend struct PanelProbe;

    void drawLowCutSwitch() const;
    void drawKnobs() const;
    void drawNeedle() const;

    AudioComponentInstance unit;
    std::shared_ptr<ui::Timer> timer;
    std::shared_ptr<gfx::Image> staticPanel;
    ParameterVector values;
    std::int64_t active = -1;
    float startPosition = 0;
    double startY = 0;
    float displayVU = -55;
    float gr = 0;
};

} // namespace orvane::editor
