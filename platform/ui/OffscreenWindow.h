#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/ui/Window.h"

#include <memory>

namespace ui {

// A window that is never shown: it draws its content view into bitmaps, takes mouse events made
// up by its caller, and drives the main run loop from a clock its caller advances. For tests and
// snapshots. Main thread only.
class OffscreenWindow : public Window {
public:
    explicit OffscreenWindow(std::shared_ptr<View> content);

    // The window's picture at the pixel scale, in a bitmap of its own: what changed since the
    // last render drawn again (everything at a new scale).
    std::unique_ptr<gfx::Bitmap> render(double pixelScale);

    // Mouse events at points of the content area, y down from its top-left. While a button is
    // held the run loop runs in event-tracking mode.
    void mouseDown(gfx::Point point, int clickCount = 1, std::uint32_t modifiers = 0);
    void mouseDragged(gfx::Point point, std::uint32_t modifiers = 0);
    void mouseUp(gfx::Point point, std::uint32_t modifiers = 0);

    // Moves the main run loop's clock on, firing the timers due on the way.
    void advance(double seconds);

private:
    bool tracking_ = false;
};

} // namespace ui
