#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Event.h"

#include <memory>

namespace ui {

class View;

// A window with one content view at its origin. Concrete windows show it somewhere (offscreen,
// on screen) and feed it events. Main thread only.
class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes the view out of any window it is in; the view hears viewDidMoveToWindow. Null
    // removes the current one.
    void setContentView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& contentView() const { return content_; }

    // Only a view that accepts first responder status (or null) becomes first responder.
    bool makeFirstResponder(View* view);
    View* firstResponder() const { return firstResponder_; }

    // The content view's size, or nothing.
    gfx::Size contentSize() const;

    // A view in this window asked to be drawn again.
    virtual void viewNeedsDisplay(View&) {}

protected:
    // Window coordinates (y up) from a point of the content area given y down, as toolkits do.
    gfx::Point windowPoint(gfx::Point topDown) const;
    void deliverMouseDown(gfx::Point topDown, int clickCount, std::uint32_t modifiers);
    void deliverMouseDragged(gfx::Point topDown, std::uint32_t modifiers);
    void deliverMouseUp(gfx::Point topDown, std::uint32_t modifiers);
    // Draws the content view in the current graphics context, the content area in points y down.
    void drawContent();

private:
    std::shared_ptr<View> content_;
    View* firstResponder_ = nullptr;
};

} // namespace ui
