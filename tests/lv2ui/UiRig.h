#pragma once

#include "VirtualDisplay.h"
#include "core/Parameters.h"
#include "lv2/Ports.h"
#include "support/EditorRig.h"
#include "support/XErrors.h"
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
#include <utility>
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
    // Handed over as the parent instead of the host's window.
    std::optional<BadParent> badParent = std::nullopt;
    bool touch = true;
    std::string plugin = lv2::pluginUri();
    bool parent = true;
};

// The UI loaded from its bundle as a host loads it, with a host that records what it is told:
// the LV2 host of the editor rig (support/EditorRig.h, support/EditorCases.h).
class Lv2Ui {
public:
    using Options = UiHost;

    explicit Lv2Ui(const UiHost& host) : host_(host) {}
    ~Lv2Ui() {
        if (handle_ != nullptr) {
            descriptor_->cleanup(handle_);
        }
    }
    Lv2Ui(const Lv2Ui&) = delete;
    Lv2Ui& operator=(const Lv2Ui&) = delete;

    // Instantiates the UI in `parent` with the features the host offers.
    bool attach(Window parent, double scale) {
        std::vector<LV2_Feature> features;
        if (host_.parent) {
            features.push_back({LV2_UI__parent, reinterpret_cast<void*>(parent)});
        }
        if (host_.touch) {
            features.push_back({LV2_UI__touch, &touch_});
        }
        features.push_back({LV2_UI__resize, &resize_});
        if (scale > 0) {
            scale_ = float(scale);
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
            return false;
        }
        LV2UI_Widget widget = nullptr;
        handle_ = descriptor_->instantiate(descriptor_, host_.plugin.c_str(), ORVANE_LV2_BUNDLE "/",
                                           &Lv2Ui::write, this, &widget, list.data());
        widget_ = reinterpret_cast<std::uintptr_t>(widget);
        if (handle_ != nullptr) {
            const auto* idle = static_cast<const LV2UI_Idle_Interface*>(
                descriptor_->extension_data(LV2_UI__idleInterface));
            idle_ = idle != nullptr ? idle->idle : nullptr;
        }
        return handle_ != nullptr;
    }

    LV2UI_Handle handle() const { return handle_; }
    Window widget() const { return widget_; }

    void send(std::uint32_t port, float value) {
        descriptor_->port_event(handle_, port, sizeof value, 0, &value);
    }

    // Lets the host idle the UI once.
    void idle() {
        ASSERT_NE(idle_, nullptr);
        EXPECT_EQ(idle_(handle_), 0);
    }
    void turn() { idle(); }
    void wait() {
        std::this_thread::sleep_for(std::chrono::milliseconds(35));
        idle();
    }

    // The parameters' values on their ports, as the host sends them after each cycle: between
    // blocks and in one alike.
    void set(const ParameterVector& values, bool) {
        for (std::uint32_t id = 0; id < parameterCount; ++id) {
            if (lv2::controlPortOf(id) >= 0) {
                send(std::uint32_t(lv2::controlPortOf(id)), values[id]);
            }
        }
    }
    // The UI says its size by asking the host to resize, once.
    std::optional<std::pair<int, int>> size() const {
        return resizes.size() == 1 ? std::optional(resizes[0]) : std::nullopt;
    }
    // The UI has no call that takes or refuses a scale or a size.
    std::optional<bool> scaleTaken;
    std::optional<bool> takesSize(int, int) const { return std::nullopt; }
    bool resizable() const { return descriptor_->extension_data(LV2_UI__resize) != nullptr; }
    std::vector<Edit> heard() { return std::exchange(edits_, {}); }
    // What the UI last wrote to the parameter's port.
    std::optional<double> held(std::uint32_t id) const {
        for (auto w = writes.rbegin(); w != writes.rend(); ++w) {
            if (std::int32_t(w->first) == lv2::controlPortOf(id)) {
                return w->second;
            }
        }
        return std::nullopt;
    }

    HostLog log;
    // The values written, by port, in order.
    std::vector<std::pair<std::uint32_t, float>> writes;
    std::vector<std::pair<int, int>> resizes;

private:
    // The parameter on `port`, one of the exposed parameters' ports, in their order.
    static std::uint32_t idOf(std::uint32_t port) { return variant.exposed[port]; }
    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                      std::uint32_t protocol, const void* buffer) {
        auto& ui = *static_cast<Lv2Ui*>(const_cast<void*>(controller));
        if (protocol != 0 || size != sizeof(float)) {
            ui.log.push_back("odd write to " + std::to_string(port));
            return;
        }
        const float value = *static_cast<const float*>(buffer);
        char text[48];
        std::snprintf(text, sizeof text, "%u=%g", port, double(value));
        ui.log.push_back(text);
        ui.writes.emplace_back(port, value);
        ui.edits_.push_back({Edit::value, idOf(port), value});
    }
    static void touch(LV2UI_Feature_Handle self, std::uint32_t port, bool grabbed) {
        auto& ui = *static_cast<Lv2Ui*>(self);
        ui.log.push_back((grabbed ? "B" : "E") + std::to_string(port));
        ui.edits_.push_back({grabbed ? Edit::begin : Edit::end, idOf(port)});
    }
    static int resize(LV2UI_Feature_Handle self, int width, int height) {
        static_cast<Lv2Ui*>(self)->resizes.emplace_back(width, height);
        return 0;
    }
    static LV2_URID map(LV2_URID_Map_Handle self, const char* uri) {
        return static_cast<Lv2Ui*>(self)->urid(uri);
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

    UiHost host_;
    Window widget_ = 0;
    const LV2UI_Descriptor* descriptor_ = nullptr;
    LV2UI_Handle handle_ = nullptr;
    int (*idle_)(LV2UI_Handle) = nullptr;
    LV2UI_Touch touch_{this, &Lv2Ui::touch};
    LV2UI_Resize resize_{this, &Lv2Ui::resize};
    LV2_URID_Map map_{this, &Lv2Ui::map};
    std::vector<std::string> uris_;
    float scale_ = 1;
    std::vector<LV2_Options_Option> options_;
    std::vector<Edit> edits_;
};

// The UI in a window of a host's window on a virtual display of its own.
using UiRig = EditorRig<Lv2Ui>;

} // namespace orvane::test
