/*
 * Holds a view's geometry, dirty flag and tool-tip regions. Redraw requests mark the view and go
 * to its window in the window's y-down content coordinates. The window fills beingDrawn_ during a
 * draw, and needsToDrawRect answers from that list.
 */
#include "platform/ui/View.h"

#include "platform/ui/Window.h"

namespace ui {

View::View(gfx::Rect frame) : frame_(frame) {}

View::~View() = default;

void View::setNeedsDisplay(bool needed) {
    if (needed) {
        setNeedsDisplayInRect(bounds());
    } else {
        // Clearing resets only the flag; requests already passed to the window stay pending.
        needsDisplay_ = false;
    }
}

void View::setNeedsDisplayInRect(gfx::Rect rect) {
    if (rect.empty()) {
        return;
    }
    needsDisplay_ = true;
    // In an unflipped view 100 high, a rect at y 10, height 20, becomes y 100 - 30 = 70.
    if (window_ != nullptr) {
        // The window keeps its content area, where this view sits at the origin, y down.
        window_->viewNeedsDisplay(
            *this, isFlipped()
                       ? rect
                       : gfx::Rect{rect.x, frame_.height - rect.maxY(), rect.width, rect.height});
    }
}

bool View::needsToDrawRect(gfx::Rect rect) const {
    if (beingDrawn_.empty()) {
        return true;
    }
    for (const gfx::Rect& r : beingDrawn_) {
        if (gfx::intersects(r, rect)) {
            return true;
        }
    }
    return false;
}

gfx::Point View::convertPointFromWindow(gfx::Point p) const {
    const gfx::Point local{p.x - frame_.x, p.y - frame_.y};
    // For a flipped view, y is measured down from the frame's top edge.
    return isFlipped() ? gfx::Point{local.x, frame_.height - local.y} : local;
}

ToolTipTag View::addToolTipRect(gfx::Rect rect, ToolTipOwner* owner, void* userData) {
    // Tags start at 1 and are not reused, even after removeAllToolTips.
    const ToolTipTag tag = nextTag_++;
    toolTips_.push_back({tag, rect, owner, userData});
    return tag;
}

void View::removeAllToolTips() {
    toolTips_.clear();
}

std::optional<std::string> View::toolTipAt(gfx::Point point) {
    for (const ToolTipRegion& r : toolTips_) {
        // Ownerless regions are passed over; among overlapping regions, the earliest added wins.
        if (pointInRect(point, r.rect) && r.owner != nullptr) {
            return r.owner->stringForToolTip(*this, r.tag, point, r.userData);
        }
    }
    return std::nullopt;
}

void View::drawRect(gfx::Rect) {}

void View::moveToWindow(Window* window) {
    if (window_ == window) {
        return;
    }
    window_ = window;
    viewDidMoveToWindow();
}

} // namespace ui
