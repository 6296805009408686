#include "support/Pixels.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Transform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace gfx {
namespace {

class Images : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("gfx_images_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A 20 x 10 picture: red left half, blue right half, written and read back.
    std::shared_ptr<Image> halves() {
        Bitmap b({20, 10}, 1);
        b.draw([] {
            Color::srgb(1, 0, 0).setFill();
            Path::roundedRect({0, 0, 10, 10}, 0, 0).fill();
            Color::srgb(0, 0, 1).setFill();
            Path::roundedRect({10, 0, 10, 10}, 0, 0).fill();
        });
        const auto file = folder_ / "halves.png";
        EXPECT_TRUE(b.writePng(file));
        return Image::fromPng(file);
    }

    std::filesystem::path folder_;
};

TEST_F(Images, PngRoundTripAndSourceRegions) {
    const auto image = halves();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, 20);
    EXPECT_EQ(image->size().height, 10);
    EXPECT_EQ(image->bytes(), 20u * 10 * 4) << "the decoded pixels";
    EXPECT_EQ(Image::fromPng(folder_ / "absent.png"), nullptr);

    Bitmap b({40, 40}, 2);
    b.draw([&] {
        // The blue half alone, stretched over a 30 x 10 rectangle at half opacity.
        image->draw({5, 5, 30, 10}, {10, 0, 10, 10}, CompositingOperation::sourceOver, 0.5,
                    Interpolation::high);
        image->draw({0, 20, 40, 20});
    });
    // Away from the region's left edge, where filtering may take in a little of its neighbour.
    EXPECT_TRUE(near(b.pixel(40, 20), {0, 0, 255, 128})) << b.pixel(40, 20);
    EXPECT_TRUE(near(b.pixel(68, 28), {0, 0, 255, 128})) << b.pixel(68, 28);
    EXPECT_TRUE(near(b.pixel(72, 12), {0, 0, 0, 0})) << "stays inside its destination";
    EXPECT_TRUE(near(b.pixel(4, 60), {255, 0, 0, 255}));
    EXPECT_TRUE(near(b.pixel(76, 60), {0, 0, 255, 255}));
}

TEST_F(Images, BlendModes) {
    Bitmap grey({1, 1}, 1);
    grey.draw([] {
        Color::srgb(0.5, 0.5, 0.5).setFill();
        Path::roundedRect({0, 0, 1, 1}, 0, 0).fill();
    });
    ASSERT_TRUE(grey.writePng(folder_ / "grey.png"));
    const auto image = Image::fromPng(folder_ / "grey.png");
    ASSERT_NE(image, nullptr);

    Bitmap b({20, 10}, 1);
    b.draw([&] {
        Color::srgb(0.8, 0.2, 0.2).setFill();
        Path::roundedRect({0, 0, 20, 10}, 0, 0).fill();
        // Mid grey is neutral under soft light; under luminosity it keeps the hue and takes the
        // grey's lightness.
        image->draw({0, 0, 10, 10}, {}, CompositingOperation::softLight, 1);
        image->draw({10, 0, 10, 10}, {}, CompositingOperation::luminosity, 1);
    });
    EXPECT_TRUE(near(b.pixel(5, 5), {204, 51, 51, 255}, 3)) << b.pixel(5, 5);
    const Bitmap::Rgba lum = b.pixel(15, 5);
    EXPECT_GT(lum.red, lum.green + 60) << lum;
    EXPECT_NEAR(0.3 * lum.red + 0.59 * lum.green + 0.11 * lum.blue, 128, 4) << lum;
}

TEST_F(Images, KeptRegionsAreResampledOncePerPlaceAndScale) {
    const auto image = halves();
    ASSERT_NE(image, nullptr);
    const std::size_t decoded = image->bytes();
    // The region straddles the red and blue halves, so a box off by a pixel shows.
    const Rect source{6, 2, 8, 6};
    struct Draw {
        const char* what;
        Rect destination;
        double scale;
        double turn;       // radians
        std::size_t added; // bytes: four a pixel of the device box
    };
    const Draw draws[] = {
        {"first", {2, 3, 12, 6}, 1, 0, 12 * 6 * 4},
        {"the same again", {2, 3, 12, 6}, 1, 0, 0},
        {"whole pixels away", {20, 10, 12, 6}, 1, 0, 0},
        {"half a pixel away", {2.5, 3, 12, 6}, 1, 0, 13 * 6 * 4},
        {"at 2x", {2, 3, 12, 6}, 2, 0, 24 * 12 * 4},
        {"turned", {2, 3, 12, 6}, 1, 0.3, 0},
    };
    std::size_t held = decoded;
    for (const Draw& d : draws) {
        Bitmap kept({40, 24}, d.scale), direct({40, 24}, d.scale);
        for (const auto resampled : {Resampled::kept, Resampled::discarded}) {
            (resampled == Resampled::kept ? kept : direct).draw([&] {
                Transform turn;
                turn.rotate(d.turn);
                turn.concat();
                image->draw(d.destination, source, CompositingOperation::sourceOver, 0.8,
                            Interpolation::high, resampled);
            });
        }
        held += d.added;
        EXPECT_EQ(image->bytes(), held) << d.what;
        // The same samples either way, but for the filter's fixed-point rounding.
        for (int y = 0; y < kept.pixelHeight(); ++y) {
            for (int x = 0; x < kept.pixelWidth(); ++x) {
                ASSERT_TRUE(near(kept.pixel(x, y), direct.pixel(x, y), 2))
                    << d.what << " at " << x << ", " << y << ": " << kept.pixel(x, y) << " "
                    << direct.pixel(x, y);
            }
        }
    }
    image->discardResampled();
    EXPECT_EQ(image->bytes(), decoded);
}

TEST_F(Images, HandlerImagesRenderOncePerPixelScale) {
    int calls = 0;
    const auto image = Image::withHandler({8, 8}, [&](Rect bounds) {
        ++calls;
        EXPECT_EQ(bounds.width, 8);
        Color::srgb(0, 1, 0).setFill();
        Path::oval(bounds).fill();
        return true;
    });
    EXPECT_EQ(image->bytes(), 0u) << "nothing rendered yet";
    // What it holds after each draw: 8 x 8 pixels of four bytes at 1x, 16 x 16 more at 2x.
    const struct {
        double scale;
        std::size_t bytes;
    } draws[] = {{1, 256}, {2, 256 + 1024}, {1, 1280}, {2, 1280}};
    for (const auto& d : draws) {
        Bitmap b({8, 8}, d.scale);
        b.draw([&] { image->draw({0, 0, 8, 8}); });
        EXPECT_TRUE(near(b.pixel(static_cast<int>(4 * d.scale), static_cast<int>(4 * d.scale)),
                         {0, 255, 0, 255}));
        // At 2x the oval's edge is drawn at full resolution: a pixel just inside is solid.
        if (d.scale == 2) {
            EXPECT_EQ(b.pixel(1, 8).alpha, 255);
        }
        EXPECT_EQ(image->bytes(), d.bytes) << "after a draw at " << d.scale << "x";
    }
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace gfx
