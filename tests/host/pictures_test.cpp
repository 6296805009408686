// orvane snapshot and plot end to end: the pictures written, read back.
#include "Cli.h"
#include "editor/Meter.h"
#include "host/AudioFile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::test {
namespace {

void writeSine(const std::filesystem::path& path, double peak) {
    std::vector<float> s(48000);
    for (std::size_t n = 0; n < s.size(); ++n) {
        s[n] = float(peak * std::sin(2 * M_PI * 1000 * double(n) / 48000));
    }
    host::AudioWriter writer(path, host::outputFormatFor(path, std::nullopt), 48000, 1);
    writer.write(std::vector<std::span<const float>>{s});
    writer.commit();
}

double luma(const gfx::Bitmap& b, gfx::Point p, double scale) {
    const auto c = b.pixel(int(p.x * scale), int(p.y * scale));
    return (0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue) / 255;
}

// A point on the needle for a reading, 80 % of the way out from its pivot.
gfx::Point onNeedle(float reading) {
    const gfx::Point pivot = meterPoint({1434.5, 592}), tip = needleTip(reading);
    return {pivot.x + 0.8 * (tip.x - pivot.x), pivot.y + 0.8 * (tip.y - pivot.y)};
}

TEST(Snapshot, ShowsTheMetersAfterTheAudio) {
    struct Case {
        double peak;
        const char* level;
        double scale;
        std::optional<float> needle; // where the needle must stand, if known
        bool lampLit;
    };
    const Case cases[] = {
        {0.9, "Level=0", 2, 3, false},   // far above +3 VU, pinned
        {0.9, "Level=100", 1, {}, true}, // squeezed hard
        {0, "Level=100", 2, -32, false}, // at rest
    };
    // OrvaneThree's Level knob, the sixth of seven, carries the lamp.
    const double lampX = 157 + 599 * 5 / 6.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.peak) + " " + c.level);
        TempFolder folder;
        writeSine(folder / "in.wav", c.peak);
        const auto result =
            orvane({"snapshot", "OrvaneThree", (folder / "editor.png").string(), "--set", c.level,
                    "--scale", std::to_string(c.scale), (folder / "in.wav").string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("editor.png"), std::string::npos);
        const auto image = gfx::Image::fromPng(folder / "editor.png");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size().width, 1100 * c.scale);
        EXPECT_EQ(image->size().height, 306 * c.scale);
        gfx::Bitmap bitmap(image->size(), 1);
        bitmap.draw([&] { image->draw({0, 0, image->size().width, image->size().height}); });
        if (c.needle) {
            EXPECT_LT(luma(bitmap, onNeedle(*c.needle), c.scale), 0.2);
        }
        EXPECT_EQ(luma(bitmap, {lampX, 94}, c.scale) > 0.5, c.lampLit);
    }
}

TEST(Snapshot, RefusesBadRequestsAndWritesNothing) {
    TempFolder folder;
    const std::string out = (folder / "editor.png").string();
    struct Case {
        std::vector<std::string> words;
        const char* says;
    };
    const Case cases[] = {
        {{"snapshot", "OrvaneThree", out, "--scale", "9"}, "scale must be 1 to 4"},
        {{"snapshot", "OrvaneThree", out, "--scale", "big"}, "scale must be a number"},
        {{"snapshot", "NoSuchPlugin", out}, "No plug-in called"},
        {{"snapshot", "OrvaneThree", out, (folder / "missing.wav").string()}, "missing.wav"},
        {{"snapshot", "OrvaneThree", out, "--set", "Tone=3"}, "Tone"},
        {{"snapshot", "OrvaneThree"}, "Usage"},
    };
    for (const Case& c : cases) {
        const auto result = orvane(c.words);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(folder.entries(), 0u);
    }
}

TEST(Plot, WritesTheResponseAndLevelCurve) {
    TempFolder folder;
    const auto result =
        orvane({"plot", "OrvaneTwo", (folder / "plot.png").string(), "--set", "Bass=12"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto image = gfx::Image::fromPng(folder / "plot.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size().width, 2200);
    EXPECT_EQ(image->size().height, 880);
    const auto refused =
        orvane({"plot", "OrvaneTwo", (folder / "bad.png").string(), "--set", "Tone=3"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(folder.entries(), 1u);
}

} // namespace
} // namespace orvane::test
