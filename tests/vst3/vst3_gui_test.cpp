// The editor through the controller's view, shown as a Linux host shows it: attached to a window
// of the host's on a virtual display of the test's own, with the host's frame set first and the
// run loop it lends driving it (the timer it registers, the X connection it watches). It draws
// the pixels the panel draws offscreen for the values the plug-in holds, at the host's content
// scale; a drag on a knob reaches the host's component handler as an edit with its values; and
// what it registered is gone once it is removed.
#include "Vst3Host.h"
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "editor/Layout.h"
#include "lv2ui/PanelPictures.h"
#include "lv2ui/VirtualDisplay.h"
#include "support/Knobs.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace orvane::test {
namespace {

std::string className() {
    return std::string(variant.name);
}

// The host's side of one editor: its frame set on the controller's view, a window of the host's
// own on the display, the view scaled and attached to it; removed and released at the end.
class ViewRig {
public:
    ViewRig(Vst3Instance& plugin, float scale) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            ADD_FAILURE() << "no display";
            return;
        }
        parent_ = openHostWindow(display_);
        view_ = plugin.controller().createView(vst3::editorViewName);
        if (view_ == nullptr || view_->isPlatformTypeSupported(
                                    vst3::platformTypeX11EmbedWindowID) != vst3::resultTrue) {
            ADD_FAILURE() << "no editor";
            return;
        }
        void* scaling = nullptr;
        if (view_->queryInterface(vst3::iidIPlugViewContentScaleSupport.data(), &scaling) ==
            vst3::resultOk) {
            scaler_ = static_cast<vst3::IPlugViewContentScaleSupport*>(scaling);
            scaled = scaler_->setContentScaleFactor(scale) == vst3::resultOk;
        }
        view_->setFrame(&frame);
        vst3::ViewRect size{};
        if (view_->getSize(&size) != vst3::resultOk) {
            ADD_FAILURE() << "no size";
            return;
        }
        width = size.right - size.left;
        height = size.bottom - size.top;
        if (view_->attached(reinterpret_cast<void*>(parent_), vst3::platformTypeX11EmbedWindowID) !=
            vst3::resultOk) {
            ADD_FAILURE() << "not attached";
            return;
        }
        attached_ = true;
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
    ~ViewRig() {
        if (attached_) {
            view_->removed();
            EXPECT_TRUE(frame.timers.empty()) << "timer left registered";
            EXPECT_TRUE(frame.watched.empty()) << "descriptor left watched";
        }
        if (scaler_ != nullptr) {
            scaler_->release();
        }
        if (view_ != nullptr) {
            view_->setFrame(nullptr);
            view_->release();
        }
        if (display_ != nullptr) {
            XDestroyWindow(display_, parent_);
            XCloseDisplay(display_);
        }
    }
    ViewRig(const ViewRig&) = delete;
    ViewRig& operator=(const ViewRig&) = delete;

    bool shown() const { return editor_ != 0; }
    vst3::IPlugView& view() { return *view_; }
    vst3::IPlugViewContentScaleSupport* scaler() { return scaler_; }

    // The host's main loop over about `polls` of the panel's 30 Hz polls.
    void run(int polls) {
        for (int i = 0; i < polls; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(35));
            frame.turn();
        }
    }

    Screen grab() { return grabWindow(display_, editor_); }

    // The left button over the editor's window, at window pixels, through the server.
    void press(int x, int y) {
        sendButton(display_, editor_, ButtonPress, x, y, 1000, 0);
        frame.turn();
    }
    void release(int x, int y) {
        sendButton(display_, editor_, ButtonRelease, x, y, 0, Button1Mask);
        frame.turn();
    }
    void move(int x, int y) {
        sendDrag(display_, editor_, x, y, 0);
        frame.turn();
    }

    Frame frame;
    std::int32_t width = 0, height = 0;
    bool scaled = false;

private:
    Display* display_ = nullptr;
    Window parent_ = 0, editor_ = 0;
    vst3::IPlugView* view_ = nullptr;
    vst3::IPlugViewContentScaleSupport* scaler_ = nullptr;
    bool attached_ = false;
};

