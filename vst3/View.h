#pragma once

#include "vst3/Interfaces.h"
#include "vst3/abi/View.h"
#include "x11/EmbeddedEditor.h"

#include <atomic>
#include <cstdint>

namespace orvane::vst3plugin {

class Plugin;

// The editor (x11/EmbeddedEditor.h) as the host's view of it, at the content scale the host sets.
// The host's run loop, which the frame hands out, drives it: a timer for the panel's poll and
// drawing, and the X connection watched for events. Main thread, every call.
class View final : public vst3::IPlugView,
                   public vst3::IPlugViewContentScaleSupport,
                   public vst3::ITimerHandler,
                   public vst3::IEventHandler,
                   private x11::EmbeddedEditor::Host {
public:
    // Holds a reference to the plug-in while it lives.
    explicit View(Plugin& plugin);

    vst3::tresult queryInterface(const vst3::Tuid iid, void** object) override;
    std::uint32_t addRef() override;
    std::uint32_t release() override;

    vst3::tresult isPlatformTypeSupported(vst3::FIDString type) override;
    vst3::tresult attached(void* parent, vst3::FIDString type) override;
    vst3::tresult removed() override;
    vst3::tresult onWheel(float) override { return vst3::resultFalse; }
    vst3::tresult onKeyDown(vst3::char16, std::int16_t, std::int16_t) override {
        return vst3::resultFalse;
    }
    vst3::tresult onKeyUp(vst3::char16, std::int16_t, std::int16_t) override {
        return vst3::resultFalse;
    }
    vst3::tresult getSize(vst3::ViewRect* size) override;
    vst3::tresult onSize(vst3::ViewRect* newSize) override;
    vst3::tresult onFocus(vst3::TBool) override { return vst3::resultOk; }
    vst3::tresult setFrame(vst3::IPlugFrame* frame) override;
    vst3::tresult canResize() override { return vst3::resultFalse; }
    vst3::tresult checkSizeConstraint(vst3::ViewRect* rect) override;

    vst3::tresult setContentScaleFactor(float factor) override;

    void onTimer() override;
    void onFDIsSet(int fd) override;

private:
    friend class References;
    ~View();
    vst3::ViewRect rect() const;

    // The editor's host is the run loop, and the frame for its size.
    bool startTimer(std::uint32_t milliseconds) override {
        return loop_->registerTimer(this, milliseconds) == vst3::resultOk;
    }
    void stopTimer() override { loop_->unregisterTimer(this); }
    bool watch(int fd) override { return loop_->registerEventHandler(this, fd) == vst3::resultOk; }
    void unwatch(int) override { loop_->unregisterEventHandler(this); }
    void resize(std::uint32_t width, std::uint32_t height) override;

    References references;
    Plugin& plugin_;
    vst3::IPlugFrame* frame_ = nullptr;
    vst3::IRunLoop* loop_ = nullptr;
    x11::EmbeddedEditor editor_;
};

} // namespace orvane::vst3plugin
