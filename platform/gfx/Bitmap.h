#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace gfx {

// An offscreen raster of a size in points at a pixel scale, to draw into, read and save.
class Bitmap {
public:
    // Straight (not premultiplied) 8-bit sRGB components.
    struct Rgba {
        std::uint8_t red, green, blue, alpha;
    };

    // Starts transparent.
    Bitmap(Size points, double pixelScale);
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int pixelWidth() const;
    int pixelHeight() const;
    double pixelScale() const { return pixelScale_; }

    // Runs the painter with a context on this bitmap current, in points, y down.
    void draw(const std::function<void()>& painter);
    // The same on the given boxes of pixels alone: they are cleared first, and no pixel outside
    // them changes. Inside them the pixels are what a draw of the whole bitmap would give.
    void draw(const std::function<void()>& painter, std::span<const PixelBox> only);

    // A bitmap of its own with the same pixels.
    std::unique_ptr<Bitmap> copy() const;
    // The pixels as a cairo image surface (premultiplied ARGB32), for a screen to copy from.
    cairo_surface_t* surface() const { return surface_; }

    // The pixel at device coordinates; transparent black outside the bitmap.
    Rgba pixel(int x, int y) const;
    // Visits every pixel once, letting the visitor change it.
    void forEachPixel(const std::function<void(int x, int y, Rgba& pixel)>& visit);

    // Writes a PNG through a temporary file, so a failure leaves no partial file behind.
    bool writePng(const std::filesystem::path& file) const;
    // Writes a PNG onto an open descriptor, from where it stands.
    bool writePng(int descriptor) const;

private:
    Bitmap(double pixelScale, cairo_surface_t* surface);
    // Runs the painter on the context, then lets it go.
    void paint(cairo_t* cr, const std::function<void()>& painter);

    double pixelScale_;
    cairo_surface_t* surface_;
};

} // namespace gfx
