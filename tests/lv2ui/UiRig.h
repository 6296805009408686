#pragma once

#include "VirtualDisplay.h"
#include "lv2/Ports.h"
#include "support/XErrors.h"
#include "support/XServer.h"
#include "tests/lv2/ThisBundle.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane::test {

// This build's UI descriptor, found by its URI in the library its bundle holds.
inline const LV2UI_Descriptor* uiDescriptor() {
    static void* library = dlopen(ORVANE_LV2_UI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    const auto entry =
        reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    for (std::uint32_t i = 0; entry != nullptr && entry(i) != nullptr; ++i) {
        if (entry(i)->URI == lv2::uiUri()) {
            return entry(i);
        }
    }
    return nullptr;
}

// What the host hears from the UI, one word per call, by port index: "B3" touches port 3, "E3"
// lets it go, "3=0.5" writes 0.5 to it.
using HostLog = std::vector<std::string>;

// What the host offers the UI.
struct UiHost {
    double scale = 0; // 0: no scale option
    bool touch = true;
    std::string plugin = lv2::pluginUri();
    bool parent = true;
    // Handed over as the parent instead of the host's window.
    std::optional<BadParent> badParent = std::nullopt;
};

// The UI loaded from its bundle as a host loads it, in a window of a host's window on a virtual
// display of its own, with a host that records what it is told.
class UiRig {
public:
    explicit UiRig(UiHost host = {}) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            ADD_FAILURE() << "no display";
            return;
        }
        parent_ = openHostWindow(display_);

        std::vector<LV2_Feature> features;
        if (host.parent) {
            const Window parent =
                host.badParent ? test::badParent(display_, *host.badParent) : parent_;
            features.push_back({LV2_UI__parent, reinterpret_cast<void*>(parent)});
        }
        if (host.touch) {
            features.push_back({LV2_UI__touch, &touch_});
        }
        features.push_back({LV2_UI__resize, &resize_});
        if (host.scale > 0) {
            scale_ = float(host.scale);
            options_ = {{LV2_OPTIONS_INSTANCE, 0, urid(LV2_UI__scaleFactor), sizeof scale_,
                         urid(LV2_ATOM__Float), &scale_},
                        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
            features.push_back({LV2_URID__map, &map_});
            features.push_back({LV2_OPTIONS__options, options_.data()});
        }
        std::vector<const LV2_Feature*> list;
        for (const LV2_Feature& f : features) {
            list.push_back(&f);
        }
        list.push_back(nullptr);

        descriptor_ = uiDescriptor();
        if (descriptor_ == nullptr) {
            ADD_FAILURE() << "no descriptor in " << ORVANE_LV2_UI_LIBRARY;
            return;
        }
        LV2UI_Widget widget = nullptr;
        handle_ = descriptor_->instantiate(descriptor_, host.plugin.c_str(), ORVANE_LV2_BUNDLE "/",
                                           &UiRig::write, this, &widget, list.data());
        widget_ = reinterpret_cast<std::uintptr_t>(widget);
        if (handle_ != nullptr) {
            const auto* idle = static_cast<const LV2UI_Idle_Interface*>(
                descriptor_->extension_data(LV2_UI__idleInterface));
            idle_ = idle != nullptr ? idle->idle : nullptr;
        }
    }

    ~UiRig() {
        if (handle_ != nullptr) {
            descriptor_->cleanup(handle_);
        }
        if (display_ != nullptr) {
            if (parent_ != 0) {
                XDestroyWindow(display_, parent_);
            }
            XCloseDisplay(display_);
        }
    }
    UiRig(const UiRig&) = delete;
    UiRig& operator=(const UiRig&) = delete;

    LV2UI_Handle handle() const { return handle_; }

    // As a host may do before it lets the UI go.
    void destroyHostWindow() {
        XDestroyWindow(display_, parent_);
        XSync(display_, False);
        parent_ = 0;
    }
    Window widget() const { return widget_; }

    void send(std::uint32_t port, float value) {
        descriptor_->port_event(handle_, port, sizeof value, 0, &value);
    }

    // Lets the host idle the UI once.
    void idle() {
        ASSERT_NE(idle_, nullptr);
        EXPECT_EQ(idle_(handle_), 0);
    }

    // Idles the UI over about `polls` of the panel's 30 Hz polls.
    void run(int polls) {
        for (int i = 0; i < polls; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(35));
            idle();
        }
    }

    // The pointer's left button over the UI's window, at window pixels. `time` is the server
    // time of a press in milliseconds; `state` the modifier and button mask before the event.
    void press(int x, int y, unsigned long time, unsigned state = 0) {
        button(ButtonPress, x, y, time, state);
    }
    void release(int x, int y, unsigned state = 0) {
        button(ButtonRelease, x, y, 0, state | Button1Mask);
    }
    void move(int x, int y, unsigned state = 0) {
        sendDrag(display_, widget_, x, y, state);
        idle();
    }
    // The pointer itself moved over the UI's window with no button held: the server tells the UI,
    // and knows where the pointer is when windows come and go around it.
    void hover(int x, int y) {
        XWarpPointer(display_, None, widget_, 0, 0, 0, 0, x, y);
        XSync(display_, False);
        idle();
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

    Screen grab() { return grabWindow(display_, widget_); }

    HostLog log;
    // The values written, by port, in order.
    std::vector<std::pair<std::uint32_t, float>> writes;
    std::vector<std::pair<int, int>> resizes;

private:
    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                      std::uint32_t protocol, const void* buffer) {
        auto& rig = *static_cast<UiRig*>(const_cast<void*>(controller));
        if (protocol != 0 || size != sizeof(float)) {
            rig.log.push_back("odd write to " + std::to_string(port));
            return;
        }
        const float value = *static_cast<const float*>(buffer);
        char text[48];
        std::snprintf(text, sizeof text, "%u=%g", port, double(value));
        rig.log.push_back(text);
        rig.writes.emplace_back(port, value);
    }
    static void touch(LV2UI_Feature_Handle self, std::uint32_t port, bool grabbed) {
        static_cast<UiRig*>(self)->log.push_back((grabbed ? "B" : "E") + std::to_string(port));
    }
    static int resize(LV2UI_Feature_Handle self, int width, int height) {
        static_cast<UiRig*>(self)->resizes.emplace_back(width, height);
        return 0;
    }
    static LV2_URID map(LV2_URID_Map_Handle self, const char* uri) {
        return static_cast<UiRig*>(self)->urid(uri);
    }
    LV2_URID urid(const std::string& uri) {
        for (std::size_t i = 0; i < uris_.size(); ++i) {
            if (uris_[i] == uri) {
                return LV2_URID(i + 1);
            }
        }
        uris_.push_back(uri);
        return LV2_URID(uris_.size());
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

    void button(int type, int x, int y, unsigned long time, unsigned state) {
        sendButton(display_, widget_, type, x, y, time, state);
        idle();
    }

    Display* display_ = nullptr;
    Window parent_ = 0;
    Window widget_ = 0;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    int (*idle_)(LV2UI_Handle) = nullptr;
    LV2UI_Touch touch_{this, &UiRig::touch};
    LV2UI_Resize resize_{this, &UiRig::resize};
    LV2_URID_Map map_{this, &UiRig::map};
    std::vector<std::string> uris_;
    float scale_ = 1;
    std::vector<LV2_Options_Option> options_;
};

} // namespace orvane::test
