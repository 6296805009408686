#include "platform/gfx/Text.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Internal.h"

#include <cairo.h>
#include <memory>
#include <pango/pangocairo.h>

namespace gfx {

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Unhinted metrics at 72 dots per inch: a point is a unit of user space, and the text is laid
// out the same at every pixel scale.
Layout makeLayout(cairo_t* cr, std::string_view text, const TextAttributes& a) {
    static cairo_font_options_t* const options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    Layout layout(pango_cairo_create_layout(cr));
    PangoContext* context = pango_layout_get_context(layout.get());
    pango_cairo_context_set_resolution(context, 72);
    pango_cairo_context_set_font_options(context, options);
    pango_layout_context_changed(layout.get());

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, a.font.family.c_str());
    pango_font_description_set_weight(font, static_cast<PangoWeight>(a.font.weight));
    pango_font_description_set_absolute_size(font, a.font.size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);

    if (a.kern != 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(
            attributes, pango_attr_letter_spacing_new(static_cast<int>(a.kern * PANGO_SCALE)));
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
    }
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

} // namespace

Size measureText(std::string_view utf8, const TextAttributes& attributes) {
    static cairo_t* const scratch = [] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(surface);
        cairo_surface_destroy(surface);
        return cr;
    }();
    const Layout layout = makeLayout(scratch, utf8, attributes);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
}

void drawText(std::string_view utf8, Point origin, const TextAttributes& attributes, bool centred) {
    Context* c = currentContext();
    if (!c) {
        return;
    }
    cairo_t* cr = c->cairo();
    const Layout layout = makeLayout(cr, utf8, attributes);
    if (centred) {
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        origin.x -= 0.5 * logical.width / PANGO_SCALE;
    }
    cairo_save(cr);
    detail::setSource(cr, attributes.color);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout.get());
    cairo_new_path(cr);
    cairo_restore(cr);
}

} // namespace gfx
