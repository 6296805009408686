#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;
class Window;

using ToolTipTag = std::intptr_t;

// Supplies the text of the tool-tip regions it owns, when the pointer rests in one.
class ToolTipOwner {
public:
    virtual std::string stringForToolTip(View& view, ToolTipTag tag, gfx::Point point,
                                         void* userData) = 0;

protected:
    ~ToolTipOwner() = default;
};

struct ToolTipRegion {
    ToolTipTag tag;
    gfx::Rect rect; // view coordinates
    ToolTipOwner* owner;
    void* userData;
};

// Whether a point lies in a rectangle: left and top edges in, right and bottom edges out.
constexpr bool pointInRect(gfx::Point p, gfx::Rect r) {
    return p.x >= r.x && p.x < r.maxX() && p.y >= r.y && p.y < r.maxY();
}

// A rectangle of a window that draws itself and takes mouse events. Views are shared: the window
// holds its content view, and whoever made it may hold it too. Main thread only.
class View : public std::enable_shared_from_this<View> {
public:
    explicit View(gfx::Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    gfx::Rect frame() const { return frame_; }
    gfx::Rect bounds() const { return {0, 0, frame_.width, frame_.height}; }
    // The window the view is in, or null.
    Window* window() const { return window_; }

    // A flipped view has its origin at the top-left, y down; otherwise at the bottom-left, y up.
    virtual bool isFlipped() const { return false; }
    virtual bool acceptsFirstResponder() const { return false; }
    // Whether the click that activates an inactive window also acts on the view.
    virtual bool acceptsFirstMouse(const MouseEvent*) const { return false; }

    // Asks the window to draw the whole view again soon; the view's drawRect then paints it.
    // False forgets that it was asked.
    void setNeedsDisplay(bool needed);
    // Asks the window to draw this part of the view again (view coordinates): only its pixels
    // are drawn afresh, the rest of the window's picture is kept.
    void setNeedsDisplayInRect(gfx::Rect rect);
    bool needsDisplay() const { return needsDisplay_; }
    // While the window draws: whether a part of the view (view coordinates) reaches into what is
    // being drawn, so that drawing it can be skipped when it does not. Always true outside a draw.
    bool needsToDrawRect(gfx::Rect rect) const;

    // A point in window coordinates (null view) in this view's own coordinates.
    gfx::Point convertPointFromWindow(gfx::Point p) const;

    // Returns the region's tag. The owner is not retained; the regions go with the view.
    ToolTipTag addToolTipRect(gfx::Rect rect, ToolTipOwner* owner, void* userData);
    void removeAllToolTips();
    const std::vector<ToolTipRegion>& toolTipRegions() const { return toolTips_; }
    // The text of the first region that holds the point (view coordinates), asked of its owner.
    std::optional<std::string> toolTipAt(gfx::Point point);

    // Called by the window, inside a graphics context set up in the view's own coordinates.
    virtual void drawRect(gfx::Rect dirty);
    virtual void mouseDown(const MouseEvent&) {}
    virtual void mouseDragged(const MouseEvent&) {}
    virtual void mouseUp(const MouseEvent&) {}
    // After the view has been added to a window, moved to another or removed from its window.
    virtual void viewDidMoveToWindow() {}

private:
    friend class Window;
    void moveToWindow(Window* window);

    gfx::Rect frame_;
    Window* window_ = nullptr;
    // What the window is drawing now, in view coordinates; empty outside a draw.
    std::vector<gfx::Rect> beingDrawn_;
    bool needsDisplay_ = true;
    std::vector<ToolTipRegion> toolTips_;
    ToolTipTag nextTag_ = 1;
};

} // namespace ui
