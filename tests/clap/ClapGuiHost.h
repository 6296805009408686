#pragma once

// The CLAP host of the editor rig (support/EditorRig.h), for the tests of the editor through the
// module's gui extension.
#include "ClapHost.h"
#include "core/Parameters.h"
#include "support/EditorRig.h"
#include "tests/VariantUnderTest.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvane::test {

inline std::string pluginId() {
    return std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME;
}

inline std::vector<ParamEvent> valueEvents(const ParameterVector& values) {
    std::vector<ParamEvent> list;
    for (const std::uint32_t id : variant.exposed) {
        list.push_back({0, id, values[id]});
    }
    return list;
}

// The CLAP host of the editor rig: the plug-in from the built module, its editor created,
// scaled, parented and shown through the gui extension; hidden and destroyed at the end, with
// nothing left registered.
class ClapGuiHost {
public:
    struct Options {
        double scale = 0;
        std::optional<BadParent> badParent = std::nullopt;
        HostOffers offers = {};
    };

    explicit ClapGuiHost(const Options& options) : plugin(module, pluginId(), options.offers) {}
    ~ClapGuiHost() {
        if (created_) {
            gui_->hide(plugin.plugin());
            gui_->destroy(plugin.plugin());
            EXPECT_TRUE(plugin.host().timers.empty()) << "timer left registered";
            EXPECT_TRUE(plugin.host().fds.empty()) << "descriptor left watched";
        }
    }
    ClapGuiHost(const ClapGuiHost&) = delete;
    ClapGuiHost& operator=(const ClapGuiHost&) = delete;

    bool attach(Window parent, double scale) {
        const clap_plugin_t* p = plugin.plugin();
        if (!created_) {
            gui_ = plugin.extension<clap_plugin_gui_t>(clapExtGui);
            if (gui_ == nullptr || !gui_->is_api_supported(p, clapWindowApiX11, false) ||
                gui_->is_api_supported(p, clapWindowApiX11, true) ||
                !gui_->create(p, clapWindowApiX11, false)) {
                ADD_FAILURE() << "no editor";
                return false;
            }
            created_ = true;
            if (scale > 0) {
                scaleTaken = gui_->set_scale(p, scale);
            }
        }
        clap_window_t window{clapWindowApiX11, {}};
        window.x11 = parent;
        return gui_->set_parent(p, &window) && gui_->show(p);
    }

    // One pass of the host's main loop: its timers and the descriptors it watches; or, without
    // timers, what the descriptors that become readable over about a 30 Hz poll bring.
    void turn() {
        if (plugin.offers().timers) {
            plugin.runTimersAndFds();
        } else {
            plugin.watchFds(35);
        }
    }
    void wait() {
        if (plugin.offers().timers) {
            std::this_thread::sleep_for(std::chrono::milliseconds(35));
        }
        turn();
    }

    // Before activation by a flush, or by events in a block.
    void set(const ParameterVector& values, bool inABlock) {
        if (inABlock) {
            EXPECT_TRUE(plugin.activate(48000));
            plugin.process(std::vector<float>(256, 0.0f), valueEvents(values));
        } else {
            plugin.flush(valueEvents(values));
        }
    }
    std::optional<std::pair<int, int>> size() const {
        std::uint32_t width = 0, height = 0;
        if (!gui_->get_size(plugin.plugin(), &width, &height)) {
            return std::nullopt;
        }
        return std::pair{int(width), int(height)};
    }
    std::optional<bool> scaleTaken;
    bool resizable() const { return gui_->can_resize(plugin.plugin()); }
    std::optional<bool> takesSize(int width, int height) const {
        return gui_->set_size(plugin.plugin(), std::uint32_t(width), std::uint32_t(height));
    }
    // What the plug-in sends out in the flush a host makes when it is not processing.
    std::vector<Edit> heard() {
        plugin.flush({});
        std::vector<Edit> edits;
        for (const OutEvent& e : plugin.takeOutput()) {
            edits.push_back({e.type == clapEventParamGestureBegin ? Edit::begin
                             : e.type == clapEventParamGestureEnd ? Edit::end
                                                                  : Edit::value,
                             e.id, e.value});
        }
        return edits;
    }
    std::optional<double> held(std::uint32_t id) const { return plugin.value(id); }

    bool rescale(double scale) { return gui_->set_scale(plugin.plugin(), scale); }
    std::vector<std::pair<int, int>> resizeRequests() {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& [width, height] : plugin.host().resizeRequests) {
            sizes.emplace_back(int(width), int(height));
        }
        return sizes;
    }
    std::size_t timers() { return plugin.host().timers.size(); }
    std::size_t watched() { return plugin.host().fds.size(); }

    ClapModule module{ClapModule::builtModule()};
    ClapInstance plugin;

private:
    const clap_plugin_gui_t* gui_ = nullptr;
    bool created_ = false;
};

} // namespace orvane::test
