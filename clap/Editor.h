#pragma once

#include "clap/abi/Gui.h"
#include "variants/Variant.h"

#include <memory>
#include <optional>

namespace orvane::clap {

class Plugin;
class Ticker;

// The plug-in's editor: the panel in a window of the host's X11 window, at the host's scale, its
// events, 30 Hz poll and drawing driven by the host's timer and, where the host watches file
// descriptors, by the X connection's becoming readable; a host that watches descriptors but has
// no timers watches a timer descriptor of the editor's instead. Fixed in size. Main thread, every
// call.
class Editor {
public:
    // The panel of `variant`, which outlives the editor, on `plugin`.
    Editor(Plugin& plugin, const Variant& variant);
    ~Editor();

    // Whether the host offers what drives the editor: its timers or its watching descriptors.
    bool hostCanDrive() const;
    bool create();
    void destroy();
    bool setScale(double scale);
    // The window's size in pixels at the scale set.
    std::uint32_t width() const;
    std::uint32_t height() const;
    bool setParent(unsigned long parent);
    void setVisible(bool visible);
    // The host's timer or the X connection: handles events, runs the panel's timers, draws.
    void run();
    std::optional<clap_id> timer() const { return timer_; }
    // One of the descriptors the host watches for the editor became readable.
    void onFd(int fd);

private:
    void openWindow();
    void closeWindow();

    struct Shown;
    Plugin& plugin_;
    const Variant& variant_;
    const clap_host_gui_t* hostGui_ = nullptr;
    const clap_host_timer_support_t* hostTimers_ = nullptr;
    const clap_host_posix_fd_support_t* hostFds_ = nullptr;
    double scale_ = 1;
    unsigned long parent_ = 0;
    bool visible_ = false;
    std::optional<clap_id> timer_;
    // Instead of the host's timer.
    std::unique_ptr<Ticker> ticker_;
    // The X connection, while the host watches it.
    int fd_ = -1;
    std::unique_ptr<Shown> shown_;
};

// The gui, timer-support and posix-fd-support extensions.
extern const clap_plugin_gui_t guiExtension;
extern const clap_plugin_timer_support_t timerExtension;
extern const clap_plugin_posix_fd_support_t fdExtension;

} // namespace orvane::clap
