#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/ui/OffscreenWindow.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewFactory.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gfx::Point;
using gfx::Rect;

// Records what the window tells it; draws a red square 10 points from its origin's corner.
class Probe : public ui::View, public ui::ToolTipOwner {
public:
    Probe(bool flipped, bool responder = true)
        : View({0, 0, 200, 100}), flipped_(flipped), responder_(responder) {}

    bool isFlipped() const override { return flipped_; }
    bool acceptsFirstResponder() const override { return responder_; }
    void viewDidMoveToWindow() override { moves.push_back(window()); }
    void drawRect(Rect) override {
        gfx::Color::srgb(1, 0, 0).setFill();
        gfx::Path::roundedRect({10, 10, 20, 20}, 0, 0).fill();
    }
    void mouseDown(const ui::MouseEvent& e) override { record('d', e); }
    void mouseDragged(const ui::MouseEvent& e) override { record('m', e); }
    void mouseUp(const ui::MouseEvent& e) override { record('u', e); }

    std::string stringForToolTip(View& view, ui::ToolTipTag tag, Point, void* data) override {
        EXPECT_EQ(&view, this);
        return "tag " + std::to_string(tag) + " data " +
               std::to_string(reinterpret_cast<std::intptr_t>(data));
    }

    struct Seen {
        char kind;
        Point local;
        int clicks;
        std::uint32_t modifiers;
    };
    std::vector<Seen> seen;
    std::vector<ui::Window*> moves;

private:
    void record(char kind, const ui::MouseEvent& e) {
        seen.push_back(
            {kind, convertPointFromWindow(e.locationInWindow), e.clickCount, e.modifierFlags});
    }
    bool flipped_, responder_;
};

TEST(View, MouseEventsArriveInTheViewsOwnCoordinates) {
    for (const bool flipped : {true, false}) {
        auto probe = std::make_shared<Probe>(flipped);
        ui::OffscreenWindow window(probe);
        window.mouseDown({30, 20}, 2, ui::modifierOption);
        window.mouseDragged({31, 5}, ui::modifierShift);
        window.mouseUp({31, 5});
        ASSERT_EQ(probe->seen.size(), 3u);
        const double y0 = flipped ? 20 : 80, y1 = flipped ? 5 : 95;
        EXPECT_EQ(probe->seen[0].kind, 'd');
        EXPECT_EQ(probe->seen[0].local.x, 30);
        EXPECT_EQ(probe->seen[0].local.y, y0);
        EXPECT_EQ(probe->seen[0].clicks, 2);
        EXPECT_EQ(probe->seen[0].modifiers, ui::modifierOption);
        EXPECT_EQ(probe->seen[1].kind, 'm');
        EXPECT_EQ(probe->seen[1].local.y, y1);
        EXPECT_EQ(probe->seen[1].modifiers, ui::modifierShift);
        EXPECT_EQ(probe->seen[2].kind, 'u');
    }
}

TEST(View, DrawsWithItsOriginWhereItsFlippednessPutsIt) {
    struct Case {
        bool flipped;
        Point red;   // inside the square, device pixels at 2x, y down
        Point clear; // where the square would be with the other origin
    };
    const Case cases[] = {{true, {40, 40}, {40, 160}}, {false, {40, 160}, {40, 40}}};
    for (const Case& c : cases) {
        ui::OffscreenWindow window(std::make_shared<Probe>(c.flipped));
        const auto bitmap = window.render(2);
        EXPECT_EQ(bitmap->pixelWidth(), 400);
        EXPECT_EQ(bitmap->pixelHeight(), 200);
        EXPECT_TRUE(gfx::near(bitmap->pixel(int(c.red.x), int(c.red.y)), {255, 0, 0, 255}));
        EXPECT_EQ(bitmap->pixel(int(c.clear.x), int(c.clear.y)).alpha, 0);
        EXPECT_FALSE(window.contentView()->needsDisplay());
    }
}

TEST(View, HearsEveryMoveBetweenWindows) {
    auto probe = std::make_shared<Probe>(true);
    {
        ui::OffscreenWindow first(probe);
        ui::OffscreenWindow second(probe); // takes it from the first
        EXPECT_EQ(first.contentView(), nullptr);
        second.setContentView(nullptr);
        second.setContentView(probe);
        ASSERT_EQ(probe->moves.size(), 4u);
        EXPECT_EQ(probe->moves[0], &first);
        EXPECT_EQ(probe->moves[1], &second);
        EXPECT_EQ(probe->moves[2], nullptr);
        EXPECT_EQ(probe->moves[3], &second);
    }
    EXPECT_EQ(probe->moves.back(), nullptr); // the window went away
    EXPECT_EQ(probe->window(), nullptr);
}

