#include "platform/gfx/Svg.h"

#include "platform/gfx/Context.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <system_error>

namespace gfx {

bool writeSvg(const std::filesystem::path& file, Size points,
              const std::function<void()>& painter) {
    std::filesystem::path partial = file;
    partial += ".partial";
    cairo_surface_t* surface =
        cairo_svg_surface_create(partial.c_str(), points.width, points.height);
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
    std::error_code error;
    if (written) {
        std::filesystem::rename(partial, file, error);
    }
    if (!written || error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace gfx
