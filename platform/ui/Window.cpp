#include "platform/ui/Window.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Transform.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The device pixels a rectangle of points touches at the scale, within a picture of the size.
gfx::PixelBox pixelsOf(gfx::Rect r, double scale, int width, int height) {
    const int x0 = std::max(0, int(std::floor(r.x * scale)));
    const int y0 = std::max(0, int(std::floor(r.y * scale)));
    const int x1 = std::min(width, int(std::ceil(r.maxX() * scale)));
    const int y1 = std::min(height, int(std::ceil(r.maxY() * scale)));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool contains(gfx::PixelBox outer, gfx::PixelBox inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

// The boxes less those another holds: a part asked for again and again in one frame is drawn once.
std::vector<gfx::PixelBox> withoutContained(std::vector<gfx::PixelBox> boxes) {
    std::vector<gfx::PixelBox> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        bool held = false;
        for (std::size_t j = 0; j < boxes.size() && !held; ++j) {
            // Of two equal boxes the first stays.
            held = j != i && contains(boxes[j], boxes[i]) && (boxes[j] != boxes[i] || j < i);
        }
        if (!held) {
            kept.push_back(boxes[i]);
        }
    }
    return kept;
}

} // namespace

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

void Window::viewNeedsDisplay(View& view, gfx::Rect topDown) {
    if (&view != content_.get() || topDown.empty()) {
        return;
    }
    invalid_.push_back(topDown);
    displayNeeded(topDown);
}

std::vector<gfx::PixelBox> Window::updatePicture(double pixelScale) {
    if (!content_) {
        return {};
    }
    const gfx::Size size = contentSize();
    if (!picture_ || picture_->pixelScale() != pixelScale ||
        picture_->pixelWidth() != int(std::ceil(size.width * pixelScale)) ||
        picture_->pixelHeight() != int(std::ceil(size.height * pixelScale))) {
        picture_ = std::make_unique<gfx::Bitmap>(size, pixelScale);
        invalid_.assign(1, {0, 0, size.width, size.height});
    }
    std::vector<gfx::PixelBox> boxes;
    for (const gfx::Rect& r : invalid_) {
        const gfx::PixelBox box =
            pixelsOf(r, pixelScale, picture_->pixelWidth(), picture_->pixelHeight());
        if (box.width > 0 && box.height > 0) {
            boxes.push_back(box);
        }
    }
    invalid_.clear();
    boxes = withoutContained(std::move(boxes));
    if (boxes.empty()) {
        return boxes;
    }
    // The view hears of the whole pixels drawn, which may reach a little past what was asked.
    std::vector<gfx::Rect> parts;
    for (const gfx::PixelBox& box : boxes) {
        parts.push_back({box.x / pixelScale, box.y / pixelScale, box.width / pixelScale,
                         box.height / pixelScale});
    }
    picture_->draw([&] { drawContent(std::move(parts)); }, boxes);
    return boxes;
}

void Window::drawContent(std::vector<gfx::Rect> parts) {
    // Keeps the view alive while it draws.
    const std::shared_ptr<View> view = content_;
    const double height = view->frame().height;
    gfx::Rect dirty;
    for (gfx::Rect& part : parts) {
        if (!view->isFlipped()) {
            part.y = height - part.maxY();
        }
        dirty = gfx::unionRect(dirty, part);
    }
    gfx::saveGraphicsState();
    if (!view->isFlipped()) {
        gfx::Transform t;
        t.translate(0, height);
        t.scale(1, -1);
        t.concat();
    }
    view->beingDrawn_ = std::move(parts);
    view->drawRect(dirty);
    view->beingDrawn_.clear();
    gfx::restoreGraphicsState();
    view->setNeedsDisplay(false);
}

} // namespace ui
