/*
 * Keeps an image as a cairo ARGB32 surface, which stores premultiplied pixels, and converts each
 * pixel to straight Rgba when it is read or visited. Each draw makes a cairo context, and paint
 * installs a Context and CurrentContext around the painter, then destroys the context and flushes
 * the surface. A partial draw first clips to the given pixel boxes and clears them. PNGs go either
 * to a temporary file renamed into place or to a stream on a descriptor.
 */
#include "platform/gfx/Bitmap.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Internal.h"

#include <cairo.h>
#include <cmath>
#include <system_error>

namespace gfx {

namespace {

// Divides each channel by alpha, rounding with a/2: 0x80404040 has a=128, v=64, giving
// (16320+64)/128 = 128. Zero alpha has lost its colour, so the result is transparent black.
Bitmap::Rgba unpremultiply(std::uint32_t argb) {
    const unsigned a = argb >> 24;
    if (a == 0) {
        return {0, 0, 0, 0};
    }
    const auto channel = [a](unsigned v) {
        return static_cast<std::uint8_t>((v * 255 + a / 2) / a);
    };
    return {channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF), channel(argb & 0xFF),
            static_cast<std::uint8_t>(a)};
}

// Scales each channel by alpha, rounding with 127: red 128 at alpha 128 gives (16384+127)/255 =
// 64, matching the example above.
std::uint32_t premultiply(Bitmap::Rgba p) {
    const auto channel = [a = p.alpha](unsigned v) {
        return (v * a + 127) / 255;
    };
    return (static_cast<std::uint32_t>(p.alpha) << 24) | (channel(p.red) << 16) |
           (channel(p.green) << 8) | channel(p.blue);
}

} // namespace

// ceil gives a fractional edge a whole pixel, so 10.3 points at scale 2 become 21 pixels.
Bitmap::Bitmap(Size points, double pixelScale)
    : pixelScale_(pixelScale),
      surface_(cairo_image_surface_create(
          CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(points.width * pixelScale)),
          static_cast<int>(std::ceil(points.height * pixelScale)))) {}

// Takes ownership of the surface, which the destructor destroys.
Bitmap::Bitmap(double pixelScale, cairo_surface_t* surface)
    : pixelScale_(pixelScale), surface_(surface) {}

Bitmap::~Bitmap() {
    cairo_surface_destroy(surface_);
}

int Bitmap::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int Bitmap::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

void Bitmap::draw(const std::function<void()>& painter) {
    paint(cairo_create(surface_), painter);
}

void Bitmap::draw(const std::function<void()>& painter, std::span<const PixelBox> only) {
    if (only.empty()) {
        return;
    }
    cairo_t* cr = cairo_create(surface_);
    // Boxes of whole pixels make a clip that covers each pixel all or not at all, so the pixels
    // inside come out as an unclipped draw makes them.
    for (const PixelBox& box : only) {
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    }
    cairo_clip(cr);
    // Clearing inside the clip gives the painter the transparent start a fresh bitmap has; OVER is
    // then restored for normal drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    paint(cr, painter);
}

std::unique_ptr<Bitmap> Bitmap::copy() const {
    std::unique_ptr<Bitmap> copy(new Bitmap(
        pixelScale_, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth(), pixelHeight())));
    cairo_t* cr = cairo_create(copy->surface_);
    // SOURCE copies pixels and alpha as they are instead of blending them over the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy->surface_);
    return copy;
}

void Bitmap::paint(cairo_t* cr, const std::function<void()>& painter) {
    {
        // The scope ends the Context and CurrentContext before cairo_destroy, while cr is still
        // valid.
        Context context(cr, pixelScale_);
        CurrentContext current(context);
        painter();
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

Bitmap::Rgba Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return {0, 0, 0, 0};
    }
    // Rows are addressed by stride, which can exceed four bytes times the width.
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return unpremultiply(reinterpret_cast<const std::uint32_t*>(row)[x]);
}

void Bitmap::forEachPixel(const std::function<void(int, int, Rgba&)>& visit) {
    // Flushing before touching the data, and marking it dirty afterwards, keeps cairo's view
    // consistent with the direct writes.
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < pixelHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < pixelWidth(); ++x) {
            Rgba p = unpremultiply(row[x]);
            visit(x, y, p);
            // A pixel left at alpha 0 is stored with all channels zero, whatever colour the
            // visitor set.
            row[x] = premultiply(p);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

bool Bitmap::writePng(const std::filesystem::path& file) const {
    std::filesystem::path partial = file;
    // On failure, the partial file is removed, and a rename replaces any existing file.
    partial += ".partial";
    if (cairo_surface_write_to_png(surface_, partial.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    return !error;
}

bool Bitmap::writePng(int descriptor) const {
    // The descriptor's address is passed as the closure; it stays valid because the write finishes
    // inside this call.
    return cairo_surface_write_to_png_stream(surface_, detail::writeToDescriptor, &descriptor) ==
           CAIRO_STATUS_SUCCESS;
}

} // namespace gfx
