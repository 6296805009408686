// Runs without finish images and, through the test's font configuration, without the panel's
// named fonts: the picture must still come out, with its flat layers and fallback text.
#include "PanelPicture.h"
#include "editor/Finish.h"
#include "editor/KnobFrame.h"
#include "platform/gfx/Text.h"

#include <gtest/gtest.h>

namespace orvane::editor {
namespace {

using gfx::luma;

TEST(Degraded, PanelDrawsItsFlatLayersAndFallbackText) {
    ASSERT_FALSE(gfx::Font::named("Baskerville-Bold", 12)) << "the named fonts should be hidden";
    ASSERT_FALSE(gfx::Font::named("AvenirNext-DemiBold", 12));
    finishImages(std::filesystem::path(ORVANE_FINISH_DIR) / "absent");
    ASSERT_TRUE(finishImages().hardware.empty());
    ASSERT_FALSE(finishImages().chassis);

    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        const PanelPicture picture(variant);
        // No meter artwork: only the dark shape under it.
        EXPECT_LT(luma(picture.at(937, 150)), 0.12);
        // The face gradient remains, lighter at the top than at the bottom.
        EXPECT_GT(luma(picture.at(950, 20)), luma(picture.at(950, 290)));
        EXPECT_GT(luma(picture.at(950, 290)), 0.2);
        // A screw is its plain gradient head: lightening and darkening smoothly, no slot.
        double previous = 1;
        for (double y = 15; y < 29; y += 0.5) {
            const double l = luma(picture.at(22, y));
            EXPECT_LE(l, previous + 0.02) << "y " << y;
            previous = l;
        }
        // Ticks and labels in the fallback sans are still there.
        EXPECT_EQ(picture.brightRuns(knobCentre(variant, 0).x, 40, 0.45).size(), 21u);
        EXPECT_TRUE(picture.inked({knobCentre(variant, 0).x - 10, 217, 20, 10}, 0.6));
        EXPECT_TRUE(picture.inked({330, 33, 60, 20}, 0.6)) << "title";
    }
}

TEST(Degraded, KnobKeepsItsPointerWithoutTheCapTexture) {
    finishImages(std::filesystem::path(ORVANE_FINISH_DIR) / "absent");
    gfx::Bitmap b(knobImageSize, 2);
    b.draw([] { knobFrame(0.5f)->draw({0, 0, 64, 64}); });
    const gfx::Bitmap::Rgba pointer = b.pixel(64, 32);
    EXPECT_GT(luma(pointer), 0.5);
    EXPECT_GT(pointer.red, pointer.blue + 30);
    EXPECT_EQ(b.pixel(64, 100).alpha, 255);
}

} // namespace
} // namespace orvane::editor
