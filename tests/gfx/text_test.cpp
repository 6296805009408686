#include "support/Pixels.h"

#include "platform/gfx/Text.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(Text, PlatformNamesMapToInstalledFaces) {
    for (const char* name : {"Baskerville-Bold", "AvenirNext-DemiBold"}) {
        const auto font = Font::named(name, 16);
        ASSERT_TRUE(font) << name << " has no installed stand-in";
        EXPECT_EQ(font->size, 16);
    }
    EXPECT_EQ(Font::named("Baskerville-Bold", 9)->weight, FontWeight::bold);
    EXPECT_FALSE(Font::named("NoSuchFont-Black", 12));
}

TEST(Text, KernWidensTheMeasureAndDrawingStaysInIt) {
    const TextAttributes plain{Font::system(20, FontWeight::semibold), Color::srgb(1, 1, 1), 0};
    TextAttributes spaced = plain;
    spaced.kern = 3;
    const Size a = measureText("HHHH", plain);
    const Size b = measureText("HHHH", spaced);
    EXPECT_GT(a.width, 30);
    EXPECT_GT(a.height, 15);
    EXPECT_NEAR(b.width - a.width, 4 * 3, 3.5);
    EXPECT_EQ(measureText("", plain).width, 0);

    Bitmap bitmap({200, 60}, 2);
    bitmap.draw([&] { drawText("HHHH", {50, 10}, spaced); });
    const InkBox ink = boxOf(bitmap, [](const Bitmap::Rgba& p) { return p.alpha > 128; });
    ASSERT_FALSE(ink.empty()) << "no ink";
    const int left = ink.left, right = ink.right, top = ink.top, bottom = ink.bottom;
    EXPECT_GE(left, 100);
    EXPECT_LE(right, 2 * (50 + b.width));
    EXPECT_GT(right - left, 2 * (b.width - 12));
    EXPECT_GE(top, 20);
    EXPECT_LE(bottom, 2 * (10 + b.height));
}

TEST(Text, CentredLinesSitHalfTheirMeasureLeftOfX) {
    for (const double kern : {0.0, 2.5}) {
        const TextAttributes a{Font::system(13, FontWeight::semibold), Color::srgb(1, 1, 1), kern};
        const double width = measureText("GAIN 1.00 kHz", a).width;
        for (const double scale : {1.0, 2.0}) {
            Bitmap centred({200, 40}, scale), placed({200, 40}, scale);
            centred.draw([&] { drawText("GAIN 1.00 kHz", {100.3, 8}, a, true); });
            placed.draw([&] { drawText("GAIN 1.00 kHz", {100.3 - width / 2, 8}, a); });
            int differing = 0;
            for (int y = 0; y < centred.pixelHeight(); ++y) {
                for (int x = 0; x < centred.pixelWidth(); ++x) {
                    differing += !near(centred.pixel(x, y), placed.pixel(x, y), 0);
                }
            }
            EXPECT_EQ(differing, 0) << "kern " << kern << " at " << scale << "x";
        }
    }
}

} // namespace
} // namespace gfx
