#include "platform/gfx/Svg.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Internal.h"

#include <cairo-svg.h>
#include <cairo.h>

namespace gfx {

bool writeSvg(int descriptor, Size points, const std::function<void()>& painter) {
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
        detail::writeToDescriptor, &descriptor, points.width, points.height);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
    cairo_t* cr = cairo_create(surface);
    {
        Context context(cr, 1);
        CurrentContext current(context);
        painter();
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace gfx
