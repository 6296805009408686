// The orvane command end to end: the executable run as a person runs it, on files written and
// read back, against the plug-ins on the search path.
#include "Cli.h"
#include "host/AudioFile.h"
#include "host/Plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace orvane::test {
namespace {

using Channels = std::vector<std::vector<float>>;

Channels music(unsigned channels, std::size_t frames) {
    Channels s(channels, std::vector<float>(frames));
    for (unsigned c = 0; c < channels; ++c) {
        for (std::size_t n = 0; n < frames; ++n) {
            const double t = double(n) / 44100;
            s[c][n] =
                float(0.4 * std::sin(2 * M_PI * (110 + 40 * c) * t) +
                      0.2 * std::sin(2 * M_PI * 3100 * t) * std::exp(-8 * std::fmod(t, 0.25)));
        }
    }
    return s;
}

void writeWav(const std::filesystem::path& path, const Channels& s, double rate = 44100) {
    host::AudioWriter writer(path, host::outputFormatFor(path, std::nullopt), rate,
                             unsigned(s.size()));
    writer.write(std::vector<std::span<const float>>(s.begin(), s.end()));
    writer.commit();
}

Channels readWav(const std::filesystem::path& path) {
    host::AudioReader reader(path);
    Channels s(reader.channels(), std::vector<float>(std::size_t(reader.frames())));
    std::vector<std::span<float>> spans(s.begin(), s.end());
    reader.read(spans);
    return s;
}

// The same render made here, through the C API alone: settings before initialising, the
// input and then the 0.12 s tail in blocks of `block` frames.
Channels renderDirectly(const std::string& name, const Channels& input, UInt32 block,
                        const std::vector<std::pair<AudioUnitParameterID, float>>& settings) {
    host::Plugin plugin(host::findComponent(name));
    const auto channels = unsigned(input.size());
    plugin.setFormat(44100, channels);
    plugin.setMaximumFrames(block);
    for (auto [id, value] : settings) {
        AudioUnitSetParameter(plugin.unit(), id, kAudioUnitScope_Global, 0, value, 0);
    }
    plugin.initialize();
    const std::size_t total = input[0].size() + std::size_t(std::ceil(0.12 * 44100));
    Channels padded = input;
    for (auto& c : padded) {
        c.resize(total, 0.0f);
    }
    Channels out(channels, std::vector<float>(total));
    for (std::size_t at = 0; at < total; at += block) {
        const auto frames = UInt32(std::min<std::size_t>(block, total - at));
        const float* in[] = {padded[0].data() + at, padded[channels - 1].data() + at};
        float* to[] = {out[0].data() + at, out[channels - 1].data() + at};
        EXPECT_EQ(plugin.render(in, to, frames), noErr);
    }
    return out;
}

TEST(Cli, RenderEqualsTheUnitDrivenThroughTheApi) {
    TempFolder folder;
    const Channels input = music(2, 30000);
    writeWav(folder / "in.wav", input);
    const auto result = orvane({"render", "OrvaneThree", (folder / "in.wav").string(),
                                (folder / "out.wav").string(), "--set", "drive=40", "--set",
                                "Level=50", "--set", "MID GAIN=2", "--block", "256"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Meters: level"), std::string::npos) << result.out;
    EXPECT_EQ(readWav(folder / "out.wav"),
              renderDirectly("OrvaneThree", input, 256, {{0, 40}, {6, 50}, {5, 2}}));
}

TEST(Cli, PresetRendersAsTheSameSettingsDo) {
    TempFolder folder;
    writeWav(folder / "in.wav", music(1, 20000));
    const std::vector<std::string> sets{"--set",    "Drive=55", "--set",
                                        "Tone=-40", "--set",    "Low Cut=1"};
    std::vector<std::string> save{"preset", "save", "OrvaneOne", (folder / "p.aupreset").string()};
    save.insert(save.end(), sets.begin(), sets.end());
    ASSERT_EQ(orvane(save).exitCode, 0);
    const auto shown = orvane({"preset", "show", (folder / "p.aupreset").string()});
    EXPECT_NE(shown.out.find("Drive           55"), std::string::npos) << shown.out;

    std::vector<std::string> withSets{"render", "OrvaneOne", (folder / "in.wav").string(),
                                      (folder / "a.wav").string()};
    withSets.insert(withSets.end(), sets.begin(), sets.end());
    ASSERT_EQ(orvane(withSets).exitCode, 0);
    ASSERT_EQ(orvane({"render", "OrvaneOne", (folder / "in.wav").string(),
                      (folder / "b.wav").string(), "--preset", (folder / "p.aupreset").string()})
                  .exitCode,
              0);
    EXPECT_EQ(readWav(folder / "a.wav"), readWav(folder / "b.wav"));
    EXPECT_NE(readWav(folder / "a.wav"), readWav(folder / "in.wav"));
}

TEST(Cli, AutomationLandsOnItsFrame) {
    // The engine takes up a new target on its 16-frame grid: a change at frame 1008 is heard
    // from 1008 on, one at 1009 from the next step, 1024.
    TempFolder folder;
    writeWav(folder / "in.wav", Channels(1, std::vector<float>(4000, 0.5f)));
    ASSERT_EQ(
        orvane({"render", "OrvaneTwo", (folder / "in.wav").string(), (folder / "dry.wav").string()})
            .exitCode,
        0);
    const auto dry = readWav(folder / "dry.wav")[0];
    for (auto [frame, heardFrom] : {std::pair{1008, 1008}, {1009, 1024}}) {
        SCOPED_TRACE(frame);
        std::ofstream(folder / "moves.csv") << "# time, parameter, value\n"
                                            << frame << "f, Output, -18\n";
        const auto result = orvane({"render", "OrvaneTwo", (folder / "in.wav").string(),
                                    (folder / "moved.wav").string(), "--automation",
                                    (folder / "moves.csv").string(), "--block", "100"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const auto moved = readWav(folder / "moved.wav")[0];
        for (int n = 0; n < heardFrom; ++n) {
            ASSERT_EQ(moved[std::size_t(n)], dry[std::size_t(n)]) << "frame " << n;
        }
        EXPECT_LT(moved[std::size_t(heardFrom)], dry[std::size_t(heardFrom)]);
    }
}

TEST(Cli, DenseAutomationRendersAsWithBlocksSmallEnough) {
    // 3,000 changes in the first 3,000 frames: a 4096-frame block holds more than the unit's
    // queue takes at once, a 256-frame block never does. Changes to one parameter at one frame
    // leave the last.
    TempFolder folder;
    writeWav(folder / "in.wav", music(2, 6000));
    {
        std::ofstream dense(folder / "dense.csv");
        for (int n = 0; n < 3000; ++n) {
            dense << n << "f, Drive, " << n % 97 << "\n";
            dense << n << "f, Output, " << -(n % 13) << (n % 500 == 0 ? ", 300f" : "") << "\n";
        }
        std::ofstream many(folder / "million.csv");
        for (int line = 0; line < 1000000; ++line) {
            many << "0f, Drive, " << line % 100 << "\n";
        }
        std::ofstream(folder / "last.csv") << "0f, Drive, 99\n";
    }
    const auto render = [&](const char* script, const char* block, const char* out) {
        const auto result =
            orvane({"render", "OrvaneThree", (folder / "in.wav").string(), (folder / out).string(),
                    "--automation", (folder / script).string(), "--block", block});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return readWav(folder / out);
    };
    EXPECT_EQ(render("dense.csv", "4096", "large.wav"), render("dense.csv", "256", "small.wav"));
    EXPECT_EQ(render("million.csv", "512", "million.wav"), render("last.csv", "512", "last.wav"));
}

TEST(Cli, ValidatePassesOursAndFailsABrokenBundle) {
    for (const char* name : {"OrvaneOne", "OrvaneTwo", "OrvaneThree"}) {
        const auto result = orvane({"validate", name});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("checks passed"), std::string::npos);
    }
    const auto broken = orvane({"validate", BROKEN_BUNDLE});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.out.find("FAIL  silence, noise and an impulse give finite output"),
              std::string::npos)
        << broken.out;
    EXPECT_NE(broken.out.find("FAIL  Reset clears"), std::string::npos);
    EXPECT_NE(broken.err.find("checks failed"), std::string::npos);
}

TEST(Cli, BadInputGetsOneSentenceAndNoOutput) {
    TempFolder folder;
    const auto path = [&](const char* name) {
        return (folder / name).string();
    };
    writeWav(folder / "in.wav", music(1, 1000));
    writeWav(folder / "six.wav", music(6, 100));
    std::ofstream(folder / "text.wav") << "this is not audio";
    std::ofstream(folder / "bad.csv") << "0.5, Drive, 40\n1.0, Drive\n";
    const struct {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{"render", "OrvaneOne", path("missing.wav"), path("out.wav")}, "does not exist"},
        {{"render", "OrvaneOne", path("text.wav"), path("out.wav")}, "as audio"},
        {{"render", "OrvaneOne", path("six.wav"), path("out.wav")}, "has 6 channels"},
        {{"render", "NoSuchPlugin", path("in.wav"), path("out.wav")}, "No plug-in called"},
        {{"render", "OrvaneOne", path("in.wav"), path("out.wav"), "--set", "Bass=2"},
         "has no parameter called 'Bass'"},
        {{"render", "OrvaneOne", path("in.wav"), path("out.wav"), "--set", "Drive=loud"},
         "is not a number"},
        {{"render", "OrvaneOne", path("in.wav"), path("out.wav"), "--automation", path("bad.csv")},
         "bad.csv:2: expected"},
        {{"render", "OrvaneOne", path("in.wav"), path("nowhere/out.wav")},
         "No such file or directory"},
        {{"render", "OrvaneOne", path("in.wav")}, "Usage"},
        {{"info", "Orv9"}, "No plug-in called"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        const auto result = orvane(c.words);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.wav"));
    }
    EXPECT_EQ(folder.entries(), 4u) << "no temporary file may be left behind";
}

} // namespace
} // namespace orvane::test
