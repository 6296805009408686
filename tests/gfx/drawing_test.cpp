#include "support/Pixels.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Shadow.h"
#include "platform/gfx/Transform.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>

namespace gfx {
namespace {

constexpr Bitmap::Rgba clear{0, 0, 0, 0};
constexpr Bitmap::Rgba red{255, 0, 0, 255};
constexpr Bitmap::Rgba blue{0, 0, 255, 255};

void fillRect(Rect r, Color c) {
    c.setFill();
    Path::roundedRect(r, 0, 0).fill();
}

TEST(Drawing, PathsFillStrokeAndClipAtEveryScale) {
    for (double scale : {1.0, 2.0}) {
        Bitmap b({40, 40}, scale);
        ASSERT_EQ(b.pixelWidth(), 40 * scale);
        b.draw([] {
            // An even-odd ring: the hole stays clear.
            Path ring = Path::roundedRect({0, 0, 20, 20}, 0, 0);
            ring.append(Path::roundedRect({5, 5, 10, 10}, 0, 0));
            ring.setWindingRule(WindingRule::evenOdd);
            Color::srgb(33 / 255.0, 29 / 255.0, 22 / 255.0).setFill();
            ring.fill();
            // A clip undone by restore.
            saveGraphicsState();
            Path::roundedRect({20, 20, 10, 20}, 0, 0).addClip();
            fillRect({20, 20, 20, 20}, Color::srgb(1, 0, 0));
            restoreGraphicsState();
            fillRect({20, 0, 20, 10}, Color::srgb(0, 0, 1, 0.5));
            // A round-capped stroke reaches half its width beyond each end.
            Path line;
            line.moveTo({25, 15});
            line.lineTo({35, 15});
            line.setLineWidth(4);
            line.setLineCapStyle(LineCap::round);
            Color::srgb(0, 0, 1).setStroke();
            line.stroke();
        });
        const auto at = [&](double x, double y) {
            return b.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        EXPECT_TRUE(near(at(2, 2), {33, 29, 22, 255})) << at(2, 2);
        EXPECT_TRUE(near(at(10, 10), clear)) << at(10, 10);
        EXPECT_TRUE(near(at(25, 30), red)) << at(25, 30);
        EXPECT_TRUE(near(at(35, 30), clear)) << at(35, 30);
        EXPECT_TRUE(near(at(30, 5), {0, 0, 255, 128})) << at(30, 5);
        EXPECT_TRUE(near(at(35.2, 15), blue)) << at(35.2, 15);
        EXPECT_TRUE(near(at(38, 15), clear)) << at(38, 15);
    }
}

TEST(Drawing, BoundsOfShapes) {
    const Rect oval = Path::oval({3, 4, 10, 6}).bounds();
    EXPECT_DOUBLE_EQ(oval.x, 3);
    EXPECT_DOUBLE_EQ(oval.y, 4);
    EXPECT_DOUBLE_EQ(oval.width, 10);
    EXPECT_DOUBLE_EQ(oval.height, 6);
    Path p;
    p.moveTo({5, 9});
    p.lineTo({-1, 2});
    const Rect r = p.bounds();
    EXPECT_DOUBLE_EQ(r.x, -1);
    EXPECT_DOUBLE_EQ(r.maxY(), 9);
    EXPECT_TRUE(Path().bounds().empty());
}

TEST(Drawing, LinearGradientsAndTheirExtension) {
    struct Case {
        unsigned options;
        bool before, after;
    };
    for (const Case c : {Case{0, false, false}, Case{Gradient::drawsBeforeStart, true, false},
                         Case{Gradient::drawsAfterEnd, false, true}, Case{3, true, true}}) {
        Bitmap b({30, 10}, 1);
        b.draw([&] {
            Gradient(Color::srgb(1, 0, 0), Color::srgb(0, 0, 1))
                .drawFromTo({10, 0}, {20, 0}, c.options);
        });
        EXPECT_TRUE(near(b.pixel(3, 5), c.before ? red : clear)) << c.options;
        EXPECT_TRUE(near(b.pixel(26, 5), c.after ? blue : clear)) << c.options;
        const Bitmap::Rgba mid = b.pixel(15, 5);
        EXPECT_NEAR(mid.red, 128, 16);
        EXPECT_NEAR(mid.blue, 128, 16);
    }
}

TEST(Drawing, LinearGradientBandHoldsOnALargeSurface) {
    Bitmap b({1983, 793}, 2);
    b.draw([] {
        Gradient(Color::srgb(1, 1, 1), Color::srgb(0, 0, 0)).drawFromTo({300, 83}, {1500, 793}, 0);
    });
    for (const Point p : {Point{500, 500}, Point{500, 600}, Point{1200, 300}, Point{800, 700}}) {
        EXPECT_EQ(b.pixel(static_cast<int>(p.x * 2), static_cast<int>(p.y * 2)).alpha, 255)
            << p.x << ", " << p.y;
    }
    EXPECT_EQ(b.pixel(200, 100).alpha, 0);
}

TEST(Drawing, GradientAtAnAngleAndRadialGradient) {
    Bitmap b({20, 40}, 1);
    b.draw([] {
        // −90 degrees in a y-down space points up: the first colour lies along the bottom.
        Gradient(Color::srgb(1, 0, 0), Color::srgb(0, 0, 1)).drawInRect({0, 0, 20, 20}, -90);
        Gradient({{Color::srgb(1, 1, 1), 0}, {Color::srgb(0, 0, 0), 1}})
            .drawInRect({0, 20, 20, 20}, Point{-0.5, -0.5});
    });
    EXPECT_GT(b.pixel(10, 19).red, 240);
    EXPECT_GT(b.pixel(10, 0).blue, 240);
    // The bright centre sits toward the top-left.
    EXPECT_GT(b.pixel(5, 25).red, 235);
    EXPECT_LT(b.pixel(15, 35).red, 80);
    EXPECT_GT(b.pixel(5, 25).red, b.pixel(15, 25).red);
}

TEST(Drawing, ShadowIsASoftBlurBelowTheShape) {
    Bitmap b({60, 60}, 2);
    b.draw([] {
        saveGraphicsState();
        Shadow{Color::srgb(0, 0, 0, 1), 6, {0, -8}}.set();
        fillRect({20, 10, 20, 20}, Color::srgb(1, 1, 1));
        restoreGraphicsState();
        // The shadow ended with the restore.
        fillRect({0, 50, 10, 10}, Color::srgb(1, 1, 1));
    });
    EXPECT_TRUE(near(b.pixel(60, 40), {255, 255, 255, 255}));
    // Straight below the shape the shadow is dense, then fades out smoothly past its offset edge.
    EXPECT_GT(b.pixel(60, 66).alpha, 200);
    std::set<int> levels;
    int previous = 256;
    for (int y = 66; y < 100; ++y) {
        const int a = b.pixel(60, y).alpha;
        EXPECT_LE(a, previous + 1) << "y " << y;
        previous = a;
        levels.insert(a);
    }
    EXPECT_EQ(b.pixel(60, 99).alpha, 0);
    EXPECT_GT(levels.size(), 10u) << "a hard-edged copy has two levels";
    // Blurred a little sideways too, and not cast upward or beyond the blur.
    EXPECT_GT(b.pixel(82, 70).alpha, 0);
    EXPECT_EQ(b.pixel(60, 10).alpha, 0);
    EXPECT_EQ(b.pixel(10, 40).alpha, 0);
    EXPECT_EQ(b.pixel(10, 115).alpha, 255);
    EXPECT_EQ(b.pixel(30, 115).alpha, 0);
}

TEST(Drawing, TransformsTurnClockwiseInAYDownSpace) {
    Transform t;
    t.translate(32, 32);
    t.rotate(std::numbers::pi / 2);
    const Point p = t.apply({0, -10});
    EXPECT_NEAR(p.x, 42, 1e-12);
    EXPECT_NEAR(p.y, 32, 1e-12);

    Bitmap b({64, 64}, 1);
    b.draw([&] {
        saveGraphicsState();
        t.concat();
        fillRect({-2, -20, 4, 10}, Color::srgb(1, 0, 0));
        restoreGraphicsState();
        fillRect({0, 0, 4, 4}, Color::srgb(0, 0, 1));
    });
    EXPECT_TRUE(near(b.pixel(47, 32), red));
    EXPECT_TRUE(near(b.pixel(32, 17), clear));
    EXPECT_TRUE(near(b.pixel(1, 1), blue));
}

TEST(Drawing, NoCurrentContextDrawsNothing) {
    EXPECT_EQ(currentContext(), nullptr);
    Color::srgb(1, 0, 0).setFill();
    Path::oval({0, 0, 5, 5}).fill();
    restoreGraphicsState();
    Gradient(Color{}, Color{}).drawFromTo({0, 0}, {1, 1}, 3);
    EXPECT_EQ(currentContext(), nullptr);
}

} // namespace
} // namespace gfx
