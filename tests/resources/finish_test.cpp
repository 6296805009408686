#include "editor/Meter.h"
#include "resources/FinishParts.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

using gfx::luma;

constexpr double referenceWidth = 1983, referenceHeight = 793;

// A finish image read back from the build and redrawn into a bitmap in reference units.
class Finish : public ::testing::Test {
protected:
    // Drawn at the density the panel needs, in the frame's aspect.
    static std::unique_ptr<gfx::Bitmap> read(const char* file, double pixelsPerUnit) {
        const auto image = gfx::Image::fromPng(std::string(ORVANE_FINISH_DIR) + "/" + file);
        if (!image) {
            return nullptr;
        }
        EXPECT_EQ(image->size().width, std::ceil(pixelsPerUnit * referenceWidth)) << file;
        EXPECT_NEAR(image->size().width / image->size().height, referenceWidth / referenceHeight,
                    0.01);
        auto bitmap = std::make_unique<gfx::Bitmap>(gfx::Size{referenceWidth, referenceHeight}, 2);
        bitmap->draw([&] { image->draw({0, 0, referenceWidth, referenceHeight}); });
        return bitmap;
    }
    static gfx::Bitmap::Rgba at(const gfx::Bitmap& b, double x, double y) {
        return b.pixel(static_cast<int>(std::lround(x * 2)), static_cast<int>(std::lround(y * 2)));
    }
};

TEST_F(Finish, MeterScaleIsPrintedOnTheNeedlePoints) {
    const auto hardware = read("Torvik76-Clean.png", finish::hardwarePixelsPerUnit);
    ASSERT_NE(hardware, nullptr);
    const gfx::Point pivot{1434.5, 592};
    for (const MeterMark& m : meterScale) {
        const gfx::Bitmap::Rgba mark = at(*hardware, m.x, m.y);
        // Black ink below 0 VU, red from 0 up.
        if (m.dB < 0) {
            EXPECT_LT(luma(mark), 0.25) << m.dB << " dB";
        } else {
            EXPECT_GT(mark.red, 2 * mark.green) << m.dB << " dB";
        }
        // The mark runs on in toward the pivot, so the needle's last stretch crosses it, and
        // ends a little beyond the point, before its numeral.
        const double length = std::hypot(m.x - pivot.x, m.y - pivot.y);
        const auto along = [&](double d) {
            return at(*hardware, m.x + (m.x - pivot.x) / length * d,
                      m.y + (m.y - pivot.y) / length * d);
        };
        for (const double in : {-4.0, -8.0, -12.0}) {
            EXPECT_LT(luma(along(in)), 0.45) << m.dB << " dB, " << in;
        }
        EXPECT_GT(luma(along(10)), 0.6) << m.dB << " dB";
    }
}

TEST_F(Finish, RegionsHoldTheirParts) {
    const auto hardware = read("Torvik76-Clean.png", finish::hardwarePixelsPerUnit);
    const auto chassis = read("Torvik-Blank-Panel.png", finish::chassisPixelsPerUnit);
    ASSERT_NE(hardware, nullptr);
    ASSERT_NE(chassis, nullptr);
    // The knob well is dark inside and opens onto the lighter cap in its middle.
    EXPECT_LT(luma(at(*hardware, 250, 370)), 0.12);
    EXPECT_GT(luma(at(*hardware, 250, 458)), luma(at(*hardware, 250, 370)) + 0.1);
    // The screw head is brighter than the panel around it; the nameplate is warm metal.
    EXPECT_GT(luma(at(*hardware, 96, 186)), luma(at(*hardware, 60, 186)) + 0.2);
    const gfx::Bitmap::Rgba plate = at(*hardware, 1333, 202);
    EXPECT_GT(plate.red, plate.blue + 20);
    // The chassis is mid-dark metal throughout the face region, lit along its top edge.
    for (const gfx::Point p : {gfx::Point{150, 250}, {990, 440}, {1830, 630}}) {
        const double l = luma(at(*chassis, p.x, p.y));
        EXPECT_GT(l, 0.15) << p.x;
        EXPECT_LT(l, 0.55) << p.x;
    }
    EXPECT_GT(luma(at(*chassis, 990, 85)), luma(at(*chassis, 990, 300)) + 0.1);
}

// The hardware picture holds its parts and nothing else: what the editor never draws is left
// transparent, so the file stays small.
TEST_F(Finish, HardwareHoldsOnlyItsParts) {
    const auto hardware = read("Torvik76-Clean.png", finish::hardwarePixelsPerUnit);
    ASSERT_NE(hardware, nullptr);
    for (const gfx::Rect& part : finish::hardwareParts) {
        EXPECT_EQ(at(*hardware, part.centre().x, part.centre().y).alpha, 255) << part.x;
    }
    for (const gfx::Point p : {gfx::Point{20, 20}, {700, 400}, {1900, 700}, {1000, 150}}) {
        EXPECT_EQ(at(*hardware, p.x, p.y).alpha, 0) << p.x << ", " << p.y;
    }
}

} // namespace
} // namespace orvane
