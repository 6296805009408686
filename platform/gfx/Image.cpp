/*
 * Holds pictures that are either decoded from PNG into one cairo image surface or drawn on demand
 * by a handler into one surface per pixel scale, and draws them into the current context. draw
 * maps the destination rectangle onto the source region through a pattern matrix. Under an upright
 * transform, for blend modes or kept resampling, it first resamples the region onto the exact
 * device pixels through resampledOnto and copies those with nearest filtering. The surfaces in
 * bitmap_, rendered_ and kept resamplings belong to the image and are destroyed with it; cut
 * copies regions into new, separate images.
 */
#include "platform/gfx/Image.h"

#include "platform/gfx/Context.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

namespace gfx {

namespace {

// Values not named here reach the return after the switch and get OVER.
cairo_operator_t cairoOperator(CompositingOperation operation) {
    switch (operation) {
    case CompositingOperation::softLight:
        return CAIRO_OPERATOR_SOFT_LIGHT;
    case CompositingOperation::luminosity:
        return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case CompositingOperation::sourceOver:
        break;
    }
    return CAIRO_OPERATOR_OVER;
}

} // namespace

// Floors the low corner and ceils the high one, so partly covered pixels count: device x 10.3 to
// 20.2 gives left 10 and width 11.
Image::Box Image::deviceBox(cairo_t* cr, Rect r) {
    double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
    // Mapping two opposite corners bounds the rectangle only under an upright transform, which
    // draw checks before calling.
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const int left = static_cast<int>(std::floor(std::min(x0, x1)));
    const int top = static_cast<int>(std::floor(std::min(y0, y1)));
    return {left, top, static_cast<int>(std::ceil(std::max(x0, x1))) - left,
            static_cast<int>(std::ceil(std::max(y0, y1))) - top};
}

Image::Image(Size size, cairo_surface_t* bitmap, DrawingHandler handler)
    : size_(size), bitmap_(bitmap), handler_(std::move(handler)) {}

Image::~Image() {
    // Null for handler-drawn images.
    if (bitmap_) {
        cairo_surface_destroy(bitmap_);
    }
    for (auto& [scale, surface] : rendered_) {
        cairo_surface_destroy(surface);
    }
    discardResampled();
}

namespace {

// Where the next bytes of a PNG in memory are read from.
struct PngReader {
    std::span<const unsigned char> rest;
};

cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto& reader = *static_cast<PngReader*>(closure);
    // Hands over exactly the bytes asked for or fails the decode; nothing is read past the span.
    if (length > reader.rest.size()) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::copy_n(reader.rest.begin(), length, data);
    reader.rest = reader.rest.subspan(length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::shared_ptr<Image> Image::fromPng(const std::filesystem::path& file) {
    // cairo gives an error surface rather than null when loading fails; fromDecoded checks its
    // status.
    return fromDecoded(cairo_image_surface_create_from_png(file.c_str()));
}

std::shared_ptr<Image> Image::fromPng(std::span<const unsigned char> png) {
    PngReader reader{png};
    // reader only has to outlive this call, because decoding is finished when cairo returns.
    return fromDecoded(cairo_image_surface_create_from_png_stream(readPng, &reader));
}

std::shared_ptr<Image> Image::fromDecoded(cairo_surface_t* surface) {
    // A failed surface is destroyed here, so the caller gets null and nothing is left behind.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    const Size size{static_cast<double>(cairo_image_surface_get_width(surface)),
                    static_cast<double>(cairo_image_surface_get_height(surface))};
    // The size is in pixels, so one pixel is one point; there is no handler.
    return std::shared_ptr<Image>(new Image(size, surface, {}));
}

std::vector<ImagePiece> Image::cut(Size frame, std::span<const Rect> pieces) const {
    std::vector<ImagePiece> cut;
    // A handler-drawn image has no pixels to cut, so the list is empty.
    if (!bitmap_) {
        return cut;
    }
    const int width = cairo_image_surface_get_width(bitmap_);
    const int height = cairo_image_surface_get_height(bitmap_);
    // Pixels per frame unit: a 200-pixel-wide picture in a frame 100 wide gives sx = 2.
    const double sx = width / frame.width, sy = height / frame.height;
    for (const Rect& r : pieces) {
        // Rounded outward and clamped to the picture: with sx = 2, x 10.3 and width 5 give left
        // floor(20.6) = 20 and right ceil(30.6) = 31. Right and bottom never fall below left and
        // top, so a rectangle outside the picture becomes a zero-sized piece.
        const int left = std::clamp(static_cast<int>(std::floor(r.x * sx)), 0, width);
        const int top = std::clamp(static_cast<int>(std::floor(r.y * sy)), 0, height);
        const int right = std::clamp(static_cast<int>(std::ceil(r.maxX() * sx)), left, width);
        const int bottom = std::clamp(static_cast<int>(std::ceil(r.maxY() * sy)), top, height);
        cairo_surface_t* piece =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left, bottom - top);
        cairo_t* cr = cairo_create(piece);
        // SOURCE copies the pixels, alpha included, instead of blending them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // The offset puts the piece's top-left pixel at the new surface's origin.
        cairo_set_source_surface(cr, bitmap_, -left, -top);
        cairo_paint(cr);
        cairo_destroy(cr);
        const Size size{static_cast<double>(right - left), static_cast<double>(bottom - top)};
        // The widened pixel rectangle converted back to frame units, so it can be larger than
        // asked: x 10 rather than 10.3 in the example above.
        cut.push_back({{left / sx, top / sy, size.width / sx, size.height / sy},
                       std::shared_ptr<Image>(new Image(size, piece, {}))});
    }
    return cut;
}

std::shared_ptr<Image> Image::withHandler(Size size, DrawingHandler handler) {
    return std::shared_ptr<Image>(new Image(size, nullptr, std::move(handler)));
}

cairo_surface_t* Image::pixels(double pixelScale) const {
    // A decoded picture is the same at every scale.
    if (bitmap_) {
        return bitmap_;
    }
    // Keyed by the exact scale value; each distinct value renders and keeps its own surface.
    const auto found = rendered_.find(pixelScale);
    if (found != rendered_.end()) {
        return found->second;
    }
    // Rounded up to cover the whole picture: 10.5 points give 21 pixels at scale 2 and 16 at scale
    // 1.5.
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size_.width * pixelScale)),
        static_cast<int>(std::ceil(size_.height * pixelScale)));
    cairo_t* cr = cairo_create(surface);
    {
        // The Context scales user space to points, so the handler draws at the image's own size at
        // any scale. The block ends the currency and then the context before cr is destroyed.
        Context context(cr, pixelScale);
        CurrentContext current(context);
        // Without a handler, the new surface stays transparent and is still kept.
        if (handler_) {
            handler_({0, 0, size_.width, size_.height});
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    rendered_.emplace(pixelScale, surface);
    return surface;
}

std::size_t Image::bytes() const {
    // Stride times height, so row padding counts too.
    const auto held = [](cairo_surface_t* s) {
        return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
               static_cast<std::size_t>(cairo_image_surface_get_height(s));
    };
    std::size_t total = bitmap_ ? held(bitmap_) : 0;
    for (const auto& [scale, surface] : rendered_) {
        total += held(surface);
    }
    for (const auto& [resampling, surface] : resampled_) {
        total += held(surface);
    }
    return total;
}

void Image::discardResampled() const {
    for (auto& [resampling, surface] : resampled_) {
        cairo_surface_destroy(surface);
    }
    resampled_.clear();
}

void Image::draw(Rect destination, Rect source, CompositingOperation operation, double fraction,
                 Interpolation interpolation, Resampled resampled) const {
    Context* c = currentContext();
    // Also keeps the divisions by the size below away from zero.
    if (!c || destination.empty() || size_.width <= 0 || size_.height <= 0) {
        return;
    }
    if (source.empty()) {
        source = {0, 0, size_.width, size_.height};
    }
    cairo_surface_t* surface = pixels(c->pixelScale());
    // Surface pixels per point: 1 for a decoded picture, about the pixel scale for a rendering.
    const double px = cairo_image_surface_get_width(surface) / size_.width;
    const double py = cairo_image_surface_get_height(surface) / size_.height;
    const cairo_filter_t filter =
        interpolation == Interpolation::high ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR;

    cairo_t* cr = c->cairo();
    cairo_save(cr);
    // Clipping to the destination stops the padded pattern spreading past it.
    cairo_rectangle(cr, destination.x, destination.y, destination.width, destination.height);
    cairo_clip(cr);
    // Maps user space onto the source region's pixels.
    cairo_matrix_t toImage;
    // User point to image pixel: minus the destination origin, then scaled, then plus the source
    // origin. Destination {10, 20, 100, 50}, source {0, 0, 200, 100} and px = 1 send (110, 70) to
    // (200, 100).
    cairo_matrix_init_translate(&toImage, source.x * px, source.y * py);
    cairo_matrix_scale(&toImage, source.width * px / destination.width,
                       source.height * py / destination.height);
    cairo_matrix_translate(&toImage, -destination.x, -destination.y);

    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // No rotation or shear terms, so rectangles stay axis-aligned on the device and deviceBox is
    // exact.
    const bool upright = ctm.xy == 0 && ctm.yx == 0;
    // The blend modes run in floating point, where sampling through a filter costs several
    // times what it does on the way to an ordinary surface: resample first, then blend.
    const bool blends = operation != CompositingOperation::sourceOver;
    if (upright && (resampled == Resampled::kept || blends)) {
        const Box box = deviceBox(cr, destination);
        if (box.width > 0 && box.height > 0) {
            // The inverse of the current transform followed by toImage: device pixel to user point
            // to image pixel.
            cairo_matrix_t deviceToImage = ctm;
            cairo_matrix_invert(&deviceToImage);
            cairo_matrix_multiply(&deviceToImage, &deviceToImage, &toImage);
            cairo_surface_t* onBox = resampledOnto(surface, box, deviceToImage, filter, resampled);
            // The same pixels as sampling the image here: the box lies on the device's pixels.
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, onBox, box.x, box.y);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_set_operator(cr, cairoOperator(operation));
            cairo_paint_with_alpha(cr, fraction);
            // A discarded resampling belongs to this call; a kept one stays in resampled_ for
            // later draws.
            if (resampled == Resampled::discarded) {
                cairo_surface_destroy(onBox);
            }
        }
        // Undoes the identity matrix, the clip and the operator.
        cairo_restore(cr);
        return;
    }
    // Direct sampling, for a transform that is not upright or a plain source-over draw that is not
    // kept.
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &toImage);
    // Pad repeats the edge pixels where filtering reaches past the surface, instead of blending in
    // transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, filter);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, cairoOperator(operation));
    cairo_paint_with_alpha(cr, fraction);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