TEST(View, NeedsDisplayReachesTheWindow) {
    struct Watching : ui::OffscreenWindow {
        using OffscreenWindow::OffscreenWindow;
        void displayNeeded(gfx::Rect) override { ++requests; }
        int requests = 0;
    };
    auto probe = std::make_shared<Probe>(true);
    Watching window(nullptr);
    window.setContentView(probe);
    const int before = window.requests;
    probe->setNeedsDisplay(true);
    EXPECT_EQ(window.requests, before + 1);
    EXPECT_TRUE(probe->needsDisplay());
}

TEST(View, OnlyAViewThatAcceptsBecomesFirstResponder) {
    for (const bool accepts : {true, false}) {
        auto probe = std::make_shared<Probe>(true, accepts);
        ui::OffscreenWindow window(probe);
        EXPECT_EQ(window.makeFirstResponder(probe.get()), accepts);
        EXPECT_EQ(window.firstResponder(), accepts ? probe.get() : nullptr);
    }
}

TEST(View, ToolTipComesFromTheFirstRegionHoldingThePoint) {
    Probe probe(true);
    const auto a = probe.addToolTipRect({10, 10, 20, 20}, &probe, reinterpret_cast<void*>(7));
    const auto b = probe.addToolTipRect({20, 10, 20, 20}, &probe, reinterpret_cast<void*>(9));
    struct Case {
        Point at;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {{10, 10}, "tag " + std::to_string(a) + " data 7"},
        {{25, 29.9}, "tag " + std::to_string(a) + " data 7"},
        {{30, 15}, "tag " + std::to_string(b) + " data 9"}, // right edge of the first is out
        {{40, 15}, std::nullopt},
        {{15, 30}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(probe.toolTipAt(c.at), c.text) << c.at.x << ", " << c.at.y;
    }
    probe.removeAllToolTips();
    EXPECT_EQ(probe.toolTipAt({15, 15}), std::nullopt);
}

struct Named : ui::ViewFactory {
    std::uint32_t interfaceVersion() const override { return 0; }
    std::shared_ptr<ui::View> uiViewForAudioUnit(AudioComponentInstance, gfx::Size) override {
        return std::make_shared<Probe>(true);
    }
    std::string description() const override { return "named"; }
};

TEST(ViewFactoryRegistry, FirstRegistrationOfANameStands) {
    const ui::ViewFactoryClass make = [] {
        return std::unique_ptr<ui::ViewFactory>(new Named);
    };
    EXPECT_TRUE(ui::registerViewFactoryClass("ProbeFactory", make));
    EXPECT_FALSE(ui::registerViewFactoryClass("ProbeFactory", make));
    EXPECT_FALSE(ui::registerViewFactoryClass("NoFactory", nullptr));
    EXPECT_EQ(ui::makeViewFactory("NoFactory"), nullptr);
    const auto factory = ui::makeViewFactory("ProbeFactory");
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->description(), "named");
    EXPECT_EQ(factory->uiViewForAudioUnit(nullptr, {})->frame().width, 200);
}

TEST(OffscreenWindow, TimersKeepFiringDuringADragOnlyInCommonModes) {
    auto probe = std::make_shared<Probe>(true);
    ui::OffscreenWindow window(probe);
    int common = 0, plain = 0;
    auto a = ui::Timer::make(0.1, true, [&common](ui::Timer&) { ++common; });
    auto b = ui::Timer::make(0.1, true, [&plain](ui::Timer&) { ++plain; });
    ui::RunLoop::main().addTimer(a, ui::RunLoopMode::common);
    ui::RunLoop::main().addTimer(b, ui::RunLoopMode::defaultMode);
    window.mouseDown({50, 50});
    window.advance(0.1);
    window.mouseDragged({50, 40});
    window.advance(0.1);
    EXPECT_EQ(common, 2);
    EXPECT_EQ(plain, 0);
    window.mouseUp({50, 40});
    window.advance(0.1);
    EXPECT_EQ(common, 3);
    EXPECT_EQ(plain, 1);
    a->invalidate();
    b->invalidate();
}

} // namespace
