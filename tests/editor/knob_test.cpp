#include "editor/Finish.h"
#include "editor/KnobFrame.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvane::editor {
namespace {

using gfx::Bitmap;

class Knobs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { finishImages(ORVANE_FINISH_DIR); }

    // The frame for a position, drawn at the given scale.
    static std::unique_ptr<Bitmap> render(float position, double scale) {
        auto b = std::make_unique<Bitmap>(knobImageSize, scale);
        b->draw([&] { knobFrame(position)->draw({0, 0, 64, 64}); });
        return b;
    }
    // The pointer's brass: light and warm.
    static bool brass(const Bitmap::Rgba& p) { return luma(p) > 0.5 && p.red > p.blue + 30; }
};

TEST_F(Knobs, FramesQuantiseAndClamp) {
    struct Case {
        float position;
        std::uint32_t frame;
    };
    const Case cases[] = {{0.5f, 90},    {0, 0},      {1, 180},     {-0.2f, 0},
                          {1.7f, 180},   {0.25f, 45}, {0.75f, 135}, {1.0f / 180, 1},
                          {0.4972f, 89}, {-1e30f, 0}, {1e30f, 180}};
    for (const Case& c : cases) {
        EXPECT_EQ(knobFrameIndex(c.position), c.frame) << c.position;
    }
    // A position whose product with 180 is exactly n + 0.5 rounds up to n + 1.
    int halves = 0;
    for (int n = 0; n < 180; ++n) {
        float p = std::nextafter((static_cast<float>(n) + 0.5f) / 180.0f, 0.0f);
        for (int step = 0; step < 3; ++step, p = std::nextafter(p, 1.0f)) {
            if (p * 180.0f == static_cast<float>(n) + 0.5f) {
                EXPECT_EQ(knobFrameIndex(p), static_cast<std::uint32_t>(n + 1)) << p;
                ++halves;
            }
        }
    }
    EXPECT_GT(halves, 100);

    EXPECT_DOUBLE_EQ(knobFrameRotation(0), -135 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(knobFrameRotation(90), 0);
    EXPECT_DOUBLE_EQ(knobFrameRotation(180), 135 * std::numbers::pi / 180);
    EXPECT_NEAR(knobFrameRotation(9) - knobFrameRotation(0), 13.5 * std::numbers::pi / 180, 1e-12);
}

TEST_F(Knobs, CacheKeepsOneImagePerFrame) {
    const auto image = knobFrame(0.5f);
    EXPECT_EQ(knobFrame(0.501f), image);
    EXPECT_EQ(knobFrame(0.5f), image);
    EXPECT_NE(knobFrame(0.51f), image);
    EXPECT_EQ(knobFrame(-3), knobFrame(0));
    EXPECT_EQ(image->size().width, 64);
    for (std::uint32_t k = 0; k < knobFrames; ++k) {
        knobFrame(static_cast<float>(k) / 180.0f);
    }
    EXPECT_EQ(knobFramesMade(), 181u);
    for (float p = -0.5f; p < 1.5f; p += 0.001f) {
        knobFrame(p);
    }
    EXPECT_EQ(knobFramesMade(), 181u);
}

TEST_F(Knobs, PointerOfTheMiddleFrameStandsUp) {
    const double scale = 4;
    const auto b = render(0.5f, scale);
    // Brass down the middle from y 9 to 23; below the rim glint each row's brass is one pointer
    // wide and centred on x = 32.
    for (double y = 9; y <= 23; y += 0.5) {
        const int row = static_cast<int>(y * scale);
        EXPECT_TRUE(brass(b->pixel(32 * scale, row))) << "no pointer at y " << y;
        if (y < 10) {
            continue;
        }
        double sum = 0, count = 0;
        for (int x = 26 * scale; x < 38 * scale; ++x) {
            if (brass(b->pixel(x, row))) {
                sum += x + 0.5;
                ++count;
            }
        }
        ASSERT_GT(count, 0) << "y " << y;
        EXPECT_NEAR(sum / count / scale, 32, 0.35) << "y " << y;
        EXPECT_LE(count / scale, 2.6) << "y " << y;
    }
    // It ends there: the shadowed caps, then no brass.
    for (double y : {5.5, 26.5, 40.0}) {
        EXPECT_FALSE(brass(b->pixel(32 * scale, static_cast<int>(y * scale)))) << y;
    }
}

TEST_F(Knobs, PointerFollowsThePosition) {
    for (float position : {0.0f, 0.25f, 0.75f, 1.0f}) {
        const auto b = render(position, 2);
        const double theta = (position * 270 - 135) * std::numbers::pi / 180;
        const auto at = [&](double angle, double radius) {
            return b->pixel(static_cast<int>(2 * (32 + radius * std::sin(angle))),
                            static_cast<int>(2 * (32 - radius * std::cos(angle))));
        };
        EXPECT_TRUE(brass(at(theta, 16))) << position;
        EXPECT_FALSE(brass(at(theta + std::numbers::pi, 16))) << position;
        EXPECT_FALSE(brass(at(0, 16))) << position;
    }
}

TEST_F(Knobs, KnobIsOpaqueInsideItsSkirtAndClearOutside) {
    const auto b = render(0.3f, 2);
    EXPECT_EQ(b->pixel(64, 64).alpha, 255);
    // The skirt's radius swings between about 25.4 and 28.8 points; the cap inside it is 24.3.
    for (double angle = 0; angle < 2 * std::numbers::pi; angle += 0.1) {
        EXPECT_EQ(b->pixel(static_cast<int>(2 * (32 + 24 * std::sin(angle))),
                           static_cast<int>(2 * (32 - 24 * std::cos(angle))))
                      .alpha,
                  255);
        EXPECT_EQ(b->pixel(static_cast<int>(2 * (32 + 30 * std::sin(angle))),
                           static_cast<int>(2 * (32 - 30 * std::cos(angle))))
                      .alpha,
                  0);
    }
}

} // namespace
} // namespace orvane::editor
