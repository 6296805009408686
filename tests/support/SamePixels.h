#pragma once

// A window's pixels held exactly to a fresh full draw of the view it shows.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/View.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace orvane::test {

// A picture's pixels as cairo keeps them, premultiplied ARGB words row by row, to compare by the
// word: a bitmap's read one pixel at a time would cost more than drawing it.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

inline Picture pictureOf(gfx::Bitmap& bitmap) {
    Picture p{bitmap.pixelWidth(), bitmap.pixelHeight(), {}};
    bitmap.draw([&] {
        cairo_surface_t* surface = cairo_get_target(gfx::currentContext()->cairo());
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < p.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            p.argb.insert(p.argb.end(), row, row + p.width);
        }
    });
    return p;
}

// The whole view drawn from its current state into a new bitmap at the scale, as no window
// keeps anything of an earlier frame.
inline Picture fullDraw(ui::View& view, double scale) {
    const gfx::Rect all = view.bounds();
    gfx::Bitmap bitmap(gfx::Size{all.width, all.height}, scale);
    bitmap.draw([&] { view.drawRect(all); });
    return pictureOf(bitmap);
}

// Written as a PNG, for a look at a difference.
inline void writePicture(const Picture& p, const std::filesystem::path& file) {
    gfx::Bitmap bitmap(gfx::Size{double(p.width), double(p.height)}, 1);
    bitmap.forEachPixel([&](int x, int y, gfx::Bitmap::Rgba& c) {
        const std::uint32_t w = p.argb[std::size_t(y) * p.width + x];
        const std::uint32_t a = w >> 24;
        const auto straight = [&](int shift) {
            return std::uint8_t(a == 0 ? 0 : (((w >> shift) & 0xff) * 255 + a / 2) / a);
        };
        c = {straight(16), straight(8), straight(0), std::uint8_t(a)};
    });
    bitmap.writePng(file);
}

// Whether every pixel shown is that of the full draw: every word, or, where the window shows
// whatever lies under the view's transparent pixels, the colour of its opaque ones. On a
// difference, the first differing pixel and how many there are, the two written as PNGs into a
// folder named for the process and `what` in the tests' temporary folder.
inline ::testing::AssertionResult samePixels(const Picture& shown, const Picture& full,
                                             bool opaqueOnly, const std::string& what) {
    if (shown.width != full.width || shown.height != full.height) {
        return ::testing::AssertionFailure()
               << "the window is " << shown.width << " by " << shown.height << ", the full draw "
               << full.width << " by " << full.height;
    }
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < full.argb.size(); ++i) {
        const std::uint32_t a = shown.argb[i], b = full.argb[i];
        const bool same = opaqueOnly ? b >> 24 != 0xff || a == b : a == b;
        if (!same && count++ == 0) {
            first = i;
        }
    }
    if (count == 0) {
        return ::testing::AssertionSuccess();
    }
    std::string name = "pixels-" + std::to_string(getpid()) + "-";
    for (const char c : what) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '-';
    }
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::create_directories(folder);
    writePicture(shown, folder / "shown.png");
    writePicture(full, folder / "full.png");
    std::ostringstream text;
    text << count << " pixels differ, the first at (" << first % full.width << ", "
         << first / full.width << "): shown " << std::hex << shown.argb[first] << ", full draw "
         << full.argb[first] << " (premultiplied ARGB, hex); both in " << folder;
    return ::testing::AssertionFailure() << text.str();
}

} // namespace orvane::test
