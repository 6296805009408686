#include "x11/X11Window.h"

#include "x11/ErrorTrap.h"

#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvane::x11 {

namespace {

// X publishes no common double-click setting; these are the limits its toolkits use by default.
constexpr double doubleClickSeconds = 0.4;
constexpr double doubleClickPoints = 5;
// How long the pointer rests before a tool tip shows.
constexpr double toolTipSeconds = 0.5;

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint32_t modifiers(unsigned state) {
    return ((state & ShiftMask) != 0 ? ui::modifierShift : 0) |
           ((state & ControlMask) != 0 ? ui::modifierControl : 0) |
           ((state & Mod1Mask) != 0 ? ui::modifierOption : 0);
}

// Whether the window's pixels are 32-bit words of 8-bit red, green and blue, as the picture's
// are, so that the picture's pixels can go to the server as they are, box by box.
bool takesPicturePixels(Display* display, const XWindowAttributes& window) {
    const Visual* v = window.visual;
    if (window.depth != 24 || v->c_class != TrueColor || v->red_mask != 0xFF0000 ||
        v->green_mask != 0xFF00 || v->blue_mask != 0xFF) {
        return false;
    }
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool words = false;
    for (int i = 0; i < count; ++i) {
        words = words || (formats[i].depth == 24 && formats[i].bits_per_pixel == 32);
    }
    XFree(formats);
    return words;
}

} // namespace

std::unique_ptr<X11Window> X11Window::open(unsigned long parent, std::shared_ptr<ui::View> view,
                                           double pixelScale) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    auto window =
        std::unique_ptr<X11Window>(new X11Window(display, parent, std::move(view), pixelScale));
    if (window->screen_ == nullptr) {
        return nullptr; // the parent is not there, or is no window
    }
    return window;
}

X11Window::X11Window(Display* display, unsigned long parent, std::shared_ptr<ui::View> view,
                     double pixelScale)
    : display_(display), scale_(pixelScale),
      width_(int(std::ceil(view->frame().width * pixelScale))),
      height_(int(std::ceil(view->frame().height * pixelScale))),
      clicks_(doubleClickSeconds, doubleClickPoints) {
    ErrorTrap trap(display_);
    XSetWindowAttributes attributes{};
    // No background: the server leaves what is there until the picture is copied in.
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            LeaveWindowMask | StructureNotifyMask;
    window_ = XCreateWindow(display_, parent, 0, 0, unsigned(width_), unsigned(height_), 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask,
                            &attributes);
    XWindowAttributes created{};
    if (XGetWindowAttributes(display_, window_, &created) == 0 || trap.caught()) {
        destroyed_ = true;
        return;
    }
    screen_ = cairo_xlib_surface_create(display_, window_, created.visual, width_, height_);
    if (takesPicturePixels(display_, created)) {
        visual_ = created.visual;
        depth_ = created.depth;
        gc_ = XCreateGC(display_, window_, 0, nullptr);
    }
    XMapWindow(display_, window_);
    XFlush(display_);
    // The run loop's clock follows the monotonic clock from here on, before the view's timers
    // are made.
    ui::RunLoop::main().runUntil(seconds(), ui::RunLoopMode::defaultMode);
    setContentView(std::move(view));
}

X11Window::~X11Window() {
    setContentView(nullptr);
    {
        ErrorTrap trap(display_);
        toolTip_.reset();
        cairo_surface_destroy(screen_);
        if (gc_ != nullptr) {
            XFreeGC(display_, gc_);
        }
        if (!destroyed_) {
            XDestroyWindow(display_, window_);
        }
    }
    XCloseDisplay(display_);
}

int X11Window::connection() const {
    return ConnectionNumber(display_);
}

void X11Window::setVisible(bool visible) {
    if (destroyed_) {
        return;
    }
    ErrorTrap trap(display_);
    if (visible) {
        XMapWindow(display_, window_);
    } else {
        XUnmapWindow(display_, window_);
    }
}

