#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace gfx {

// The platform's numbering: source-over, and the soft-light and luminosity blend modes of the
// PDF blend-mode model.
enum class CompositingOperation { sourceOver = 2, softLight = 21, luminosity = 28 };

// standard: bilinear, right for pictures drawn at or near their own size; high: filters over
// every source pixel a destination pixel covers, for pictures drawn much smaller.
enum class Interpolation { standard, high };

// What becomes of a region's pixels once resampled to the device for an upright draw: discarded
// after the draw, or kept by the image for the next draw of the same region at the same place and
// pixel scale. Keeping suits small regions drawn again and again; it costs their pixels' memory.
enum class Resampled { discarded, kept };

class Image;

// A rectangle cut from a larger picture: the rectangle it covers in the frame the picture is
// addressed through, and its pixels.
struct ImagePiece {
    Rect frameRect;
    std::shared_ptr<Image> image;
};

// A picture in points: decoded from a PNG file, or drawn by a handler when first needed and kept
// once per pixel scale it is drawn at.
class Image {
public:
    // Draws the image's content into the current context, whose space is the image's own
    // (y down, size() points); the rectangle is the image's bounds. The result is ignored.
    using DrawingHandler = std::function<bool(Rect)>;

    // Null when the file is missing or cannot be decoded. One pixel is one point.
    static std::shared_ptr<Image> fromPng(const std::filesystem::path& file);
    // The same from a PNG file's bytes in memory.
    static std::shared_ptr<Image> fromPng(std::span<const unsigned char> png);
    static std::shared_ptr<Image> withHandler(Size size, DrawingHandler handler);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Size size() const { return size_; }
    // Copies of the given rectangles of a decoded picture, each given in `frame` units (the frame
    // stretched over the whole picture) and widened to whole pixels, so that the picture itself
    // can be let go.
    std::vector<ImagePiece> cut(Size frame, std::span<const Rect> pieces) const;
    // The bytes of pixels the image holds now: its decoded file or each rendering it keeps, and
    // the regions it keeps resampled.
    std::size_t bytes() const;
    // Lets go of the regions kept resampled, as if they had never been drawn.
    void discardResampled() const;

    // Draws the source region (in points from the image's top-left; empty for the whole image)
    // scaled into the destination rectangle of the current context, upright, with the given
    // operation at opacity `fraction`. Under an upright transform the blend modes, and draws
    // whose resampling is kept, first resample the region onto the destination's device pixels.
    void draw(Rect destination, Rect source = {},
              CompositingOperation operation = CompositingOperation::sourceOver,
              double fraction = 1, Interpolation interpolation = Interpolation::standard,
              Resampled resampled = Resampled::discarded) const;

private:
    Image(Size size, cairo_surface_t* bitmap, DrawingHandler handler);
    // Takes a decoded PNG; null when decoding failed.
    static std::shared_ptr<Image> fromDecoded(cairo_surface_t* surface);
    // The pixels for a pixel scale: the decoded file, or the handler's rendering at that scale.
    cairo_surface_t* pixels(double pixelScale) const;

    // Device pixels, from the top-left one.
    struct Box {
        int x, y, width, height;
    };
    // The device pixels a rectangle of user space touches under the current upright transform.
    static Box deviceBox(cairo_t* cr, Rect r);
    // The source's pixels sampled at the centres of the box's device pixels; kept ones belong to
    // the image, discarded ones to the caller.
    cairo_surface_t* resampledOnto(cairo_surface_t* surface, const Box& box,
                                   const cairo_matrix_t& deviceToImage, int filter,
                                   Resampled resampled) const;

    // A resampling of the pixels onto a box of device pixels: the mapping from the box's pixels
    // to the image's, the box's size and the filter.
    struct Resampling {
        cairo_surface_t* pixels;
        double xx, yx, xy, yy, x0, y0;
        int width, height;
        int filter;
        auto operator<=>(const Resampling&) const = default;
    };

    Size size_;
    cairo_surface_t* bitmap_;
    DrawingHandler handler_;
    mutable std::map<double, cairo_surface_t*> rendered_;
    mutable std::map<Resampling, cairo_surface_t*> resampled_;
};

} // namespace gfx
