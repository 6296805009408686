#pragma once

#include "clap/abi/HostDisplays.h"

#include <atomic>

namespace orvane::clap {

// The mini curve display: the strip's magnitude response at the values in force, measured as
// `orvane plot` measures it, for hosts to draw in a device's header.
extern const clap_plugin_mini_curve_display_t curveDisplayExtension;

// Whether the host watches the curve, and telling it, on its main thread, when the values it was
// drawn from may have changed.
class CurveWatch {
public:
    // Main thread, at the plug-in's init: the host's side of the display, when it has one; the
    // curve is static, told of by changed.
    void init(const clap_host_t* host);
    // Main thread.
    void observe(bool observed);
    // Any thread, the audio thread's included: values changed. While the host watches, it is
    // asked for a call on its main thread, once until that call comes.
    void touched();
    // Main thread, in the plug-in's on_main_thread: the host told of changes since the last.
    void onMainThread();

private:
    const clap_host_t* host_ = nullptr;
    const clap_host_mini_curve_display_t* display_ = nullptr;
    std::atomic<bool> observed_{false};
    std::atomic<bool> stale_{false};
};

} // namespace orvane::clap
