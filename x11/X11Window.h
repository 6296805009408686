#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/ClickCounter.h"
#include "platform/ui/Window.h"
#include "x11/ToolTipWindow.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _XGC* GC;

namespace orvane::x11 {

// The pixel scales a host may ask the LV2, CLAP and VST 3 editors to draw at.
inline constexpr double smallestScale = 0.5, largestScale = 4;

// A window of the host's X11 window that shows one view, for the LV2, CLAP and VST 3 editors: drawn
// at a pixel scale, fed the left button's presses, drags and releases with click counts and
// modifiers, and driving the main run loop's timers each time the host lets the UI idle. The
// pointer resting on a part of the view that has a tool tip shows it. It talks to the X server over
// its own connection, so the host's toolkit never sees its events. The UI thread only.
class X11Window final : public ui::Window {
public:
    // Null when the display cannot be opened or `parent`, the host's window, cannot take a
    // window; the host's error handler hears nothing of it.
    static std::unique_ptr<X11Window> open(unsigned long parent, std::shared_ptr<ui::View> view,
                                           double pixelScale);
    ~X11Window() override;

    unsigned long xid() const { return window_; }
    // The descriptor of the connection to the X server: readable when events wait.
    int connection() const;
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    // Handles the events that came in, fires the timers that are due and draws the view again
    // if it asked to be. Events still on the connection are read only when asked to look there:
    // a host that watches the connection says when to.
    void idle(bool lookAtConnection);
    // Maps or unmaps the window in the host's.
    void setVisible(bool visible);

private:
    X11Window(Display* display, unsigned long parent, std::shared_ptr<ui::View> view,
              double pixelScale);
    // Whether an event is in Xlib's queue, or on the connection if asked to look there.
    bool eventsWaiting(bool lookAtConnection) const;
    void handle(const XEvent& event);
    // Draws what changed into the picture, and puts it and what the server lost on the screen.
    void paint();
    // The pointer moved to a point of the view without a button held, or left (nothing).
    void hover(std::optional<gfx::Point> at, int rootX = 0, int rootY = 0);
    std::optional<std::string> toolTipAt(gfx::Point topDown) const;

    Display* display_;
    unsigned long window_ = 0;
    double scale_;
    int width_, height_;
    // The window's picture is drawn first, as an offscreen window draws it, and its changed
    // pixels then copied here.
    cairo_surface_t* screen_ = nullptr;
    // Where the window takes the picture's pixels as they are: its visual (an Xlib Visual) and
    // depth, and a graphics context to put them with; otherwise null, and cairo copies.
    void* visual_ = nullptr;
    int depth_ = 0;
    GC gc_ = nullptr;
    // Pixels the server has lost since the last paint, to copy again from the picture.
    std::vector<gfx::PixelBox> exposed_;
    // With the host's window, or never made: nothing more is drawn.
    bool destroyed_ = false;
    bool tracking_ = false;
    ui::ClickCounter clicks_;
    // Where the pointer rests, since when, and the tool tip it brought up.
    std::optional<gfx::Point> hover_;
    int hoverRootX_ = 0, hoverRootY_ = 0;
    double hoverSince_ = 0;
    std::unique_ptr<ToolTipWindow> toolTip_;
};

} // namespace orvane::x11