// Every exposed parameter at `values`, as the host's points at the block's first frame.
std::vector<Point> points(Vst3Instance& plugin, const ParameterVector& values) {
    std::vector<Point> list;
    for (const std::uint32_t id : variant.exposed) {
        list.push_back({0, id, plugin.controller().plainParamToNormalized(id, values[id])});
    }
    return list;
}

class Vst3Gui : public ::testing::Test {
protected:
    VirtualDisplay display;
    Vst3Module module{Vst3Module::builtModule()};
};

// What the host set between blocks or in a block is what the panel shows, the meters resting
// under silence.
TEST_F(Vst3Gui, ShowsTheValuesTheHostSets) {
    struct Case {
        const char* what;
        ParameterVector values;
        bool inABlock;
    };
    const Case cases[] = {
        {"the defaults", defaultValues, false},
        {"set between blocks", atTravel(0.8f), false},
        {"set by points in a block", atTravel(0.2f), true},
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
        Vst3Instance plugin(module, className());
        ViewRig rig(plugin, 1);
        ASSERT_TRUE(rig.shown());
        EXPECT_EQ(rig.width, 1100);
        EXPECT_EQ(rig.height, 306);
        rig.run(2);
        if (c.inABlock) {
            plugin.process({std::vector<float>(256, 0.0f), std::vector<float>(256, 0.0f)},
                           points(plugin, c.values));
        } else {
            for (const Point& p : points(plugin, c.values)) {
                ASSERT_EQ(plugin.controller().setParamNormalized(p.id, p.normalised),
                          vst3::resultOk);
            }
        }
        rig.run(45); // the needle closes 43 % a poll
        const Screen screen = rig.grab();
        ASSERT_EQ(screen.width, 1100);
        ASSERT_EQ(screen.height, 306);
        EXPECT_EQ(differing(screen, *expected), 0);
    }
}

// The size the view gives and the pixels it draws follow the content scale set before it is
// attached; a scale out of reach is refused and leaves the one before.
TEST_F(Vst3Gui, DrawsAtTheHostsScaleAndSaysItsSize) {
    struct Case {
        float scale;
        bool taken;
        int width, height;
    };
    const Case cases[] = {{1, true, 1100, 306},
                          {2, true, 2200, 612},
                          {1.5f, true, 1650, 459},
                          {40, false, 1100, 306}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        const auto expected = panelPicture(defaultValues, {meterRest, 0}, c.width / 1100.0);
        Vst3Instance plugin(module, className());
        ViewRig rig(plugin, c.scale);
        ASSERT_TRUE(rig.shown());
        EXPECT_EQ(rig.scaled, c.taken);
        EXPECT_EQ(rig.view().canResize(), vst3::resultFalse);
        EXPECT_EQ(rig.width, c.width);
        EXPECT_EQ(rig.height, c.height);
        vst3::ViewRect other{0, 0, c.width + 1, c.height};
        EXPECT_EQ(rig.view().onSize(&other), vst3::resultFalse);
        vst3::ViewRect same{0, 0, c.width, c.height};
        EXPECT_EQ(rig.view().onSize(&same), vst3::resultOk);
        rig.run(3);
        const Screen screen = rig.grab();
        ASSERT_EQ(screen.width, c.width);
        ASSERT_EQ(screen.height, c.height);
        EXPECT_EQ(differing(screen, *expected), 0);
    }
}

// A new scale while shown: drawn again at that scale, the frame asked for the new size, and the
// new connection watched in place of the old one.
TEST_F(Vst3Gui, TakesANewScaleWhileShown) {
    Vst3Instance plugin(module, className());
    ViewRig rig(plugin, 1);
    ASSERT_TRUE(rig.shown());
    ASSERT_NE(rig.scaler(), nullptr);
    rig.run(2);
    ASSERT_EQ(rig.scaler()->setContentScaleFactor(2), vst3::resultOk);
    EXPECT_EQ(rig.frame.resizeRequests,
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{2200, 612}}));
    EXPECT_EQ(rig.frame.watched.size(), 1u) << "the new connection watched, the old one not";
    EXPECT_EQ(rig.frame.timers.size(), 1u);
    rig.run(3);
    const Screen screen = rig.grab();
    ASSERT_EQ(screen.width, 2200);
    ASSERT_EQ(screen.height, 612);
    EXPECT_EQ(differing(screen, *panelPicture(defaultValues, {meterRest, 0}, 2)), 0);
}

