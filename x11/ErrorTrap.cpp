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
    XSync(display_, False);
    Traps::innermost = outer_;
    if (outer_ == nullptr) {
        XSetErrorHandler(Traps::host);
        Traps::host = nullptr;
    }
}

bool ErrorTrap::caught() {
    XSync(display_, False);
    return caught_;
}

} // namespace orvane::x11
