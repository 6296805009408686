#pragma once

#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <functional>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// A picture drawn apart from the context it is shown in, on whole device pixels of that context:
// laying it down copies its pixels one for one, so they come out the same however much of the
// context is being drawn (cairo picks the way it rasterises a shape or samples an image by what a
// draw covers, and a clip changes that). Made for the current context's pixel scale and
// transform; empty when no context is current.
class Layer {
public:
    // Covers the device pixels that `area`, in the current context's user space, touches.
    explicit Layer(Rect area);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Whether the layer lines up with the current context for `area`: the same pixel scale, the
    // same transform and so the same device pixels.
    bool fits(Rect area) const;
    // Runs the painter with a context on the layer current, in the user space of the context the
    // layer was made for, clipped to the layer's pixels.
    void draw(const std::function<void()>& painter);
    // Lays the layer over the pixels of the current context it was made for.
    void show() const;
    // The bytes of its pixels.
    std::size_t bytes() const;

private:
    double pixelScale_ = 0;
    // The user-to-device transform it was made for.
    double xx_ = 0, yx_ = 0, xy_ = 0, yy_ = 0, x0_ = 0, y0_ = 0;
    PixelBox box_;
    cairo_surface_t* surface_ = nullptr;
};

} // namespace gfx
