#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// The platform's numbering: source-over, and the soft-light and luminosity blend modes of the
// PDF blend-mode model.
enum class CompositingOperation { sourceOver = 2, softLight = 21, luminosity = 28 };

// standard: bilinear, right for pictures drawn at or near their own size; high: filters over
// every source pixel a destination pixel covers, for pictures drawn much smaller.
enum class Interpolation { standard, high };

// A picture in points: decoded from a PNG file, or drawn by a handler when first needed and kept
// once per pixel scale it is drawn at.
class Image {
public:
    // Draws the image's content into the current context, whose space is the image's own
    // (y down, size() points); the rectangle is the image's bounds. The result is ignored.
    using DrawingHandler = std::function<bool(Rect)>;

    // Null when the file is missing or cannot be decoded. One pixel is one point.
    static std::shared_ptr<Image> fromPng(const std::filesystem::path& file);
    static std::shared_ptr<Image> withHandler(Size size, DrawingHandler handler);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Size size() const { return size_; }
    // The bytes of pixels the image holds now: its decoded file, or each rendering it keeps.
    std::size_t bytes() const;

    // Draws the source region (in points from the image's top-left; empty for the whole image)
    // scaled into the destination rectangle of the current context, upright, with the given
    // operation at opacity `fraction`.
    void draw(Rect destination, Rect source = {},
              CompositingOperation operation = CompositingOperation::sourceOver,
              double fraction = 1, Interpolation interpolation = Interpolation::standard) const;

private:
    Image(Size size, cairo_surface_t* bitmap, DrawingHandler handler);
    // The pixels for a pixel scale: the decoded file, or the handler's rendering at that scale.
    cairo_surface_t* pixels(double pixelScale) const;

    Size size_;
    cairo_surface_t* bitmap_;
    DrawingHandler handler_;
    mutable std::map<double, cairo_surface_t*> rendered_;
};

} // namespace gfx
