#pragma once

// Ahead of Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "support/XErrors.h"
#include "support/XServer.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane::test {

// What a host heard of an edit made on the editor: a gesture's begin or end, or a value between,
// by parameter identifier, the value plain.
struct Edit {
    enum Kind { begin, value, end };
    Kind kind;
    std::uint32_t id;
    double plain = 0;
};

// What every host says when it shows an editor; a format whose host says no more takes these as
// its options.
struct EditorOptions {
    double scale = 0; // 0: the host sets none
    // Handed over as the parent instead of the host's window.
    std::optional<BadParent> badParent = std::nullopt;
};

// A host's window on the test's display with a plug-in's editor embedded in it, whichever format
// the editor comes in, and the pointer on the editor's window through the server. `Format` is
// the format's own host, which makes, drives and lets go of the editor:
//
//   Format(const Format::Options&)  the plug-in and the host, no editor yet; the options are
//                                   EditorOptions, or the format's own with its `scale` and
//                                   `badParent` besides
//   bool attach(Window, double)     the editor made if need be, at that scale, and shown in the
//                                   window; whether it is
//   void turn()                     one pass of the host's main loop
//   void wait()                     the host's main loop over about one of the panel's 30 Hz polls
//
// and lets the editor go as it goes itself, before the host's window does (declared after it).
template <class Format>
class EditorRig {
    // The host's window on a connection of the host's own; it outlives the editor, declared
    // after it.
    struct HostWindow {
        HostWindow() : display(XOpenDisplay(nullptr)) {
            if (display != nullptr) {
                window = openHostWindow(display);
            }
        }
        ~HostWindow() {
            if (display != nullptr) {
                if (window != 0) {
                    XDestroyWindow(display, window);
                }
                XCloseDisplay(display);
            }
        }
        HostWindow(const HostWindow&) = delete;
        HostWindow& operator=(const HostWindow&) = delete;

        Display* display;
        Window window = 0;
    };
    HostWindow host_;
    Display* const display_ = host_.display;

public:
    Format format;

    explicit EditorRig(typename Format::Options options = {})
        : format(options), scale_(options.scale) {
        if (display_ == nullptr) {
            ADD_FAILURE() << "no display";
            return;
        }
        if (options.badParent) {
            attached_ = format.attach(test::badParent(display_, *options.badParent), scale_);
        } else {
            attach();
        }
    }
    EditorRig(const EditorRig&) = delete;
    EditorRig& operator=(const EditorRig&) = delete;

    // Shows the editor in the host's window, as after a parent that was refused; whether it is,
    // its window the host window's one child.
    bool attach() {
        attached_ = format.attach(host_.window, scale_);
        editor_ = attached_ ? onlyChild() : 0;
        EXPECT_EQ(attached_, editor_ != 0) << "the editor's window is the host window's one child";
        return editor_ != 0;
    }
    bool attached() const { return attached_; }
    bool shown() const { return editor_ != 0; }
    Window editorWindow() const { return editor_; }

    // The host's main loop over about `polls` of the panel's 30 Hz polls.
    void run(int polls) {
        for (int i = 0; i < polls; ++i) {
            format.wait();
        }
    }

    // What the editor's window shows: the one it has now, as a new scale opens another.
    Screen grab() { return grabWindow(display_, onlyChild()); }

    // The pointer's left button over the editor's window, at window pixels. `time` is the server
    // time of a press in milliseconds; `state` the modifier and button mask before the event.
    void press(int x, int y, unsigned long time = 1000, unsigned state = 0) {
        sendButton(display_, editor_, ButtonPress, x, y, time, state);
        format.turn();
    }
    void release(int x, int y, unsigned state = 0) {
        sendButton(display_, editor_, ButtonRelease, x, y, 0, state | Button1Mask);
        format.turn();
    }
    void move(int x, int y, unsigned state = 0) {
        sendDrag(display_, editor_, x, y, state);
        format.turn();
    }
    // The pointer itself moved over the editor's window with no button held: the server tells
    // the editor, and knows where the pointer is when windows come and go around it.
    void hover(int x, int y) {
        XWarpPointer(display_, None, editor_, 0, 0, 0, 0, x, y);
        XSync(display_, False);
        format.turn();
    }

    // As a host may do before it lets the editor go.
    void destroyHostWindow() {
        XDestroyWindow(display_, host_.window);
        XSync(display_, False);
        host_.window = 0;
    }

    // The names of the windows on top of everything (tool tips) that are showing.
    std::vector<std::string> toolTips() {
        std::vector<std::string> names;
        for (const Window w : toolTipWindows()) {
            char* name = nullptr;
            if (XFetchName(display_, w, &name) != 0) {
                names.emplace_back(name);
                XFree(name);
            }
        }
        return names;
    }
    // What those windows show.
    std::vector<Screen> toolTipPictures() {
        std::vector<Screen> pictures;
        for (const Window w : toolTipWindows()) {
            pictures.push_back(grabWindow(display_, w));
        }
        return pictures;
    }

private:
    Window onlyChild() {
        Window root = 0, parent = 0, only = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, host_.window, &root, &parent, &children, &count);
        if (count == 1) {
            only = children[0];
        }
        XFree(children);
        return only;
    }

    std::vector<Window> toolTipWindows() {
        XSync(display_, False);
        std::vector<Window> found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display_, children[i], &a) != 0 && a.override_redirect &&
                a.map_state == IsViewable) {
                found.push_back(children[i]);
            }
        }
        XFree(children);
        return found;
    }

    double scale_;
    bool attached_ = false;
    Window editor_ = 0;
};

} // namespace orvane::test
