#pragma once

// A window's pixels and the pointer's events, as the X server has them.

// Ahead of Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "platform/gfx/Bitmap.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace orvane::test {

// A window's pixels as the X server has them.
struct Screen {
    int width = 0, height = 0;
    std::vector<gfx::Bitmap::Rgba> pixels;
    gfx::Bitmap::Rgba at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// A host's window for an editor to sit in, as large as the virtual screen, shown.
inline Window openHostWindow(Display* display) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 2400, 800, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

// The left button pressed or released over a window, at window pixels, through the server to
// whichever connection reads the window's events. `time` is the server time of a press in
// milliseconds; `state` the modifier and button mask before the event.
inline void sendButton(Display* display, Window window, int type, int x, int y, unsigned long time,
                       unsigned state) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.display = display;
    e.xbutton.window = window;
    e.xbutton.root = DefaultRootWindow(display);
    e.xbutton.time = time;
    e.xbutton.x = e.xbutton.x_root = x;
    e.xbutton.y = e.xbutton.y_root = y;
    e.xbutton.state = state;
    e.xbutton.button = Button1;
    e.xbutton.same_screen = True;
    XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
               &e);
    XSync(display, False);
}

// The pointer moved with the left button held.
inline void sendDrag(Display* display, Window window, int x, int y, unsigned state) {
    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.display = display;
    e.xmotion.window = window;
    e.xmotion.root = DefaultRootWindow(display);
    e.xmotion.x = e.xmotion.x_root = x;
    e.xmotion.y = e.xmotion.y_root = y;
    e.xmotion.state = state | Button1Mask;
    e.xmotion.same_screen = True;
    XSendEvent(display, window, False, PointerMotionMask, &e);
    XSync(display, False);
}

inline Screen grabWindow(Display* display, Window window) {
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    Screen s;
    XImage* image =
        XGetImage(display, window, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        ADD_FAILURE() << "no image of the window";
        return s;
    }
    s.width = a.width;
    s.height = a.height;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            s.pixels.push_back({std::uint8_t((p & image->red_mask) >> 16),
                                std::uint8_t((p & image->green_mask) >> 8),
                                std::uint8_t(p & image->blue_mask), 255});
        }
    }
    XDestroyImage(image);
    return s;
}

} // namespace orvane::test
