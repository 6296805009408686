#include "x11/ErrorTrap.h"

#include <X11/Xlib.h>

namespace orvane::x11 {

// The traps set now, innermost first, and the handler that was in place before the outermost.
struct Traps {
    static inline ErrorTrap* innermost = nullptr;
    static inline XErrorHandler host = nullptr;

    static int handle(Display* display, XErrorEvent* error) {
        for (ErrorTrap* t = innermost; t != nullptr; t = t->outer_) {
            if (t->display_ == display) {
                t->caught_ = true;
                return 0;
            }
        }
        return host != nullptr ? host(display, error) : 0;
    }
};

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(Traps::innermost) {
    const XErrorHandler previous = XSetErrorHandler(Traps::handle);
    if (outer_ == nullptr) {
        Traps::host = previous;
    }
    Traps::innermost = this;
}

ErrorTrap::~ErrorTrap() {
    settle();
    Traps::innermost = outer_;
    if (outer_ == nullptr) {
        XSetErrorHandler(Traps::host);
        Traps::host = nullptr;
    }
}

bool ErrorTrap::caught() {
    settle();
    return caught_;
}

void ErrorTrap::settle() {
    // Only a request the server has not answered yet can still fail: with none outstanding, a
    // round trip to the server would only cost its wait, at every idle of an editor at rest.
    if (XNextRequest(display_) - 1 > XLastKnownRequestProcessed(display_)) {
        XSync(display_, False);
    }
}

} // namespace orvane::x11
