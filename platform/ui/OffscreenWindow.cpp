/*
 * Drives a Window with no screen. render brings the picture up to date and hands back a copy. The
 * mouse methods pass made-up events on and record whether a button is held, and advance runs the
 * main run loop in the mode that record selects.
 */
#include "platform/ui/OffscreenWindow.h"

#include "platform/ui/RunLoop.h"

namespace ui {

OffscreenWindow::OffscreenWindow(std::shared_ptr<View> content) {
    setContentView(std::move(content));
}

std::unique_ptr<gfx::Bitmap> OffscreenWindow::render(double pixelScale) {
    updatePicture(pixelScale);
    const gfx::Bitmap* drawn = picture();
    // With no picture yet, as when there is no content view, an empty bitmap at the scale is
    // returned.
    return drawn != nullptr ? drawn->copy()
                            : std::make_unique<gfx::Bitmap>(gfx::Size{}, pixelScale);
}

void OffscreenWindow::mouseDown(gfx::Point point, int clickCount, std::uint32_t modifiers) {
    tracking_ = true;
    deliverMouseDown(point, clickCount, modifiers);
}

void OffscreenWindow::mouseDragged(gfx::Point point, std::uint32_t modifiers) {
    deliverMouseDragged(point, modifiers);
}

void OffscreenWindow::mouseUp(gfx::Point point, std::uint32_t modifiers) {
    tracking_ = false;
    deliverMouseUp(point, modifiers);
}

void OffscreenWindow::advance(double seconds) {
    RunLoop& loop = RunLoop::main();
    loop.runUntil(loop.now() + seconds,
                  tracking_ ? RunLoopMode::eventTracking : RunLoopMode::defaultMode);
}

} // namespace ui
