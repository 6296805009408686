// The editor's view and the run loop that drives it.

#include "vst3/View.h"

#include "editor/Finish.h"
#include "editor/Layout.h"
#include "editor/Panel.h"
#include "editor/PluginConnection.h"
#include "resources/FinishImages.h"
#include "vst3/Vst3Plugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvane::vst3plugin {

namespace {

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

View::View(Plugin& plugin) : plugin_(plugin), editor_(*this, panelSize) {
    plugin_.addRef();
}

View::~View() {
    removed();
    setFrame(nullptr);
    plugin_.release();
}

vst3::tresult View::queryInterface(const vst3::Tuid iid, void** object) {
    auto* view = static_cast<vst3::IPlugView*>(this);
    return handOut(*this, iid, object,
                   {{vst3::iidFUnknown, view},
                    {vst3::iidIPlugView, view},
                    {vst3::iidIPlugViewContentScaleSupport,
                     static_cast<vst3::IPlugViewContentScaleSupport*>(this)},
                    {vst3::iidITimerHandler, static_cast<vst3::ITimerHandler*>(this)},
                    {vst3::iidIEventHandler, static_cast<vst3::IEventHandler*>(this)}});
}

std::uint32_t View::addRef() {
    return references.add();
}

std::uint32_t View::release() {
    return references.release(this);
}

vst3::tresult View::isPlatformTypeSupported(vst3::FIDString type) {
    return isX11(type) ? vst3::resultTrue : vst3::resultFalse;
}

// The host's run loop comes from its frame, which it sets before attaching the view.
vst3::tresult View::attached(void* parent, vst3::FIDString type) {
    if (!isX11(type) || parent == nullptr || editor_.created() || frame_ == nullptr) {
        return vst3::resultFalse;
    }
    return refusing([&] {
        void* loop = nullptr;
        if (frame_->queryInterface(vst3::iidIRunLoop.data(), &loop) != vst3::resultOk ||
            loop == nullptr) {
            return vst3::resultFalse;
        }
        loop_ = static_cast<vst3::IRunLoop*>(loop);
        // Once per process: every panel draws from the same pair.
        editor::finishImages(hardwarePng(), chassisPng());
        editor_.setVisible(true);
        if (!editor_.create(std::make_shared<editor::Panel>(
                plugin_.variant(), std::make_unique<editor::PluginConnection<Plugin>>(plugin_),
                "")) ||
            !editor_.setParent(reinterpret_cast<unsigned long>(parent))) {
            removed();
            return vst3::resultFalse;
        }
        return vst3::resultOk;
    });
}

vst3::tresult View::removed() {
    editor_.destroy();
    if (loop_ != nullptr) {
        loop_->release();
        loop_ = nullptr;
    }
    return vst3::resultOk;
}

vst3::ViewRect View::rect() const {
    return {0, 0, std::int32_t(editor_.width()), std::int32_t(editor_.height())};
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
    return editor_.isSize(span(newSize->left, newSize->right), span(newSize->top, newSize->bottom))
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
    return refusing([&] { return editor_.setScale(factor) ? vst3::resultOk : vst3::resultFalse; });
}

void View::onTimer() {
    refusing([&] {
        editor_.tick();
        return vst3::resultOk;
    });
}

void View::onFDIsSet(int) {
    refusing([&] {
        editor_.run();
        return vst3::resultOk;
    });
}

void View::resize(std::uint32_t width, std::uint32_t height) {
    vst3::ViewRect r{0, 0, std::int32_t(width), std::int32_t(height)};
    if (frame_ != nullptr) {
        frame_->resizeView(this, &r);
    }
}

} // namespace orvane::vst3plugin
