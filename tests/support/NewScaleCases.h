#pragma once

// The case of the formats whose host may set a new scale while the editor is shown (CLAP, VST 3;
// an LV2 UI takes its scale once), on the host of each one's own test (EditorRig.h), which has
// beyond what the rig and EditorCases.h ask of it
//
//   bool rescale(double)                               whether the editor took the new scale
//   std::vector<std::pair<int, int>> resizeRequests()  the sizes the editor asked the host for
//   std::size_t timers(), watched()                    how many timers the host runs for it and
//                                                      how many descriptors it watches
#include "core/Parameters.h"
#include "core/RenderDriver.h"
#include "lv2ui/PanelPictures.h"
#include "lv2ui/VirtualDisplay.h"
#include "support/EditorRig.h"

#include <utility>
#include <vector>

namespace orvane::test {

template <class Format>
class EditorOnANewScale : public ::testing::Test {
protected:
    VirtualDisplay display;
};

TYPED_TEST_SUITE_P(EditorOnANewScale);

// Drawn again at the new scale, the host asked for the new size, and the new connection watched
// in place of the old one.
TYPED_TEST_P(EditorOnANewScale, TakesItWhileShown) {
    EditorRig<TypeParam> rig({.scale = 1});
    ASSERT_TRUE(rig.shown());
    rig.run(2);
    ASSERT_TRUE(rig.format.rescale(2));
    EXPECT_EQ(rig.format.resizeRequests(), (std::vector<std::pair<int, int>>{{2200, 612}}));
    EXPECT_EQ(rig.format.watched(), 1u) << "the new connection watched, the old one not";
    EXPECT_EQ(rig.format.timers(), 1u);
    rig.run(3);
    EXPECT_TRUE(shows(rig.grab(), *panelPicture(defaultValues, {meterRest, 0}, 2)));
}

REGISTER_TYPED_TEST_SUITE_P(EditorOnANewScale, TakesItWhileShown);

} // namespace orvane::test
