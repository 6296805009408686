#include "platform/ui/Window.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Transform.h"
#include "platform/ui/View.h"

namespace ui {

Window::~Window() {
    setContentView(nullptr);
}

void Window::setContentView(std::shared_ptr<View> view) {
    if (view == content_) {
        return;
    }
    // A view moving here from another window hears of the move once, with this window.
    if (view && view->window() != nullptr) {
        Window& previous = *view->window();
        previous.content_.reset();
        previous.firstResponder_ = nullptr;
    }
    // Keeps the outgoing view alive through its callback, even if the window held the last
    // reference.
    const std::shared_ptr<View> outgoing = std::move(content_);
    firstResponder_ = nullptr;
    content_ = std::move(view);
    if (outgoing) {
        outgoing->moveToWindow(nullptr);
    }
    if (content_) {
        content_->moveToWindow(this);
        content_->setNeedsDisplay(true);
    }
}

bool Window::makeFirstResponder(View* view) {
    if (view != nullptr && !view->acceptsFirstResponder()) {
        return false;
    }
    firstResponder_ = view;
    return true;
}

gfx::Size Window::contentSize() const {
    return content_ ? gfx::Size{content_->frame().width, content_->frame().height} : gfx::Size{};
}

gfx::Point Window::windowPoint(gfx::Point topDown) const {
    return {topDown.x, contentSize().height - topDown.y};
}

void Window::deliverMouseDown(gfx::Point topDown, int clickCount, std::uint32_t modifiers) {
    if (content_) {
        content_->mouseDown({windowPoint(topDown), clickCount, modifiers});
    }
}

void Window::deliverMouseDragged(gfx::Point topDown, std::uint32_t modifiers) {
    if (content_) {
        content_->mouseDragged({windowPoint(topDown), 1, modifiers});
    }
}

void Window::deliverMouseUp(gfx::Point topDown, std::uint32_t modifiers) {
    if (content_) {
        content_->mouseUp({windowPoint(topDown), 1, modifiers});
    }
}

void Window::drawContent() {
    if (!content_) {
        return;
    }
    // Keeps the view alive while it draws.
    const std::shared_ptr<View> view = content_;
    gfx::saveGraphicsState();
    if (!view->isFlipped()) {
        gfx::Transform t;
        t.translate(0, view->frame().height);
        t.scale(1, -1);
        t.concat();
    }
    view->drawRect(view->bounds());
    gfx::restoreGraphicsState();
    view->setNeedsDisplay(false);
}

} // namespace ui
