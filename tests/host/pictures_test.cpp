// orvane snapshot and plot end to end: the pictures written, read back.
#include "Cli.h"
#include "editor/Meter.h"
#include "host/PlotPicture.h"
#include "host/files/AudioFile.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane::test {
namespace {

// One second of a 1 kHz sine at 48 kHz, mono, with the given peak. Peak 0 writes silence, which
// the at-rest case uses.
void writeSine(const std::filesystem::path& path, double peak) {
    std::vector<float> s(48000);
    for (std::size_t n = 0; n < s.size(); ++n) {
        s[n] = float(peak * std::sin(2 * M_PI * 1000 * double(n) / 48000));
    }
    host::AudioWriter writer(path, host::outputFormatFor(path, std::nullopt), 48000, 1);
    writer.write(std::vector<std::span<const float>>{s});
    writer.commit();
}

// Rec. 709 luma, from 0 for black to 1 for white, read at a panel point times `scale` and
// truncated. For example, (157, 94) at scale 2 reads pixel (314, 188).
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
    // The needle is checked only where a reading is given; the squeezed case checks only the lamp.
    // The lamp counts as lit when its luma is above 0.5.
    const Case cases[] = {
        {0.9, "Level=0", 2, 3, false},   // far above +3 VU, pinned
        {0.9, "Level=100", 1, {}, true}, // squeezed hard
        {0, "Level=100", 2, -32, false}, // at rest
    };
    // OrvaneThree's Level knob, the sixth of seven, carries the lamp.
    const double lampX = 157 + 599 * 5 / 6.0;
    // The lamp sits at x = 157 + 599 × 5/6 ≈ 656.2 points, five knob spacings of 599/6 from the
    // first knob, and is read at y 94. At scale 2 that is pixel column 1312.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.peak) + " " + c.level);
        TempFolder folder;
        writeSine(folder / "in.wav", c.peak);
        // The input file is given last, so the meters show the state after this audio has played
        // through.
        const auto result =
            orvane({"snapshot", "OrvaneThree", (folder / "editor.png").string(), "--set", c.level,
                    "--scale", std::to_string(c.scale), (folder / "in.wav").string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("editor.png"), std::string::npos);
        const auto image = gfx::Image::fromPng(folder / "editor.png");
        ASSERT_NE(image, nullptr);
        // The picture is 1100 by 306 points times the scale, for example 2200 by 612 at scale 2.
        EXPECT_EQ(image->size().width, 1100 * c.scale);
        EXPECT_EQ(image->size().height, 306 * c.scale);
        // The image is drawn into a bitmap at one pixel per image pixel so that `pixel` can read
        // it. `luma` then does the point-to-pixel scaling.
        gfx::Bitmap bitmap(image->size(), 1);
        bitmap.draw([&] { image->draw({0, 0, image->size().width, image->size().height}); });
        if (c.needle) {
            // A luma below 0.2 means the needle's dark stroke covers the point 80 % of the way out
            // for that reading.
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
    // The folder is checked after every case, so no refused request may leave even a partial
    // editor.png behind.
    for (const Case& c : cases) {
        const auto result = orvane(c.words);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(folder.entries(), 0u);
    }
}

// A picture read back into a bitmap at one pixel per point of the plot.
std::unique_ptr<gfx::Bitmap> readPlot(const std::filesystem::path& file) {
    const auto image = gfx::Image::fromPng(file);
    if (!image) {
        return nullptr;
    }
    // The PNG is drawn into a `plotSize` rect, so a picture written at scale 2 is sampled at one
    // pixel per plot point. An unreadable file gives null.
    auto bitmap = std::make_unique<gfx::Bitmap>(host::plotSize, 1);
    bitmap->draw([&] { image->draw({0, 0, host::plotSize.width, host::plotSize.height}); });
    return bitmap;
}

// Each channel may differ from the 0xRRGGBB colour by at most 39, so that blended edges of a trace
// still match.
bool near(const gfx::Bitmap::Rgba& p, unsigned colour) {
    return std::abs(p.red - int(colour >> 16)) < 40 &&
           std::abs(p.green - int((colour >> 8) & 0xFF)) < 40 &&
           std::abs(p.blue - int(colour & 0xFF)) < 40;
}

// Whether a trace of the colour crosses the last few points of the chart, at its right edge.
bool reachesRightEdge(const gfx::Bitmap& b, gfx::Rect chart, unsigned colour) {
    // This scans the three columns just left of `maxX` and every row from `y` through `maxY`
    // inclusive, stopping at the first match.
    for (double x = chart.maxX() - 3; x < chart.maxX(); ++x) {
        for (double y = chart.y; y <= chart.maxY(); ++y) {
            if (near(b.pixel(int(x), int(y)), colour)) {
                return true;
            }
        }
    }
    return false;
}

TEST(Plot, WritesPngAtTheScaleOrSvg) {
    TempFolder folder;
    struct Case {
        const char* file;
        std::vector<std::string> more;
        double width; // of a PNG, or 0 for SVG
    };
    const Case cases[] = {
        {"plot.png", {}, 2 * host::plotSize.width},
        {"plot1.png", {"--scale", "1"}, host::plotSize.width},
        {"plot.svg", {"--scale", "3"}, 0},
    };
    // The PNG height follows from the width. For example, the default scale 2 gives width 2 ×
    // `plotSize.width` and height 2 × `plotSize.height`.
    for (const Case& c : cases) {
        std::vector<std::string> words{"plot", "OrvaneTwo", (folder / c.file).string(), "--set",
                                       "Bass=12"};
        words.insert(words.end(), c.more.begin(), c.more.end());
        const auto result = orvane(words);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        if (c.width > 0) {
            const auto image = gfx::Image::fromPng(folder / c.file);
            ASSERT_NE(image, nullptr) << c.file;
            EXPECT_EQ(image->size().width, c.width);
            EXPECT_EQ(image->size().height, c.width / host::plotSize.width * host::plotSize.height);
        } else {
            const std::string svg = slurp(folder / c.file);
            EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << c.file;
            // The SVG keeps the same point size even when `--scale 3` is passed.
            EXPECT_NE(svg.find("width=\"1280pt\" height=\"470pt\""), std::string::npos)
                << svg.substr(0, 400);
            EXPECT_NE(svg.find("<path"), std::string::npos);
        }
    }
    // Each of these two requests, an unknown parameter and an out-of-range scale, must fail.
    for (const auto& bad : {std::vector<std::string>{"--set", "Tone=3"}, {"--scale", "9"}}) {
        std::vector<std::string> words{"plot", "OrvaneTwo", (folder / "bad.png").string()};
        words.insert(words.end(), bad.begin(), bad.end());
        EXPECT_NE(orvane(words).exitCode, 0) << bad[0];
    }
    // Three entries means only the three good plots were written and bad.png never was.
    EXPECT_EQ(folder.entries(), 3u);
}

TEST(Plot, TextFitsAndTheCurvesSpanTheirAxes) {
    const std::vector<std::string> demo{"Drive=40",     "Bass=2",     "Mid Frequency=2400",
                                        "Mid Gain=2.5", "Treble=1.5", "Level=100",
                                        "Output=3",     "Low Cut=1"};
    std::vector<std::string> crowded = demo;
    // The demo's eight settings repeated five times give 40 `--set` pairs, which crowd the plot's
    // text.
    for (int i = 0; i < 4; ++i) {
        crowded.insert(crowded.end(), demo.begin(), demo.end());
    }
    for (const auto& settings : {demo, crowded}) {
        SCOPED_TRACE(std::to_string(settings.size()) + " settings");
        TempFolder folder;
        std::vector<std::string> words{"plot", "OrvaneThree", (folder / "plot.png").string()};
        for (const std::string& s : settings) {
            words.insert(words.end(), {"--set", s});
        }
        const auto result = orvane(words);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto plot = readPlot(folder / "plot.png");
        ASSERT_NE(plot, nullptr);
        // Nothing but the dark body in the right-hand margin: no text runs off the picture.
        for (int x = int(host::plotSize.width) - 24; x < int(host::plotSize.width); ++x) {
            for (int y = 10; y < int(host::plotSize.height) - 10; ++y) {
                ASSERT_LT(luma(*plot, {double(x), double(y)}, 1), 0.3) << x << ", " << y;
            }
        }
        // The response, the level curve and the reduction each run to the right end of their
        // axis.
        EXPECT_TRUE(reachesRightEdge(*plot, host::responseFrame, 0xFFB53F));
        EXPECT_TRUE(reachesRightEdge(*plot, host::levelFrame, 0xFFB53F));
        EXPECT_TRUE(reachesRightEdge(*plot, host::reductionFrame, 0xE85A3C));
    }
}

} // namespace
} // namespace orvane::test
