// The panel under the mouse: vertical drags turn knobs, a double-click or Option-click resets
// one, a click flips the LOW CUT switch; every change is one gesture the host can record.
#include "core/Parameters.h"
#include "editor/KnobTravel.h"
#include "editor/Panel.h"
#include "editor/Regions.h"
#include "editor/ToolTips.h"
#include "platform/ui/Window.h"

namespace orvane::editor {

namespace {

// Points of vertical travel over a knob's whole range; with Shift held, finer.
constexpr double dragTravel = 155;
constexpr double fineDragTravel = 680;

} // namespace

void Panel::mouseDown(const ui::MouseEvent& event) {
    if (!connection) {
        return;
    }
    if (window() != nullptr) {
        window()->makeFirstResponder(this);
    }
    const gfx::Point pt = convertPointFromWindow(event.locationInWindow);
    if (ui::pointInRect(pt, lowCutRegion)) {
        gesture(parameter::lowCut, true);
        setValue(1 - values[parameter::lowCut], parameter::lowCut);
        gesture(parameter::lowCut, false);
        return;
    }
    for (std::size_t i = 0; i < variant_.knobs().size(); ++i) {
        if (!ui::pointInRect(pt, knobHitRegion(variant_, i))) {
            continue;
        }
        const std::uint32_t id = variant_.knobs()[i];
        gesture(id, true);
        if (event.clickCount > 1 || (event.modifierFlags & ui::modifierOption) != 0) {
            setValue(definitions[id].defaultValue, id);
            gesture(id, false);
            return;
        }
        dragged = id;
        startPosition = knobPosition(id, values[id]);
        startY = pt.y;
        return;
    }
}

void Panel::mouseDragged(const ui::MouseEvent& event) {
    if (!dragged) {
        return;
    }
    const double y = convertPointFromWindow(event.locationInWindow).y;
    const double travel =
        (event.modifierFlags & ui::modifierShift) != 0 ? fineDragTravel : dragTravel;
    // Always from the mouse-down point, so the knob waits at an end stop until the pointer
    // comes back past where it got there.
    float p = static_cast<float>(startPosition + (startY - y) / travel);
    if (p > 1) {
        p = 1;
    }
    if (p < 0) {
        p = 0;
    }
    setValue(knobValue(*dragged, p), *dragged);
}

void Panel::mouseUp(const ui::MouseEvent&) {
    if (dragged) {
        gesture(*dragged, false);
        dragged.reset();
    }
}

void Panel::gesture(std::uint32_t id, bool begin) {
    if (connection) {
        connection->gesture(id, begin);
    }
}

void Panel::setValue(float value, std::uint32_t id) {
    value = clampToRange(id, value);
    const Shown before = shown();
    if (connection && connection->setParameter(id, value)) {
        values[id] = value;
    }
    redrawChanges(before);
}

std::string Panel::stringForToolTip(ui::View&, ui::ToolTipTag, gfx::Point, void* userData) {
    const auto data = reinterpret_cast<std::uintptr_t>(userData);
    return data >= 1 && data <= toolTips.size() ? std::string(toolTips[data - 1]) : std::string();
}

} // namespace orvane::editor
