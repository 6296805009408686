#pragma once

#include "clap/abi/Gui.h"
#include "variants/Variant.h"
#include "x11/EmbeddedEditor.h"

#include <memory>
#include <optional>

namespace orvane::clap {

class Plugin;
class Ticker;

// The plug-in's editor (x11/EmbeddedEditor.h), driven by the host's timer and, where the host
// watches file descriptors, by the X connection's becoming readable; a host that watches
// descriptors but has no timers watches a timer descriptor of the editor's instead. Main thread,
// every call.
class Editor final : private x11::EmbeddedEditor::Host {
public:
    // The panel of `variant`, which outlives the editor, on `plugin`.
    Editor(Plugin& plugin, const Variant& variant);
    ~Editor();

    // Whether the host offers what drives the editor: its timers or its watching descriptors.
    bool hostCanDrive() const;
    bool create();
    void destroy() { embedded_.destroy(); }
    x11::EmbeddedEditor& embedded() { return embedded_; }
    std::optional<clap_id> timer() const { return timer_; }
    // One of the descriptors the host watches for the editor became readable.
    void onFd(int fd);

private:
    bool startTimer(std::uint32_t milliseconds) override;
    void stopTimer() override;
    bool watch(int fd) override;
    void unwatch(int fd) override;
    void resize(std::uint32_t width, std::uint32_t height) override;

    Plugin& plugin_;
    const Variant& variant_;
    const clap_host_gui_t* hostGui_ = nullptr;
    const clap_host_timer_support_t* hostTimers_ = nullptr;
    const clap_host_posix_fd_support_t* hostFds_ = nullptr;
    std::optional<clap_id> timer_;
    // Instead of the host's timer.
    std::unique_ptr<Ticker> ticker_;
    x11::EmbeddedEditor embedded_;
};

// The gui, timer-support and posix-fd-support extensions.
extern const clap_plugin_gui_t guiExtension;
extern const clap_plugin_timer_support_t timerExtension;
extern const clap_plugin_posix_fd_support_t fdExtension;

} // namespace orvane::clap