void X11Window::idle(bool lookAtConnection) {
    // Hosts may destroy their window, and ours with it, before they let the UI go: what is asked
    // of it meanwhile fails. The trap is set only for an idle that talks to the server: hosts
    // idle an editor tens of times a second, and at rest there is nothing to say.
    std::optional<ErrorTrap> trap;
    const auto trapped = [&] {
        if (!trap) {
            trap.emplace(display_);
        }
    };
    while (eventsWaiting(lookAtConnection)) {
        trapped();
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
    const double now = seconds();
    ui::RunLoop::main().runUntil(now, tracking_ ? ui::RunLoopMode::eventTracking
                                                : ui::RunLoopMode::defaultMode);
    if (hover_ && !toolTip_ && !tracking_ && !destroyed_ && now - hoverSince_ >= toolTipSeconds) {
        trapped();
        if (auto text = toolTipAt(*hover_)) {
            toolTip_ = std::make_unique<ToolTipWindow>(display_, std::move(*text), hoverRootX_,
                                                       hoverRootY_, scale_);
        }
        // Shown or not, the pointer has to move before another look.
        hover_.reset();
    }
    if (!destroyed_ && (needsDisplay() || !exposed_.empty())) {
        trapped();
        paint();
    }
}

bool X11Window::eventsWaiting(bool lookAtConnection) const {
    // Events Xlib read while waiting for a reply are in its queue, and leave the connection quiet.
    if (QLength(display_) > 0) {
        return true;
    }
    if (!lookAtConnection) {
        return false;
    }
    // Asking Xlib to read costs many times what a look at the connection does, at every idle of
    // an editor where nothing happens.
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    return poll(&connection, 1, 0) > 0 && XPending(display_) > 0;
}

void X11Window::handle(const XEvent& event) {
    switch (event.type) {
    case Expose: {
        const XExposeEvent& e = event.xexpose;
        exposed_.push_back({e.x, e.y, e.width, e.height});
        break;
    }
    case DestroyNotify:
        destroyed_ = destroyed_ || event.xdestroywindow.window == window_;
        break;
    case ButtonPress: {
        const XButtonEvent& e = event.xbutton;
        if (e.button != Button1) {
            return;
        }
        const gfx::Point at{e.x / scale_, e.y / scale_};
        // The server's time of the press, in milliseconds, not when the UI got round to it.
        const int count = clicks_.press(double(e.time) / 1000, at);
        hover(std::nullopt);
        tracking_ = true;
        deliverMouseDown(at, count, modifiers(e.state));
        break;
    }
    case MotionNotify: {
        const XMotionEvent& e = event.xmotion;
        if (tracking_) {
            deliverMouseDragged({e.x / scale_, e.y / scale_}, modifiers(e.state));
        } else {
            hover(gfx::Point{e.x / scale_, e.y / scale_}, e.x_root, e.y_root);
        }
        break;
    }
    case LeaveNotify:
        hover(std::nullopt);
        break;
    case ButtonRelease: {
        const XButtonEvent& e = event.xbutton;
        if (e.button == Button1 && tracking_) {
            tracking_ = false;
            deliverMouseUp({e.x / scale_, e.y / scale_}, modifiers(e.state));
        }
        break;
    }
    default:
        break;
    }
}

void X11Window::hover(std::optional<gfx::Point> at, int rootX, int rootY) {
    // A tip stays while the pointer stays on what it tells about.
    if (toolTip_ && (!at || toolTipAt(*at) != toolTip_->text())) {
        toolTip_.reset();
    }
    if (toolTip_) {
        return;
    }
    hover_ = at;
    hoverRootX_ = rootX;
    hoverRootY_ = rootY;
    hoverSince_ = seconds();
}

std::optional<std::string> X11Window::toolTipAt(gfx::Point topDown) const {
    const auto& view = contentView();
    if (!view) {
        return std::nullopt;
    }
    auto text = view->toolTipAt(view->convertPointFromWindow(windowPoint(topDown)));
    return text && !text->empty() ? text : std::nullopt;
}

void X11Window::paint() {
    std::vector<gfx::PixelBox> boxes = updatePicture(scale_);
    boxes.insert(boxes.end(), exposed_.begin(), exposed_.end());
    exposed_.clear();
    const gfx::Bitmap* drawn = picture();
    if (boxes.empty() || drawn == nullptr) {
        return;
    }
    cairo_surface_t* pixels = drawn->surface();
    XImage* image =
        gc_ == nullptr
            ? nullptr
            : XCreateImage(display_, static_cast<Visual*>(visual_), unsigned(depth_), ZPixmap, 0,
                           reinterpret_cast<char*>(cairo_image_surface_get_data(pixels)),
                           unsigned(cairo_image_surface_get_width(pixels)),
                           unsigned(cairo_image_surface_get_height(pixels)), 32,
                           cairo_image_surface_get_stride(pixels));
    if (image != nullptr) {
        // The picture's words are in this machine's byte order; Xlib turns them for the server.
        const std::uint32_t one = 1;
        image->byte_order =
            *reinterpret_cast<const unsigned char*>(&one) == 1 ? LSBFirst : MSBFirst;
        for (const gfx::PixelBox& box : boxes) {
            XPutImage(display_, window_, gc_, image, box.x, box.y, box.x, box.y,
                      unsigned(box.width), unsigned(box.height));
        }
        image->data = nullptr; // the picture's, not the image's to free
        XDestroyImage(image);
    } else {
        // Through cairo, whole: cairo's X11 drawing loses a little memory at each draw through a
        // clip of boxes or a fill of them.
        cairo_t* cr = cairo_create(screen_);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(screen_);
    }
    // The frame is whole on the screen before the next events are read.
    XSync(display_, False);
}

} // namespace orvane::x11
