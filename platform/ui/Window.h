#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Event.h"

#include <memory>
#include <vector>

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

    // A view in this window asked for part of the content area (points, y down) to be drawn
    // again. The window draws it at its next frame, together with whatever else was asked.
    void viewNeedsDisplay(View& view, gfx::Rect topDown);
    // Whether anything waits to be drawn.
    bool needsDisplay() const { return !invalid_.empty(); }

protected:
    // Something now waits to be drawn: a window that draws on its toolkit's request asks for it.
    virtual void displayNeeded(gfx::Rect) {}
    // Brings the window's picture at the pixel scale up to date, drawing the content view only on
    // the pixels of what waits to be drawn, or all of it when the picture is new or the scale
    // changed; the rest of the picture stays from earlier frames. Returns the boxes of device
    // pixels drawn, for the screen to take; none when nothing was waiting.
    std::vector<gfx::PixelBox> updatePicture(double pixelScale);
    // The picture as the last update left it; null before the first.
    const gfx::Bitmap* picture() const { return picture_.get(); }

    // Window coordinates (y up) from a point of the content area given y down, as toolkits do.
    gfx::Point windowPoint(gfx::Point topDown) const;
    void deliverMouseDown(gfx::Point topDown, int clickCount, std::uint32_t modifiers);
    void deliverMouseDragged(gfx::Point topDown, std::uint32_t modifiers);
    void deliverMouseUp(gfx::Point topDown, std::uint32_t modifiers);

private:
    // Draws the content view in the current graphics context, the content area in points y down,
    // telling it which parts of the content area are being drawn.
    void drawContent(std::vector<gfx::Rect> parts);

    std::shared_ptr<View> content_;
    View* firstResponder_ = nullptr;
    std::unique_ptr<gfx::Bitmap> picture_;
    // What waits to be drawn, in points of the content area, y down.
    std::vector<gfx::Rect> invalid_;
};

} // namespace ui
