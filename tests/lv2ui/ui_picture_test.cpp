// What the UI's window shows for the values the host sends to its ports: the same picture the
// panel draws offscreen for those values, with a bypassed plug-in's meters at rest.
#include "PanelPictures.h"
#include "UiRig.h"
#include "core/RenderDriver.h"

#include <cmath>

namespace orvane::test {
namespace {

struct Send {
    std::uint32_t port;
    float value;
};

// The parameters' values on their ports, in port order.
std::vector<Send> onPorts(const ParameterVector& values) {
    std::vector<Send> sends;
    for (std::uint32_t id = 0; id < parameterCount; ++id) {
        if (lv2::controlPortOf(id) >= 0) {
            sends.push_back({std::uint32_t(lv2::controlPortOf(id)), values[id]});
        }
    }
    return sends;
}

// What a UI shows once the host has sent it `sends`, in order, and its needle has settled;
// nothing when there is no UI.
Screen shownAfter(const std::vector<Send>& sends) {
    UiRig rig;
    if (rig.format.handle() == nullptr) {
        ADD_FAILURE() << "no UI";
        return {};
    }
    for (const Send& s : sends) {
        rig.format.send(s.port, s.value);
    }
    rig.run(45); // the needle closes 43 % a poll
    return rig.grab();
}

class UiPicture : public ::testing::Test {
protected:
    VirtualDisplay display;
};

TEST_F(UiPicture, ShowsWhatThePortsHold) {
    struct Case {
        const char* what;
        std::vector<Send> sends; // in order
        ParameterVector shown;
        Meters meters; // what the needle and lamp show
    };
    using namespace parameter;
    std::vector<Case> cases{
        {"nothing sent yet: the defaults, meters at rest", {}, defaultValues, {-40, 0}},
        {"knobs at 80 %, low cut on, meters live",
         onPorts(atTravel(0.8f)),
         atTravel(0.8f),
         {1, 3.5f}},
        {"bypassed: meters at rest whatever is published",
         onPorts(atTravel(0.2f)),
         atTravel(0.2f),
         {-40, 0}},
    };
    cases[1].sends.push_back({lv2::vuPort, 1});
    cases[1].sends.push_back({lv2::gainReductionPort, 3.5f});
    cases[1].sends.push_back({lv2::enabledPort, 1});
    cases[2].sends.push_back({lv2::vuPort, 3});
    cases[2].sends.push_back({lv2::gainReductionPort, 10});
    cases[2].sends.push_back({lv2::enabledPort, 0});

    // Out of range is held to the range; not a number is no reading at all.
    Case odd{"out of range and not a number", {}, atTravel(0.5f), {-10, 7}};
    odd.sends = onPorts(atTravel(0.5f));
    odd.sends.push_back({std::uint32_t(lv2::controlPortOf(knobs[0])), 1e6f});
    odd.shown[knobs[0]] = definitions[knobs[0]].maximum;
    odd.sends.push_back({std::uint32_t(lv2::controlPortOf(knobs[1])), NAN});
    odd.sends.push_back({lv2::vuPort, -10});
    odd.sends.push_back({lv2::vuPort, INFINITY});
    odd.sends.push_back({lv2::gainReductionPort, 7});
    odd.sends.push_back({lv2::enabledPort, NAN});
    cases.push_back(odd);

    const auto resting = panelPicture(defaultValues, {-40, 0}, 1);
    std::vector<std::unique_ptr<gfx::Bitmap>> expected;
    for (const Case& c : cases) {
        expected.push_back(panelPicture(c.shown, c.meters, 1));
    }
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        if (k > 0) {
            // Otherwise matching would prove nothing.
            ASSERT_GT(differing(*expected[k], *resting), 500);
        }
        EXPECT_TRUE(shows(shownAfter(c.sends), *expected[k]));
    }
}

// A host that opens the UI before the plug-in has run sends its output ports' buffers as they
// started: 0.0, which would read as 0 VU. Once the plug-in has published a level, 0 VU is 0 VU.
TEST_F(UiPicture, MetersBeforeTheFirstBlockReadAsRest) {
    struct Case {
        const char* what;
        std::vector<Send> sends; // in order
        bool atZero;             // the needle at 0 VU, else at rest
    };
    const Case cases[] = {
        {"0.0 on both meters before any block",
         {{lv2::vuPort, 0}, {lv2::gainReductionPort, 0}},
         false},
        {"0 VU after a level", {{lv2::vuPort, -20}, {lv2::vuPort, 0}}, true},
        {"0 VU after the first silent block",
         {{lv2::vuPort, metersAtRest.level}, {lv2::vuPort, 0}},
         true},
    };
    const auto resting = panelPicture(defaultValues, {-40, 0}, 1);
    const auto atZero = panelPicture(defaultValues, {0, 0}, 1);
    // Otherwise matching would prove nothing.
    ASSERT_GT(differing(*atZero, *resting), 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(shows(shownAfter(c.sends), c.atZero ? *atZero : *resting));
    }
}

} // namespace
} // namespace orvane::test
