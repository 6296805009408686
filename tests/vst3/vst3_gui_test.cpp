// The editor through the controller's view, shown as a Linux host shows it: attached to a window
// of the host's on a virtual display of the test's own, with the host's frame set first and the
// run loop it lends driving it (the timer it registers, the X connection it watches). It runs
// the cases every format's editor runs (support/EditorCases.h), a drag reaching the host's
// component handler as an edit, and takes a new scale while shown; what it registered is gone
// once it is removed; and a host without a run loop cannot show it.
#include "Vst3Host.h"
#include "support/EditorCases.h"
#include "support/EditorRig.h"
#include "support/NewScaleCases.h"

#include <chrono>
#include <string>
#include <thread>

namespace orvane::test {

// The VST 3 host of the editor rig: one instance of the class from the built module, with the
// host's component handler, and its view with the host's frame set, scaled and attached; removed
// and released at the end, with nothing left registered.
class Vst3ViewHost {
public:
    using Options = EditorOptions;

    explicit Vst3ViewHost(const Options&) {
        EXPECT_EQ(plugin.controller().setComponentHandler(&handler), vst3::resultOk);
    }
    ~Vst3ViewHost() {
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
    }
    Vst3ViewHost(const Vst3ViewHost&) = delete;
    Vst3ViewHost& operator=(const Vst3ViewHost&) = delete;

    bool attach(Window parent, double scale) {
        if (view_ == nullptr) {
            view_ = plugin.controller().createView(vst3::editorViewName);
            if (view_ == nullptr || view_->isPlatformTypeSupported(
                                        vst3::platformTypeX11EmbedWindowID) != vst3::resultTrue) {
                ADD_FAILURE() << "no editor";
                return false;
            }
            void* scaling = nullptr;
            if (view_->queryInterface(vst3::iidIPlugViewContentScaleSupport.data(), &scaling) ==
                vst3::resultOk) {
                scaler_ = static_cast<vst3::IPlugViewContentScaleSupport*>(scaling);
                if (scale > 0) {
                    scaleTaken = scaler_->setContentScaleFactor(float(scale)) == vst3::resultOk;
                }
            }
            view_->setFrame(&frame);
        }
        attached_ = view_->attached(reinterpret_cast<void*>(parent),
                                    vst3::platformTypeX11EmbedWindowID) == vst3::resultOk;
        return attached_;
    }

    void turn() { frame.turn(); }
    void wait() {
        std::this_thread::sleep_for(std::chrono::milliseconds(35));
        turn();
    }

    // Every exposed parameter, as the host's points at a block's first frame or set on the
    // controller between blocks.
    void set(const ParameterVector& values, bool inABlock) {
        std::vector<Point> points;
        for (const std::uint32_t id : variant.exposed) {
            points.push_back({0, id, plugin.controller().plainParamToNormalized(id, values[id])});
        }
        if (inABlock) {
            plugin.process({std::vector<float>(256, 0.0f), std::vector<float>(256, 0.0f)}, points);
            return;
        }
        for (const Point& p : points) {
            EXPECT_EQ(plugin.controller().setParamNormalized(p.id, p.normalised), vst3::resultOk);
        }
    }
    std::optional<std::pair<int, int>> size() {
        vst3::ViewRect size{};
        if (view_->getSize(&size) != vst3::resultOk) {
            return std::nullopt;
        }
        return std::pair{size.right - size.left, size.bottom - size.top};
    }
    std::optional<bool> scaleTaken;
    bool resizable() { return view_->canResize() == vst3::resultTrue; }
    std::optional<bool> takesSize(int width, int height) {
        vst3::ViewRect offered{0, 0, width, height};
        return view_->onSize(&offered) == vst3::resultOk;
    }
    // The component handler's calls, each value plain.
    std::vector<Edit> heard() {
        std::vector<Edit> edits;
        std::size_t performed = 0;
        for (const std::string& call : handler.calls) {
            const std::size_t space = call.find(' ');
            const auto id = std::uint32_t(std::stoul(call.substr(space + 1)));
            const std::string kind = call.substr(0, space);
            edits.push_back({kind == "begin" ? Edit::begin
                             : kind == "end" ? Edit::end
                                             : Edit::value,
                             id,
                             kind == "perform" ? plugin.controller().normalizedParamToPlain(
                                                     id, handler.performed[performed++])
                                               : 0});
        }
        handler.calls.clear();
        handler.performed.clear();
        return edits;
    }
    std::optional<double> held(std::uint32_t id) {
        return plugin.controller().normalizedParamToPlain(
            id, plugin.controller().getParamNormalized(id));
    }

    bool rescale(double scale) {
        return scaler_ != nullptr && scaler_->setContentScaleFactor(float(scale)) == vst3::resultOk;
    }
    std::vector<std::pair<int, int>> resizeRequests() {
        return {frame.resizeRequests.begin(), frame.resizeRequests.end()};
    }
    std::size_t timers() { return frame.timers.size(); }
    std::size_t watched() { return frame.watched.size(); }

    Vst3Module module{Vst3Module::builtModule()};
    // The host's handler outlives the plug-in it is given to, which lets go of it as it goes.
    ComponentHandler handler;
    Vst3Instance plugin{module, std::string(variant.name)};
    Frame frame;

private:
    vst3::IPlugView* view_ = nullptr;
    vst3::IPlugViewContentScaleSupport* scaler_ = nullptr;
    bool attached_ = false;
};

namespace {

std::string className() {
    return std::string(variant.name);
}

class Vst3Gui : public ::testing::Test {
protected:
    VirtualDisplay display;
    Vst3Module module{Vst3Module::builtModule()};
};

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

INSTANTIATE_TYPED_TEST_SUITE_P(Vst3Editor, Editor, Vst3ViewHost);
INSTANTIATE_TYPED_TEST_SUITE_P(Vst3Editor, EditorOnANewScale, Vst3ViewHost);

} // namespace orvane::test
