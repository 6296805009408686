// The editor's view and the run loop that drives it.

#include "vst3/View.h"

#include "editor/Finish.h"
#include "editor/Layout.h"
#include "editor/Panel.h"
#include "editor/PluginConnection.h"
#include "vst3/Plugin.h"
#include "x11/FinishImages.h"
#include "x11/X11Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvane::vst3plugin {

namespace {

// Often enough that a drag follows the pointer between the X connection's wakeups; the panel
// polls the plug-in at its own 30 Hz on top.
constexpr std::uint64_t timerMilliseconds = 16;

bool isX11(vst3::FIDString type) {
    return type != nullptr && std::strcmp(type, vst3::platformTypeX11EmbedWindowID) == 0;
}

// Every call from the host keeps exceptions from crossing into it: a failure is a refusal.
template <class F>
vst3::tresult refusing(F&& f) {
    try {
        return f();
    } catch (...) {
        return vst3::resultFalse;
    }
}

// A host's rectangle may lie anywhere in the integer range: its sides are subtracted, and a
// length added, in 64 bits.
std::int64_t span(std::int32_t from, std::int32_t to) {
    return std::int64_t(to) - std::int64_t(from);
}

// from and to made `length` apart from `from`, moved back from the range's end when the length
// does not fit after it.
void placeSpan(std::int32_t& from, std::int32_t& to, std::int32_t length) {
    constexpr std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    const std::int64_t end = std::min(std::int64_t(from) + length, largest);
    from = std::int32_t(end - length);
    to = std::int32_t(end);
}

} // namespace

struct View::Shown {
    // The window lets go of the panel before the panel goes.
    std::shared_ptr<editor::Panel> panel;
    std::unique_ptr<x11::X11Window> window;
    bool watching = false; // the run loop watches the window's connection
};

View::View(Plugin& plugin) : plugin_(plugin) {
    plugin_.addRef();
}

View::~View() {
    removed();
    setFrame(nullptr);
    plugin_.release();
}

vst3::tresult View::queryInterface(const vst3::Tuid iid, void** object) {
    if (object == nullptr) {
        return vst3::invalidArgument;
    }
    *object = nullptr;
    if (vst3::sameUid(iid, vst3::iidFUnknown) || vst3::sameUid(iid, vst3::iidIPlugView)) {
        *object = static_cast<vst3::IPlugView*>(this);
    } else if (vst3::sameUid(iid, vst3::iidIPlugViewContentScaleSupport)) {
        *object = static_cast<vst3::IPlugViewContentScaleSupport*>(this);
    } else if (vst3::sameUid(iid, vst3::iidITimerHandler)) {
        *object = static_cast<vst3::ITimerHandler*>(this);
    } else if (vst3::sameUid(iid, vst3::iidIEventHandler)) {
        *object = static_cast<vst3::IEventHandler*>(this);
    } else {
        return vst3::noInterface;
    }
    addRef();
    return vst3::resultOk;
}

std::uint32_t View::addRef() {
    return references.fetch_add(1) + 1;
}

std::uint32_t View::release() {
    const std::uint32_t left = references.fetch_sub(1) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

vst3::tresult View::isPlatformTypeSupported(vst3::FIDString type) {
    return isX11(type) ? vst3::resultTrue : vst3::resultFalse;
}

// The host's run loop comes from its frame, which it sets before attaching the view.
vst3::tresult View::attached(void* parent, vst3::FIDString type) {
    if (!isX11(type) || parent == nullptr || shown_ || frame_ == nullptr) {
        return vst3::resultFalse;
    }
    return refusing([&] {
        void* loop = nullptr;
        if (frame_->queryInterface(vst3::iidIRunLoop.data(), &loop) != vst3::resultOk ||
            loop == nullptr) {
            return vst3::resultFalse;
        }
        loop_ = static_cast<vst3::IRunLoop*>(loop);
        if (loop_->registerTimer(this, timerMilliseconds) != vst3::resultOk) {
            loop_->release();
            loop_ = nullptr;
            return vst3::resultFalse;
        }
        // Once per process: every panel draws from the same pair.
        editor::finishImages(hardwarePng(), chassisPng());
        shown_ = std::make_unique<Shown>();
        shown_->panel = std::make_shared<editor::Panel>(
            plugin_.variant(), std::make_unique<editor::PluginConnection<Plugin>>(plugin_), "");
        parent_ = reinterpret_cast<unsigned long>(parent);
        openWindow();
        if (!shown_->window) {
            removed();
            return vst3::resultFalse;
        }
        return vst3::resultOk;
    });
}

vst3::tresult View::removed() {
    closeWindow();
    if (loop_ != nullptr) {
        loop_->unregisterTimer(this);
        loop_->release();
        loop_ = nullptr;
    }
    shown_.reset();
    parent_ = 0;
    return vst3::resultOk;
}

vst3::ViewRect View::rect() const {
    return {0, 0, std::int32_t(std::ceil(panelSize.width * scale_)),
            std::int32_t(std::ceil(panelSize.height * scale_))};
}

vst3::tresult View::getSize(vst3::ViewRect* size) {
    if (size == nullptr) {
        return vst3::invalidArgument;
    }
    *size = rect();
    return vst3::resultOk;
}

// The one size there is.
vst3::tresult View::onSize(vst3::ViewRect* newSize) {
    if (newSize == nullptr) {
        return vst3::invalidArgument;
    }
    const vst3::ViewRect r = rect();
    return span(newSize->left, newSize->right) == r.right &&
                   span(newSize->top, newSize->bottom) == r.bottom
               ? vst3::resultOk
               : vst3::resultFalse;
}

vst3::tresult View::checkSizeConstraint(vst3::ViewRect* r) {
    if (r == nullptr) {
        return vst3::invalidArgument;
    }
    const vst3::ViewRect size = rect();
    placeSpan(r->left, r->right, size.right);
    placeSpan(r->top, r->bottom, size.bottom);
    return vst3::resultOk;
}

vst3::tresult View::setFrame(vst3::IPlugFrame* frame) {
    if (frame != nullptr) {
        frame->addRef();
    }
    if (frame_ != nullptr) {
        frame_->release();
    }
    frame_ = frame;
    return vst3::resultOk;
}

vst3::tresult View::setContentScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor < x11::smallestScale || factor > x11::largestScale) {
        return vst3::resultFalse;
    }
    if (double(factor) == scale_) {
        return vst3::resultOk;
    }
    return refusing([&] {
        scale_ = factor;
        if (shown_ && shown_->window) {
            // Drawn afresh at the new scale, in a window of the new size.
            openWindow();
            vst3::ViewRect r = rect();
            if (frame_ != nullptr) {
                frame_->resizeView(this, &r);
            }
        }
        return vst3::resultOk;
    });
}

void View::onTimer() {
    if (shown_ && shown_->window) {
        refusing([&] {
            shown_->window->idle();
            return vst3::resultOk;
        });
    }
}

void View::onFDIsSet(int) {
    onTimer();
}

void View::openWindow() {
    closeWindow();
    shown_->window = x11::X11Window::open(parent_, shown_->panel, scale_);
    if (!shown_->window) {
        return;
    }
    shown_->window->setVisible(true);
    shown_->watching =
        loop_->registerEventHandler(this, shown_->window->connection()) == vst3::resultOk;
}

void View::closeWindow() {
    if (shown_ && shown_->watching) {
        loop_->unregisterEventHandler(this);
        shown_->watching = false;
    }
    if (shown_) {
        shown_->window.reset();
    }
}

} // namespace orvane::vst3plugin
