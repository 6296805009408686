#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"

#include <cairo.h>
#include <functional>

// Shared by the drawing calls of this library only.
namespace gfx::detail {

void setSource(cairo_t* cairo, const Color& color);

enum class Ink { fill, stroke };

// Paints the current shadow of the context, if any, for a shape about to be drawn with the given
// opacity. `shape` builds the shape's path, with its fill or stroke settings, in a cairo context.
void castShadow(Context& context, double alpha, Ink ink,
                const std::function<void(cairo_t*)>& shape);

// cairo's write function for a stream onto a descriptor (the closure points at an int).
cairo_status_t writeToDescriptor(void* descriptor, const unsigned char* data, unsigned int length);

} // namespace gfx::detail
