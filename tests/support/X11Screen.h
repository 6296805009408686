#pragma once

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
