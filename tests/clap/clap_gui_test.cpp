// The editor through the module's gui extension, shown as a host shows it: in a window of the
// host's on a virtual display of the test's own, driven by the host's timer and by the X
// connection it watches, or by the descriptors it watches alone. It draws the pixels the panel
// draws offscreen for the values the plug-in holds, at the host's scale; a drag on a knob reaches
// the host as a gesture with its values. A parent that is no window is refused, and the host
// lives on with its own error handler.
#include "ClapHost.h"
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "editor/Layout.h"
#include "lv2ui/PanelPictures.h"
#include "lv2ui/VirtualDisplay.h"
#include "support/Knobs.h"
#include "support/XErrors.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

namespace orvane::test {
namespace {

std::string pluginId() {
    return std::string("com.velmor.orvane-") + ORVANE_LOWER_NAME;
}

std::vector<ParamEvent> events(const ParameterVector& values) {
    std::vector<ParamEvent> list;
    for (const std::uint32_t id : variant.exposed) {
        list.push_back({0, id, values[id]});
    }
    return list;
}

// The host's side of one editor: a window of the host's own on the display, the plug-in's
// editor created, scaled, parented to it and shown; hidden and destroyed at the end.
class GuiRig {
public:
    GuiRig(ClapInstance& plugin, double scale) : plugin_(plugin) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            ADD_FAILURE() << "no display";
            return;
        }
        parent_ = openHostWindow(display_);
        gui_ = plugin.extension<clap_plugin_gui_t>(clapExtGui);
        const clap_plugin_t* p = plugin.plugin();
        if (gui_ == nullptr || !gui_->is_api_supported(p, clapWindowApiX11, false) ||
            gui_->is_api_supported(p, clapWindowApiX11, true) ||
            !gui_->create(p, clapWindowApiX11, false)) {
            ADD_FAILURE() << "no editor";
            return;
        }
        created_ = true;
        // A scale refused leaves the one before; the tests check which.
        gui_->set_scale(p, scale);
        if (!gui_->get_size(p, &width, &height)) {
            ADD_FAILURE() << "no size";
            return;
        }
        clap_window_t window{clapWindowApiX11, {}};
        window.x11 = parent_;
        if (!gui_->set_parent(p, &window) || !gui_->show(p)) {
            ADD_FAILURE() << "not shown";
            return;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display_, parent_, &root, &parent, &children, &count);
        if (count == 1) {
            editor_ = children[0];
        }
        XFree(children);
        EXPECT_NE(editor_, 0u) << "the editor's window is the host window's one child";
    }
    ~GuiRig() {
        if (created_) {
            gui_->hide(plugin_.plugin());
            gui_->destroy(plugin_.plugin());
            EXPECT_TRUE(plugin_.host().timers.empty()) << "timer left registered";
            EXPECT_TRUE(plugin_.host().fds.empty()) << "descriptor left watched";
        }
        if (display_ != nullptr) {
            XDestroyWindow(display_, parent_);
            XCloseDisplay(display_);
        }
    }
    GuiRig(const GuiRig&) = delete;
    GuiRig& operator=(const GuiRig&) = delete;

    bool shown() const { return editor_ != 0; }
    const clap_plugin_gui_t& gui() const { return *gui_; }

    // The host's main loop over about `polls` of the panel's 30 Hz polls.
    void run(int polls) {
        for (int i = 0; i < polls; ++i) {
            if (plugin_.offers().timers) {
                std::this_thread::sleep_for(std::chrono::milliseconds(35));
            }
            turn();
        }
    }

    Screen grab() { return grabWindow(display_, editor_); }

    // The left button over the editor's window, at window pixels, through the server.
    void press(int x, int y) {
        sendButton(display_, editor_, ButtonPress, x, y, 1000, 0);
        turn();
    }
    void release(int x, int y) {
        sendButton(display_, editor_, ButtonRelease, x, y, 0, Button1Mask);
        turn();
    }
    void move(int x, int y) {
        sendDrag(display_, editor_, x, y, 0);
        turn();
    }

    std::uint32_t width = 0, height = 0;

private:
    // One pass of the host's main loop: its timers and the descriptors it watches; or, without
    // timers, what the descriptors that become readable over about a 30 Hz poll bring.
    void turn() {
        if (plugin_.offers().timers) {
            plugin_.runTimersAndFds();
        } else {
            plugin_.watchFds(35);
        }
    }

    ClapInstance& plugin_;
    Display* display_ = nullptr;
    Window parent_ = 0, editor_ = 0;
    const clap_plugin_gui_t* gui_ = nullptr;
    bool created_ = false;
};

class ClapGui : public ::testing::Test {
protected:
    VirtualDisplay display;
    ClapModule module{ClapModule::builtModule()};
};

