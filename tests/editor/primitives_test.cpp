#include "editor/Primitives.h"
#include "support/Pixels.h"

#include "platform/gfx/Text.h"

#include <gtest/gtest.h>

namespace orvane::editor {
namespace {

using gfx::Bitmap;
using gfx::Path;

// Every test in this process draws with the finish images the build made.
class Primitives : public ::testing::Test {
protected:
    static void SetUpTestSuite() { finishImages(ORVANE_FINISH_DIR); }
};

Path rect(double x, double y, double w, double h) {
    return Path::roundedRect({x, y, w, h}, 0, 0);
}

TEST_F(Primitives, PackedColoursFillAndGradient) {
    const gfx::Color c = packed(0x211D16);
    EXPECT_EQ(c.red, 33 / 255.0);
    EXPECT_EQ(c.green, 29 / 255.0);
    EXPECT_EQ(c.blue, 22 / 255.0);
    EXPECT_EQ(packed(0xFF211D16, 0.5).red, c.red);
    EXPECT_EQ(packed(0xFF211D16, 0.5).alpha, 0.5);

    Bitmap b({60, 60}, 2);
    b.draw([] {
        fill(rect(0, 0, 10, 10), 0x7F211D16, 1.0);
        gradient(Path::oval({20, 10, 20, 40}), 0xFF0000, 0x0000FF);
        // The gradient's clip is gone.
        fill(rect(50, 0, 10, 60), 0x00FF00, 0.5);
    });
    EXPECT_TRUE(near(b.pixel(10, 10), {33, 29, 22, 255}));
    const Bitmap::Rgba top = b.pixel(60, 22), bottom = b.pixel(60, 98);
    EXPECT_GT(top.red, 220) << top;
    EXPECT_GT(bottom.blue, 220) << bottom;
    EXPECT_EQ(b.pixel(42, 22).alpha, 0) << "outside the oval";
    EXPECT_TRUE(near(b.pixel(110, 100), {0, 255, 0, 128}));
}

TEST_F(Primitives, BorderLeavesItsWidthOnThePath) {
    Path p = rect(4, 4, 20, 20);
    Bitmap b({30, 30}, 1);
    b.draw([&] { border(p, 0xFFFFFF, 3, 1.0); });
    EXPECT_EQ(p.lineWidth(), 3);
    EXPECT_TRUE(near(b.pixel(4, 14), {255, 255, 255, 255}));
    EXPECT_EQ(b.pixel(14, 14).alpha, 0);
}

TEST_F(Primitives, HardwareShadowFallsSoftlyBelowAndRight) {
    Bitmap b({80, 80}, 2);
    b.draw([] { hardwareShadow(rect(20, 20, 30, 30), 5, 4); });
    EXPECT_TRUE(near(b.pixel(70, 70), {0x18, 0x15, 0x10, 255}));
    // Below the shape: dense near its edge, fading out within the blur.
    const int near = b.pixel(70, 104).alpha, mid = b.pixel(70, 110).alpha,
              far = b.pixel(70, 118).alpha;
    EXPECT_GT(near, 100);
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, far);
    EXPECT_GT(mid, 0);
    EXPECT_LT(near, 0.78 * 255 + 2);
    // The offset is one point right and four down: above and left the shadow is thinner.
    EXPECT_GT(b.pixel(104, 70).alpha, b.pixel(34, 70).alpha);
    EXPECT_GT(b.pixel(70, 104).alpha, b.pixel(70, 36).alpha);
    const Bitmap::Rgba shade = b.pixel(70, 104);
    EXPECT_LE(shade.red, 14);
}

TEST_F(Primitives, CaptionsCentreOnXAndHangFromY) {
    for (bool serif : {false, true}) {
        const auto inked = [](const Bitmap::Rgba& p) {
            return p.alpha > 100;
        };
        Bitmap centred({300, 60}, 2);
        centred.draw([&] { caption("LEVEL 1983", 150, 20, 16, 0xFFFFFF, 1.2, serif, true); });
        const gfx::InkBox box = boxOf(centred, inked);
        ASSERT_FALSE(box.empty());
        // Side bearings and the trailing letter space leave a point or two of slack.
        EXPECT_NEAR((box.left + box.right) / 4.0, 150, 2.5) << serif;
        EXPECT_GE(box.top, 2 * 20 - 1);
        EXPECT_LT(box.bottom, 2 * (20 + 22));
        Bitmap b({300, 60}, 2);
        b.draw([&] { caption("A", 10, 5, 10, 0xFFFFFF, 0, serif, false); });
        const gfx::InkBox letter = boxOf(b, inked);
        EXPECT_GE(letter.left, 18);
        EXPECT_LE(letter.left, 2 * 10 + 4);
        EXPECT_GE(letter.top, 10);
    }
}

TEST_F(Primitives, EngravedDrawsShadowAboveHighlightBelowFaceLast) {
    Bitmap b({80, 80}, 4);
    b.draw([] { engraved("I", 20, 10, 48, 0, false); });
    const gfx::InkBox ink = boxOf(b, [](const Bitmap::Rgba& p) { return p.alpha > 200; });
    ASSERT_FALSE(ink.empty());
    const int x = (ink.left + ink.right) / 2;
    int first = -1, last = -1;
    for (int y = 0; y < b.pixelHeight(); ++y) {
        if (b.pixel(x, y).alpha > 200) {
            last = y;
            first = first < 0 ? y : first;
        }
    }
    EXPECT_TRUE(near(b.pixel(x, first), {0x21, 0x1E, 0x15, 255}, 30)) << b.pixel(x, first);
    EXPECT_TRUE(near(b.pixel(x, (first + last) / 2), {0xDA, 0xC6, 0xA0, 255}, 2));
    EXPECT_TRUE(near(b.pixel(x, last), {0x77, 0x70, 0x5A, 255}, 30)) << b.pixel(x, last);
    // The edges are 0.65 point thick: about 2.6 pixels here.
    EXPECT_LT(luma(b.pixel(x, first + 4)), luma(b.pixel(x, first + 5)) + 0.5);
    EXPECT_TRUE(near(b.pixel(x, first + 4), {0xDA, 0xC6, 0xA0, 255}, 30)) << b.pixel(x, first + 4);
}

TEST_F(Primitives, MaterialMapsTheReferenceFrame) {
    const gfx::Rect r = finishRegion({3966, 1586}, {85, 177, 34, 34});
    EXPECT_EQ(r.x, 170);
    EXPECT_EQ(r.y, 354);
    EXPECT_EQ(r.width, 68);
    EXPECT_EQ(r.height, 68);

    Bitmap b({100, 40}, 2);
    b.draw([] {
        // The meter's paper, the chassis metal (any finish value but 0), and nothing at all at
        // fraction 0.
        material({0, 0, 40, 40}, {1400, 420, 60, 40}, 1.0, gfx::CompositingOperation::sourceOver,
                 FinishSource::hardware);
        material({40, 0, 30, 40}, {500, 400, 60, 40}, 1.0, gfx::CompositingOperation::sourceOver,
                 static_cast<FinishSource>(7));
        material({70, 0, 30, 40}, {500, 400, 60, 40}, 0.0, gfx::CompositingOperation::sourceOver,
                 FinishSource::chassis);
    });
    const Bitmap::Rgba paper = b.pixel(40, 40), metal = b.pixel(110, 40);
    EXPECT_GT(luma(paper), 0.7) << paper;
    EXPECT_EQ(paper.alpha, 255);
    EXPECT_LT(luma(metal), 0.5) << metal;
    EXPECT_GT(luma(metal), 0.15) << metal;
    EXPECT_EQ(b.pixel(170, 40).alpha, 0);
}

TEST_F(Primitives, ScrewShowsTheArtworksSlotOverItsDropDisc) {
    Bitmap b({40, 40}, 4);
    b.draw([] { screw(20, 20, 9); });
    // The drop disc shows below the head.
    const Bitmap::Rgba disc = b.pixel(80, static_cast<int>(4 * 30.3));
    EXPECT_GT(disc.alpha, 150);
    EXPECT_LT(luma(disc), 0.1);
    // Down the middle of the head: bright metal, then the dark slot, then metal again.
    double darkest = 1, brightest = 0;
    for (int y = 4 * 13; y < 4 * 27; ++y) {
        darkest = std::min(darkest, luma(b.pixel(80, y)));
        brightest = std::max(brightest, luma(b.pixel(80, y)));
    }
    EXPECT_LT(darkest, 0.15);
    EXPECT_GT(brightest, 0.55);
}

} // namespace
} // namespace orvane::editor
