#include "x11/ToolTipWindow.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Text.h"
#include "platform/ui/ToolTipLook.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace orvane::x11 {

namespace {

// Points, before the pixel scale.
constexpr double offsetX = 4, offsetY = 20;
constexpr ui::ToolTipLook look = ui::toolTipLook;

} // namespace

ToolTipWindow::ToolTipWindow(Display* display, std::string text, int rootX, int rootY,
                             double pixelScale)
    : display_(display), text_(std::move(text)) {
    const gfx::TextAttributes attributes{gfx::Font::system(look.fontSize, gfx::FontWeight::regular),
                                         look.ink};
    const gfx::Size size = gfx::measureText(text_, attributes);
    const int width = int(std::ceil((size.width + 2 * look.padding) * pixelScale));
    const int height = int(std::ceil((size.height + 2 * look.padding) * pixelScale));
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    // On the screen, even by its right or bottom edge; where the tip covered the pointer, the
    // pointer would leave the window it rests on and take the tip away.
    const int dx = int(std::lround(offsetX * pixelScale)),
              dy = int(std::lround(offsetY * pixelScale));
    const int x = std::clamp(rootX + dx, 0, std::max(0, DisplayWidth(display_, screen) - width));
    int y = rootY + dy;
    if (y + height > DisplayHeight(display_, screen)) {
        y = std::max(0, rootY - dy - height);
    }

    // Drawn in memory, as the panel is, then copied into the picture: text drawn straight onto an
    // X surface would leave cairo's per-display glyph caches behind.
    cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(drawn);
    {
        gfx::Context context(cr, pixelScale);
        gfx::CurrentContext current(context);
        // A one-pixel border, in points, down the middle of the outermost pixels.
        const double pixel = 1 / pixelScale;
        const gfx::Rect whole{0, 0, width * pixel, height * pixel};
        look.paper.setFill();
        gfx::Path::roundedRect(whole, 0, 0).fill();
        gfx::Path border = gfx::Path::roundedRect(
            {pixel / 2, pixel / 2, whole.width - pixel, whole.height - pixel}, 0, 0);
        border.setLineWidth(pixel);
        look.border.setStroke();
        border.stroke();
        gfx::drawText(text_, {look.padding, look.padding}, attributes);
    }
    cairo_destroy(cr);

    // The picture is the window's background: the server shows it whenever the window is
    // exposed, with nothing more from us.
    const Pixmap picture = XCreatePixmap(display_, root, unsigned(width), unsigned(height),
                                         unsigned(DefaultDepth(display_, screen)));
    cairo_surface_t* surface = cairo_xlib_surface_create(
        display_, picture, DefaultVisual(display_, screen), width, height);
    cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, drawn, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(drawn);

    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixmap = picture;
    window_ =
        XCreateWindow(display_, root, x, y, unsigned(width), unsigned(height), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixmap, &a);
    XFreePixmap(display_, picture);
    XStoreName(display_, window_, text_.c_str());
    XMapRaised(display_, window_);
    XFlush(display_);
}

ToolTipWindow::~ToolTipWindow() {
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

} // namespace orvane::x11
