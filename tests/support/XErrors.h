#pragma once

// Window ids a host may hand an editor that are no window to put one in, and the process-wide
// error handler a host keeps while it does.

// Ahead of Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace orvane::test {

enum class BadParent { neverMade, destroyed, pixmap };

struct BadParentCase {
    const char* what;
    BadParent kind;
};

inline constexpr BadParentCase badParents[] = {
    {"an id never made", BadParent::neverMade},
    {"a window destroyed", BadParent::destroyed},
    {"a pixmap", BadParent::pixmap},
};

// A bad parent of that kind, made on the host's connection.
inline Window badParent(Display* display, BadParent kind) {
    switch (kind) {
    case BadParent::neverMade:
        return XAllocID(display);
    case BadParent::destroyed: {
        const Window w =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(display, w);
        XSync(display, False);
        return w;
    }
    case BadParent::pixmap: {
        const Pixmap p = XCreatePixmap(display, DefaultRootWindow(display), 10, 10,
                                       unsigned(DefaultDepth(display, DefaultScreen(display))));
        XSync(display, False);
        return p;
    }
    }
    return 0;
}

// The host's error handler for one test: Xlib's default, which ends the process on any error, or
// one of the host's own that counts the errors it hears. In place while the object lives; Xlib's
// default again after.
class HostErrorHandler {
public:
    explicit HostErrorHandler(bool own) {
        XSetErrorHandler(nullptr);
        xlibDefault_ = XSetErrorHandler(nullptr);
        handler_ = own ? count : xlibDefault_;
        heard = 0;
        XSetErrorHandler(handler_);
    }
    ~HostErrorHandler() { XSetErrorHandler(nullptr); }
    HostErrorHandler(const HostErrorHandler&) = delete;
    HostErrorHandler& operator=(const HostErrorHandler&) = delete;

    // Whether the handler in place now is the host's.
    bool inPlace() const {
        const XErrorHandler now = XSetErrorHandler(handler_);
        return now == handler_;
    }

    static inline int heard = 0;

private:
    static int count(Display*, XErrorEvent*) {
        ++heard;
        return 0;
    }

    XErrorHandler xlibDefault_ = nullptr;
    XErrorHandler handler_ = nullptr;
};

} // namespace orvane::test