cairo_surface_t* Image::resampledOnto(cairo_surface_t* surface, const Box& box,
                                      const cairo_matrix_t& deviceToImage, int filter,
                                      Resampled resampled) const {
    // Pixel (i, j) of the box is device pixel (box.x + i, box.y + j).
    cairo_matrix_t boxToImage;
    // Box pixel (i, j) goes to device pixel (box.x + i, box.y + j), then on into the image.
    cairo_matrix_init_translate(&boxToImage, box.x, box.y);
    cairo_matrix_multiply(&boxToImage, &boxToImage, &deviceToImage);
    // Surface, mapping, box size and filter together form the key, so a new position, scale or
    // pixel scale makes a new entry. Entries leave only through discardResampled or the
    // destructor.
    const Resampling key{surface,       boxToImage.xx, boxToImage.yx, boxToImage.xy, boxToImage.yy,
                         boxToImage.x0, boxToImage.y0, box.width,     box.height,    filter};
    if (resampled == Resampled::kept) {
        const auto found = resampled_.find(key);
        if (found != resampled_.end()) {
            return found->second;
        }
    }
    // RGB24 sources stay RGB24; every other source becomes ARGB32 so that its alpha is kept.
    cairo_surface_t* target = cairo_image_surface_create(
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ? CAIRO_FORMAT_RGB24
                                                                      : CAIRO_FORMAT_ARGB32,
        box.width, box.height);
    cairo_t* cr = cairo_create(target);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &boxToImage);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, static_cast<cairo_filter_t>(filter));
    cairo_set_source(cr, pattern);
    // SOURCE writes the sampled pixels as they are, alpha included.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    if (resampled == Resampled::kept) {
        // A kept result now belongs to the image; a discarded one is for the caller to destroy.
        resampled_.emplace(key, target);
    }
    return target;
}

} // namespace gfx