// A drag on a knob: the host's component handler hears beginEdit, the normalised values as the
// pointer moves and endEdit, and the plug-in holds the drag law's value.
TEST_F(Vst3Gui, DragReachesTheHostAsAnEdit) {
    const std::uint32_t drive = parameter::drive;
    const auto i = knobIndex(drive);
    ASSERT_TRUE(i);
    // The host's handler outlives the plug-in it is given to, which lets go of it as it goes.
    ComponentHandler handler;
    Vst3Instance plugin(module, className());
    ASSERT_EQ(plugin.controller().setComponentHandler(&handler), vst3::resultOk);
    ViewRig rig(plugin, 1);
    ASSERT_TRUE(rig.shown());
    rig.run(2);
    const int x = int(std::lround(knobCentre(variant, *i).x)), y = int(knobCentreY);
    rig.press(x, y);
    rig.move(x + 7, y - 15);
    rig.move(x + 9, y - 31); // a fifth of the 155-point travel
    rig.release(x + 9, y - 31);
    const double fifth = plugin.controller().plainParamToNormalized(drive, 20);
    ASSERT_GE(handler.calls.size(), 3u);
    EXPECT_EQ(handler.calls.front(), "begin " + std::to_string(drive));
    EXPECT_EQ(handler.calls.back(), "end " + std::to_string(drive));
    for (std::size_t k = 1; k + 1 < handler.calls.size(); ++k) {
        EXPECT_EQ(handler.calls[k], "perform " + std::to_string(drive));
    }
    ASSERT_FALSE(handler.performed.empty());
    EXPECT_NEAR(handler.performed.back(), fifth, 1e-5);
    EXPECT_NEAR(plugin.controller().getParamNormalized(drive), fifth, 1e-5);
}

// A host whose frame lends no run loop, or that sets no frame, cannot drive the editor: the view
// refuses to be attached and registers nothing.
TEST_F(Vst3Gui, RefusesAHostWithoutARunLoop) {
    class BareFrame final : public HostObject<vst3::IPlugFrame> {
    public:
        vst3::tresult queryInterface(const vst3::Tuid iid, void** object) override {
            *object = nullptr;
            if (vst3::sameUid(iid, vst3::iidIPlugFrame) || vst3::sameUid(iid, vst3::iidFUnknown)) {
                *object = this;
                return vst3::resultOk;
            }
            return vst3::noInterface;
        }
        vst3::tresult resizeView(vst3::IPlugView*, vst3::ViewRect*) override {
            return vst3::resultFalse;
        }
    };
    Display* host = XOpenDisplay(nullptr);
    ASSERT_NE(host, nullptr);
    const Window parent = openHostWindow(host);
    for (const bool withFrame : {false, true}) {
        SCOPED_TRACE(withFrame ? "a frame without a run loop" : "no frame");
        Vst3Instance plugin(module, className());
        vst3::IPlugView* view = plugin.controller().createView(vst3::editorViewName);
        ASSERT_NE(view, nullptr);
        BareFrame frame;
        if (withFrame) {
            view->setFrame(&frame);
        }
        EXPECT_EQ(
            view->attached(reinterpret_cast<void*>(parent), vst3::platformTypeX11EmbedWindowID),
            vst3::resultFalse);
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(host, parent, &root, &up, &children, &count);
        XFree(children);
        EXPECT_EQ(count, 0u) << "no window of the editor's";
        view->setFrame(nullptr);
        view->release();
    }
    XDestroyWindow(host, parent);
    XCloseDisplay(host);
}

} // namespace
} // namespace orvane::test