// What the host set, before activation or in a block, is what the panel shows; the meters rest
// until audio has gone through, and read silence after.
TEST_F(ClapGui, ShowsTheValuesTheHostSets) {
    struct Case {
        const char* what;
        ParameterVector values;
        bool inABlock;
    };
    const Case cases[] = {
        {"the defaults", defaultValues, false},
        {"set between blocks", atTravel(0.8f), false},
        {"set by events in a block", atTravel(0.2f), true},
    };
    const Meters resting{meterRest, 0};
    const auto defaults = panelPicture(defaultValues, resting, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = panelPicture(c.values, resting, 1);
        if (c.values != defaultValues) {
            // Otherwise matching would prove nothing.
            ASSERT_GT(differing(*defaults, *expected), 500);
        }
        ClapInstance plugin(module, pluginId());
        GuiRig rig(plugin, 1);
        ASSERT_TRUE(rig.shown());
        EXPECT_EQ(rig.width, 1100u);
        EXPECT_EQ(rig.height, 306u);
        rig.run(2);
        if (c.inABlock) {
            ASSERT_TRUE(plugin.activate(48000));
            plugin.process(std::vector<float>(256, 0.0f), events(c.values));
        } else {
            plugin.flush(events(c.values));
        }
        rig.run(45); // the needle closes 43 % a poll
        const Screen screen = rig.grab();
        ASSERT_EQ(screen.width, 1100);
        ASSERT_EQ(screen.height, 306);
        EXPECT_EQ(differing(screen, *expected), 0);
    }
}

TEST_F(ClapGui, DrawsAtTheHostsScaleAndSaysItsSize) {
    struct Case {
        double scale;
        bool taken;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {1, true, 1100, 306}, {2, true, 2200, 612}, {1.5, true, 1650, 459}, {40, false, 1100, 306}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        const auto expected = panelPicture(defaultValues, {meterRest, 0}, c.width / 1100.0);
        ClapInstance plugin(module, pluginId());
        GuiRig rig(plugin, c.scale);
        EXPECT_EQ(rig.gui().set_scale(plugin.plugin(), c.scale), c.taken);
        EXPECT_FALSE(rig.gui().can_resize(plugin.plugin()));
        EXPECT_EQ(rig.width, c.width);
        EXPECT_EQ(rig.height, c.height);
        EXPECT_EQ(rig.gui().set_size(plugin.plugin(), c.width + 1, c.height), false);
        EXPECT_EQ(rig.gui().set_size(plugin.plugin(), c.width, c.height), true);
        rig.run(3);
        const Screen screen = rig.grab();
        ASSERT_EQ(screen.width, int(c.width));
        ASSERT_EQ(screen.height, int(c.height));
        EXPECT_EQ(differing(screen, *expected), 0);
    }
}

// A new scale while shown: the window drawn again at that scale, and the host asked for the
// size.
TEST_F(ClapGui, TakesANewScaleWhileShown) {
    ClapInstance plugin(module, pluginId());
    GuiRig rig(plugin, 1);
    ASSERT_TRUE(rig.shown());
    rig.run(2);
    ASSERT_TRUE(rig.gui().set_scale(plugin.plugin(), 2));
    EXPECT_EQ(plugin.host().resizeRequests,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2200, 612}}));
    ASSERT_EQ(plugin.host().fds.size(), 1u) << "the new connection watched, the old one not";
    rig.run(2);
    const Screen screen = rig.grab();
    EXPECT_EQ(screen.width, 2200);
    EXPECT_EQ(screen.height, 612);
}

// A drag on a knob: the plug-in holds the drag law's value at once, and the host hears the
// gesture's begin, the values and its end in the next process, or, while the plug-in is not
// processing, in the flush it is asked for.
TEST_F(ClapGui, DragReachesTheHostAsAGesture) {
    const std::uint32_t drive = parameter::drive;
    const auto i = knobIndex(drive);
    ASSERT_TRUE(i);
    for (const bool processing : {true, false}) {
        SCOPED_TRACE(processing ? "processing" : "not processing");
        ClapInstance plugin(module, pluginId());
        plugin.flush({{0, drive, 0}});
        if (processing) {
            ASSERT_TRUE(plugin.activate(48000));
        }
        plugin.takeOutput();
        GuiRig rig(plugin, 1);
        ASSERT_TRUE(rig.shown());
        rig.run(2);
        const int x = int(std::lround(knobCentre(variant, *i).x)), y = 166;
        rig.press(x, y);
        rig.move(x + 7, y - 15);
        rig.move(x + 9, y - 31); // a fifth of the 155-point travel
        rig.release(x + 9, y - 31);
        ASSERT_TRUE(plugin.value(drive));
        EXPECT_NEAR(*plugin.value(drive), 20, 1e-3);
        if (processing) {
            EXPECT_EQ(plugin.host().flushRequests, 0);
            plugin.process(std::vector<float>(64, 0.0f));
        } else {
            EXPECT_GT(plugin.host().flushRequests, 0);
            plugin.flush({});
        }
        const std::vector<OutEvent> out = plugin.takeOutput();
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out.front(), (OutEvent{clapEventParamGestureBegin, drive, 0}));
        EXPECT_EQ(out[1].type, clapEventParamValue);
        EXPECT_EQ(out[1].id, drive);
        EXPECT_EQ(out[2].type, clapEventParamValue);
        EXPECT_NEAR(out[2].value, 20, 1e-3);
        EXPECT_EQ(out.back(), (OutEvent{clapEventParamGestureEnd, drive, 0}));
        EXPECT_NEAR(*plugin.value(drive), 20, 1e-3) << "kept after the block";
    }
}

