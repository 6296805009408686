#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace orvane::x11 {

class X11Window;

// A view (the panel) embedded in a host's X11 window, whichever plug-in format shows it: made when
// the host asks for an editor, at one size for the scale the host sets, in a window of the host's
// window that is drawn afresh at each new scale, its events, timers and drawing run each time
// the host drives it. Each format says through a Host how its host drives the editor and hears
// of a new size, and calls it with what its host asks. Main thread, every call.
class EmbeddedEditor {
public:
    // What the host lends the editor. As it stands, the host of an LV2 UI, which drives the UI by
    // idling it: nothing to start or watch, and no size to ask for after the UI is made.
    class Host {
    public:
        virtual ~Host() = default;
        // Calls the editor's run() every period from now on, until stopTimer; whether it will.
        virtual bool startTimer(std::uint32_t) { return true; }
        virtual void stopTimer() {}
        // Calls run() when the descriptor becomes readable, until unwatch; whether it will.
        virtual bool watch(int) { return false; }
        virtual void unwatch(int) {}
        // Asks the host to make its window this size in pixels.
        virtual void resize(std::uint32_t, std::uint32_t) {}
    };

    // A view of `size` points.
    EmbeddedEditor(Host& host, gfx::Size size);
    ~EmbeddedEditor();
    EmbeddedEditor(const EmbeddedEditor&) = delete;
    EmbeddedEditor& operator=(const EmbeddedEditor&) = delete;

    // Takes `view` to show, with the host's timer started; false, and nothing taken, when the
    // editor is made already or the host will not time it.
    bool create(std::shared_ptr<ui::View> view);
    // The window closed, the timer stopped and the view let go; the parent and visibility
    // forgotten. The scale stays.
    void destroy();
    bool created() const { return view_ != nullptr; }

    // False for a scale the editor cannot draw at, which leaves the one before. A new scale while
    // the window is open redraws it at that scale and asks the host for the new size.
    bool setScale(double scale);
    // The window's size in pixels at the scale set.
    std::uint32_t width() const;
    std::uint32_t height() const;
    // Whether a size a host offers is the one there is.
    bool isSize(std::int64_t width, std::int64_t height) const;

    // Opens the window in `parent`, the host's window; whether it opened. Refused before create.
    bool setParent(unsigned long parent);
    // The window's id; 0 while none is open.
    unsigned long xid() const;
    void setVisible(bool visible);

    // The host's timer: fires the view's timers that are due and draws, and handles the window's
    // events unless the host watches its connection, which calls run() when events come.
    void tick();
    // Handles the window's events, fires the view's timers that are due and draws.
    void run();
    // Whether the host watches `fd` for the editor: the X connection of the window open.
    bool watches(int fd) const;

private:
    void openWindow();
    // Asks the host's timer for a new period, if there is a timer.
    void retime(std::uint32_t milliseconds);
    void closeWindow();

    Host& host_;
    gfx::Size size_;
    double scale_ = 1;
    unsigned long parent_ = 0;
    bool visible_ = false;
    // The window lets go of the view before the view goes.
    std::shared_ptr<ui::View> view_;
    std::unique_ptr<X11Window> window_;
    // The X connection the host watches, if it does.
    int watched_ = -1;
    // The period of the host's timer, in milliseconds; 0 while there is none.
    std::uint32_t period_ = 0;
};

} // namespace orvane::x11
