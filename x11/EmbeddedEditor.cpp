#include "x11/EmbeddedEditor.h"

#include "x11/X11Window.h"

#include <cmath>

namespace orvane::x11 {

namespace {

// Often enough that a drag follows the pointer where the host does not watch the X connection;
// the panel polls the plug-in at its own 30 Hz on top.
constexpr std::uint32_t timerMilliseconds = 16;
// Where the host brings the window's events as they come, the timer need only keep the panel's
// poll: a tick that finds nothing due still costs the host a call.
constexpr std::uint32_t pollMilliseconds = 33;

} // namespace

EmbeddedEditor::EmbeddedEditor(Host& host, gfx::Size size) : host_(host), size_(size) {}

EmbeddedEditor::~EmbeddedEditor() {
    destroy();
}

bool EmbeddedEditor::create(std::shared_ptr<ui::View> view) {
    if (view_ || !host_.startTimer(timerMilliseconds)) {
        return false;
    }
    period_ = timerMilliseconds;
    view_ = std::move(view);
    return true;
}

void EmbeddedEditor::destroy() {
    closeWindow();
    if (view_) {
        host_.stopTimer();
        period_ = 0;
        view_.reset();
    }
    parent_ = 0;
    visible_ = false;
}

bool EmbeddedEditor::setScale(double scale) {
    if (!std::isfinite(scale) || scale < smallestScale || scale > largestScale) {
        return false;
    }
    if (scale != scale_) {
        scale_ = scale;
        if (window_) {
            // Drawn afresh at the new scale, in a window of the new size.
            openWindow();
            host_.resize(width(), height());
        }
    }
    return true;
}

std::uint32_t EmbeddedEditor::width() const {
    return std::uint32_t(std::ceil(size_.width * scale_));
}

std::uint32_t EmbeddedEditor::height() const {
    return std::uint32_t(std::ceil(size_.height * scale_));
}

bool EmbeddedEditor::isSize(std::int64_t width, std::int64_t height) const {
    return width == std::int64_t(this->width()) && height == std::int64_t(this->height());
}

bool EmbeddedEditor::setParent(unsigned long parent) {
    if (!view_ || parent == 0) {
        return false;
    }
    parent_ = parent;
    openWindow();
    return window_ != nullptr;
}

unsigned long EmbeddedEditor::xid() const {
    return window_ ? window_->xid() : 0;
}

void EmbeddedEditor::setVisible(bool visible) {
    visible_ = visible;
    if (window_) {
        window_->setVisible(visible);
    }
}

void EmbeddedEditor::tick() {
    if (window_) {
        window_->idle(watched_ < 0);
    }
}

void EmbeddedEditor::run() {
    if (window_) {
        window_->idle(true);
    }
}

bool EmbeddedEditor::watches(int fd) const {
    return fd >= 0 && fd == watched_;
}

void EmbeddedEditor::openWindow() {
    closeWindow();
    window_ = X11Window::open(parent_, view_, scale_);
    if (!window_) {
        return;
    }
    // It opens shown.
    if (!visible_) {
        window_->setVisible(false);
    }
    if (host_.watch(window_->connection())) {
        watched_ = window_->connection();
        retime(pollMilliseconds);
    }
}

void EmbeddedEditor::closeWindow() {
    if (watched_ >= 0) {
        host_.unwatch(watched_);
        watched_ = -1;
        retime(timerMilliseconds);
    }
    window_.reset();
}

void EmbeddedEditor::retime(std::uint32_t milliseconds) {
    if (period_ == 0 || period_ == milliseconds) {
        return;
    }
    host_.stopTimer();
    // A host that refuses the new period keeps the old one; one that refuses both leaves the
    // editor without a timer, as one that refused at the start does.
    if (host_.startTimer(milliseconds)) {
        period_ = milliseconds;
    } else if (!host_.startTimer(period_)) {
        period_ = 0;
    }
}

} // namespace orvane::x11
