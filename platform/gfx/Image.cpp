#include "platform/gfx/Image.h"

#include "platform/gfx/Context.h"

#include <cairo.h>
#include <cmath>

namespace gfx {

namespace {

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

Image::Image(Size size, cairo_surface_t* bitmap, DrawingHandler handler)
    : size_(size), bitmap_(bitmap), handler_(std::move(handler)) {}

Image::~Image() {
    if (bitmap_) {
        cairo_surface_destroy(bitmap_);
    }
    for (auto& [scale, surface] : rendered_) {
        cairo_surface_destroy(surface);
    }
}

std::shared_ptr<Image> Image::fromPng(const std::filesystem::path& file) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    const Size size{static_cast<double>(cairo_image_surface_get_width(surface)),
                    static_cast<double>(cairo_image_surface_get_height(surface))};
    return std::shared_ptr<Image>(new Image(size, surface, {}));
}

std::shared_ptr<Image> Image::withHandler(Size size, DrawingHandler handler) {
    return std::shared_ptr<Image>(new Image(size, nullptr, std::move(handler)));
}

cairo_surface_t* Image::pixels(double pixelScale) const {
    if (bitmap_) {
        return bitmap_;
    }
    const auto found = rendered_.find(pixelScale);
    if (found != rendered_.end()) {
        return found->second;
    }
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size_.width * pixelScale)),
        static_cast<int>(std::ceil(size_.height * pixelScale)));
    cairo_t* cr = cairo_create(surface);
    {
        Context context(cr, pixelScale);
        CurrentContext current(context);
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
    const auto held = [](cairo_surface_t* s) {
        return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
               static_cast<std::size_t>(cairo_image_surface_get_height(s));
    };
    std::size_t total = bitmap_ ? held(bitmap_) : 0;
    for (const auto& [scale, surface] : rendered_) {
        total += held(surface);
    }
    return total;
}

void Image::draw(Rect destination, Rect source, CompositingOperation operation, double fraction,
                 Interpolation interpolation) const {
    Context* c = currentContext();
    if (!c || destination.empty() || size_.width <= 0 || size_.height <= 0) {
        return;
    }
    if (source.empty()) {
        source = {0, 0, size_.width, size_.height};
    }
    cairo_surface_t* surface = pixels(c->pixelScale());
    const double px = cairo_image_surface_get_width(surface) / size_.width;
    const double py = cairo_image_surface_get_height(surface) / size_.height;

    cairo_t* cr = c->cairo();
    cairo_save(cr);
    cairo_rectangle(cr, destination.x, destination.y, destination.width, destination.height);
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // Maps user space onto the source region's pixels.
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, source.x * px, source.y * py);
    cairo_matrix_scale(&m, source.width * px / destination.width,
                       source.height * py / destination.height);
    cairo_matrix_translate(&m, -destination.x, -destination.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, interpolation == Interpolation::high ? CAIRO_FILTER_GOOD
                                                                           : CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, cairoOperator(operation));
    cairo_paint_with_alpha(cr, fraction);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

} // namespace gfx
