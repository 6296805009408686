#include "platform/gfx/Internal.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <vector>

namespace gfx::detail {

void setSource(cairo_t* cairo, const Color& c) {
    cairo_set_source_rgba(cairo, c.red, c.green, c.blue, c.alpha);
}

namespace {

struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box intersect(Box a, Box b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The device-pixel box around a user-space rectangle under the current transform.
Box deviceBox(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double xs[4] = {x0, x1, x1, x0};
    double ys[4] = {y0, y0, y1, y1};
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        left = std::min(left, xs[i]);
        top = std::min(top, ys[i]);
        right = std::max(right, xs[i]);
        bottom = std::max(bottom, ys[i]);
    }
    return {static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
            static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))};
}

// One running-sum box blur of radius r along a line of n samples spaced `step` apart; the
// samples beyond either end count as transparent.
void boxBlur(unsigned char* line, int n, int step, int r, std::vector<int>& scratch) {
    scratch.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        scratch[i] = line[i * step];
    }
    const int width = 2 * r + 1;
    int sum = 0;
    for (int i = 0; i < std::min(r, n); ++i) {
        sum += scratch[i];
    }
    for (int i = 0; i < n; ++i) {
        if (i + r < n) {
            sum += scratch[i + r];
        }
        if (i - r - 1 >= 0) {
            sum -= scratch[i - r - 1];
        }
        line[i * step] = static_cast<unsigned char>((sum + width / 2) / width);
    }
}

// Three box passes each way approximate a Gaussian of the given deviation.
void blur(cairo_surface_t* mask, double sigma) {
    const int r = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    if (r < 1) {
        return;
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int w = cairo_image_surface_get_width(mask);
    const int h = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            boxBlur(data + y * stride, w, 1, r, scratch);
        }
        for (int x = 0; x < w; ++x) {
            boxBlur(data + x, h, stride, r, scratch);
        }
    }
    cairo_surface_mark_dirty(mask);
}

} // namespace

void castShadow(Context& context, double alpha, Ink ink,
                const std::function<void(cairo_t*)>& shape) {
    if (!context.state().shadow || !(alpha > 0)) {
        return;
    }
    const Shadow& s = *context.state().shadow;
    cairo_t* cr = context.cairo();
    const double scale = context.pixelScale();
    const double sigma = s.blurRadius * scale / 2;
    const int pad = static_cast<int>(std::ceil(3 * sigma)) + 1;
    // Offsets are on screen: height upward, whatever the transform.
    const double dx = s.offset.width * scale;
    const double dy = -s.offset.height * scale;
    const int shiftX = static_cast<int>(std::floor(dx));
    const int shiftY = static_cast<int>(std::floor(dy));

    cairo_save(cr);
    shape(cr);
    double x0, y0, x1, y1;
    if (ink == Ink::stroke) {
        cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    } else {
        cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    }
    const Box shapeBox = deviceBox(cr, x0, y0, x1, y1);
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    const Box clipBox = deviceBox(cr, x0, y0, x1, y1);
    cairo_new_path(cr);
    cairo_restore(cr);

    // Only the part of the blurred shape that can land inside the clip is rendered.
    const Box area =
        intersect({shapeBox.x0 - pad, shapeBox.y0 - pad, shapeBox.x1 + pad, shapeBox.y1 + pad},
                  {clipBox.x0 - shiftX - pad - 1, clipBox.y0 - shiftY - pad - 1,
                   clipBox.x1 - shiftX + pad + 1, clipBox.y1 - shiftY + pad + 1});
    if (area.empty()) {
        return;
    }
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, area.x1 - area.x0, area.y1 - area.y0);
    cairo_t* m = cairo_create(mask);
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    cairo_translate(m, -area.x0, -area.y0);
    cairo_transform(m, &ctm);
    cairo_set_source_rgba(m, 0, 0, 0, alpha);
    shape(m);
    if (ink == Ink::stroke) {
        cairo_stroke(m);
    } else {
        cairo_fill(m);
    }
    cairo_destroy(m);
    blur(mask, sigma);

    cairo_save(cr);
    cairo_identity_matrix(cr);
    setSource(cr, s.color);
    cairo_mask_surface(cr, mask, area.x0 + dx, area.y0 + dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

} // namespace gfx::detail