// Whatever of its timers and its watching descriptors a host offers, the editor is there to
// show; it is made where either can drive it, and then draws, polls the meters while audio goes
// through and takes a drag. With neither, create refuses.
TEST_F(ClapGui, RunsOnTheTimersOrTheDescriptorsTheHostOffers) {
    struct Case {
        const char* what;
        HostOffers offers;
        bool made;
    };
    const Case cases[] = {
        {"timers and descriptors", {true, true}, true},
        {"timers alone", {true, false}, true},
        {"descriptors alone", {false, true}, true},
        {"neither", {false, false}, false},
    };
    const std::uint32_t drive = parameter::drive;
    const auto i = knobIndex(drive);
    ASSERT_TRUE(i);
    const auto resting = panelPicture(defaultValues, {meterRest, 0}, 1);
    std::vector<float> tone(4800);
    for (std::size_t k = 0; k < tone.size(); ++k) {
        tone[k] = float(0.5 * std::sin(2 * std::numbers::pi * 1000 * double(k) / 48000));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClapInstance plugin(module, pluginId(), c.offers);
        const auto* gui = plugin.extension<clap_plugin_gui_t>(clapExtGui);
        ASSERT_NE(gui, nullptr);
        EXPECT_TRUE(gui->is_api_supported(plugin.plugin(), clapWindowApiX11, false));
        if (!c.made) {
            EXPECT_FALSE(gui->create(plugin.plugin(), clapWindowApiX11, false));
            EXPECT_TRUE(plugin.host().timers.empty());
            EXPECT_TRUE(plugin.host().fds.empty());
            continue;
        }
        GuiRig rig(plugin, 1);
        ASSERT_TRUE(rig.shown());
        rig.run(3);
        EXPECT_EQ(differing(rig.grab(), *resting), 0) << "drawn";

        ASSERT_TRUE(plugin.activate(48000));
        plugin.process(tone);
        rig.run(10);
        EXPECT_GT(differing(rig.grab(), *resting), 200) << "the meters polled";

        const double before = *plugin.value(drive);
        const int x = int(std::lround(knobCentre(variant, *i).x)), y = 166;
        rig.press(x, y);
        rig.move(x + 9, y - 31); // a fifth of the 155-point travel
        rig.release(x + 9, y - 31);
        ASSERT_TRUE(plugin.value(drive));
        EXPECT_NEAR(*plugin.value(drive), before + 20, 1e-3) << "the drag taken";
    }
}

// A host may hand over a window id that is gone or never was a window. The editor refuses the
// parent; the host lives on, with its own error handler in place and told of no error of the
// editor's, and the editor takes a good parent after.
TEST_F(ClapGui, RefusesAParentThatIsNoWindowAndTheHostLivesOn) {
    for (const bool own : {false, true}) {
        for (const BadParentCase& b : badParents) {
            SCOPED_TRACE(std::string(b.what) + (own ? ", the host's own handler" : ", Xlib's"));
            Display* host = XOpenDisplay(nullptr);
            ASSERT_NE(host, nullptr);
            ClapInstance plugin(module, pluginId());
            const clap_plugin_t* p = plugin.plugin();
            const auto* gui = plugin.extension<clap_plugin_gui_t>(clapExtGui);
            ASSERT_NE(gui, nullptr);
            {
                HostErrorHandler handler(own);
                ASSERT_TRUE(gui->create(p, clapWindowApiX11, false));
                clap_window_t window{clapWindowApiX11, {}};
                window.x11 = badParent(host, b.kind);
                EXPECT_FALSE(gui->set_parent(p, &window));
                EXPECT_TRUE(handler.inPlace());
                EXPECT_EQ(HostErrorHandler::heard, 0);

                window.x11 = openHostWindow(host);
                EXPECT_TRUE(gui->set_parent(p, &window));
                EXPECT_TRUE(gui->show(p));
                plugin.runTimersAndFds();
                gui->destroy(p);
                EXPECT_TRUE(handler.inPlace());
                EXPECT_EQ(HostErrorHandler::heard, 0);
            }
            EXPECT_TRUE(plugin.host().timers.empty());
            EXPECT_TRUE(plugin.host().fds.empty());
            XCloseDisplay(host);
        }
    }
}

} // namespace
} // namespace orvane::test
