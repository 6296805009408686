/*
 * Caches drawing in an offscreen ARGB32 surface aligned to the device pixels it will cover. A
 * Layer records the current transform and pixel scale when made; draw repaints the surface through
 * a painter under that transform, and show copies it back pixel for pixel. fits tells whether the
 * layer still matches: same pixel scale, exactly the same matrix and the same device box. Without
 * a context or with an empty area, the constructor returns before making a surface.
 */
#include "platform/gfx/Layer.h"

#include "platform/gfx/Context.h"

#include <cairo.h>
#include <cmath>

namespace gfx {

namespace {

// The device pixels a rectangle of user space touches under the transform, for an upright one.
PixelBox deviceBox(const cairo_matrix_t& m, Rect r) {
    double x0 = r.x, y0 = r.y, x1 = r.maxX(), y1 = r.maxY();
    cairo_matrix_transform_point(&m, &x0, &y0);
    cairo_matrix_transform_point(&m, &x1, &y1);
    // Rounded outward, so partly covered pixels count: device y 4.5 to 9.5 gives top 4 and height
    // 6.
    const int left = int(std::floor(std::fmin(x0, x1))), top = int(std::floor(std::fmin(y0, y1)));
    return {left, top, int(std::ceil(std::fmax(x0, x1))) - left,
            int(std::ceil(std::fmax(y0, y1))) - top};
}

} // namespace

Layer::Layer(Rect area) {
    const Context* c = currentContext();
    if (c == nullptr || area.empty()) {
        return;
    }
    cairo_matrix_t m;
    cairo_get_matrix(c->cairo(), &m);
    pixelScale_ = c->pixelScale();
    // Kept term by term so that fits can compare them and draw can rebuild the matrix.
    xx_ = m.xx, yx_ = m.yx, xy_ = m.xy, yy_ = m.yy, x0_ = m.x0, y0_ = m.y0;
    box_ = deviceBox(m, area);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box_.width, box_.height);
}

Layer::~Layer() {
    cairo_surface_destroy(surface_);
}

bool Layer::fits(Rect area) const {
    const Context* c = currentContext();
    if (c == nullptr || surface_ == nullptr) {
        return false;
    }
    cairo_matrix_t m;
    cairo_get_matrix(c->cairo(), &m);
    // Exact comparison: any change, even a fractional shift, means the layer no longer fits.
    return c->pixelScale() == pixelScale_ && m.xx == xx_ && m.yx == yx_ && m.xy == xy_ &&
           m.yy == yy_ && m.x0 == x0_ && m.y0 == y0_ && deviceBox(m, area) == box_;
}

void Layer::draw(const std::function<void()>& painter) {
    if (surface_ == nullptr) {
        return;
    }
    cairo_t* cr = cairo_create(surface_);
    // Each draw replaces the old content; OVER is set back so the painter blends normally.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    {
        Context context(cr, pixelScale_);
        // The transform it was made for, moved to the layer's own pixels.
        cairo_matrix_t m;
        // The recorded matrix already holds the pixel scale, so setting it replaces the scale the
        // Context constructor applied. It is moved by the box's top-left, so drawing lands on the
        // layer's pixels as it would on the device's.
        cairo_matrix_init(&m, xx_, yx_, xy_, yy_, x0_ - box_.x, y0_ - box_.y);
        cairo_set_matrix(cr, &m);
        CurrentContext current(context);
        painter();
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

void Layer::show() const {
    Context* c = currentContext();
    if (c == nullptr || surface_ == nullptr) {
        return;
    }
    cairo_t* cr = c->cairo();
    cairo_save(cr);
    // Identity maps the layer's pixels one to one onto device pixels at the box, and nearest
    // filtering copies them unchanged.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, surface_, box_.x, box_.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

std::size_t Layer::bytes() const {
    // The surface was made at the box's size, so stride times box height is its pixel memory.
    return surface_ == nullptr
               ? 0
               : std::size_t(cairo_image_surface_get_stride(surface_)) * std::size_t(box_.height);
}

} // namespace gfx
