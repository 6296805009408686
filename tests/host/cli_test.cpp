// The orvane command end to end: the executable run as a person runs it, on files written and
// read back, against the plug-ins on the search path.
#include "Audio.h"
#include "Cli.h"
#include "host/Plugin.h"
#include "host/files/AudioFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

namespace orvane::test {
namespace {

// The same render made here, through the C API alone: settings before initialising, the
// input and then the 0.12 s tail in blocks of `block` frames.
Channels renderDirectly(const std::string& name, const Channels& input, UInt32 block,
                        const std::vector<std::pair<AudioUnitParameterID, float>>& settings) {
    // The unit is looked up by name through the same lookup the command uses, so both renders load
    // the same component.
    host::Plugin plugin(host::findComponent(name));
    const auto channels = unsigned(input.size());
    plugin.setFormat(44100, channels);
    plugin.setMaximumFrames(block);
    // Settings are applied before initialize, so any state the unit builds at initialisation
    // already sees them.
    for (auto [id, value] : settings) {
        AudioUnitSetParameter(plugin.unit(), id, kAudioUnitScope_Global, 0, value, 0);
    }
    plugin.initialize();
    // 0.12 s at 44100 Hz is 5292 frames of zeros added after the input, so the unit's tail is
    // heard out.
    const std::size_t total = input[0].size() + std::size_t(std::ceil(0.12 * 44100));
    Channels padded = input;
    for (auto& c : padded) {
        c.resize(total, 0.0f);
    }
    Channels out(channels, std::vector<float>(total));
    for (std::size_t at = 0; at < total; at += block) {
        const auto frames = UInt32(std::min<std::size_t>(block, total - at));
        // Two channel pointers are always passed; for mono, channels − 1 is 0, so both point at
        // channel 0.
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
    // Names are given in mixed case, which the command must match to parameter ids 0, 6 and 5 as
    // below.
    const auto result = orvane({"render", "OrvaneThree", (folder / "in.wav").string(),
                                (folder / "out.wav").string(), "--set", "drive=40", "--set",
                                "Level=50", "--set", "MID GAIN=2", "--block", "256"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Meters: level"), std::string::npos) << result.out;
    // The files must be equal sample for sample, not merely close, so the command may not add
    // gain, dither or a different block split.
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
    // The show output pads each name into a column before its value.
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
    // Without this, two renders that both ignored the settings would also pass the check above.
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
    // 1008 is 63 · 16, on the grid; block 100 puts both frames inside a block rather than on its
    // edge, at 1000 + 8 and 1000 + 9.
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
        // Output −18 lowers the level, so the first frame at which the change should be heard must
        // be quieter than the dry render.
        EXPECT_LT(moved[std::size_t(heardFrom)], dry[std::size_t(heardFrom)]);
    }
}

TEST(Cli, HelpForEveryCommandAndTheVersion) {
    const struct {
        std::vector<std::string> words;
        int exitCode;
        const char* says; // on standard output for exit 0, on standard error otherwise
    } cases[] = {
        {{"--version"}, 0, "orvane " ORVANE_VERSION "\n"},
        {{"--help"}, 0, "render"},
        {{"help"}, 0, "snapshot"},
        {{"help", "plot"}, 0, "Usage: orvane plot [OPTIONS] PLUGIN OUT"},
        {{"render", "--help"}, 0, "--automation FILE"},
        {{"preset", "save", "--help"}, 0, "Example:\n  orvane preset save"},
        {{"snapshot", "-h"}, 0, "--scale"},
        {{}, 2, "Usage: orvane"},
        {{"mix"}, 2, "unknown command 'mix'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "(nothing)" : c.words[0]);
        const auto result = orvane(c.words);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // Successful runs are checked on standard output, failing ones on standard error.
        const std::string& text = c.exitCode == 0 ? result.out : result.err;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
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
        // Two parameters change on every frame from 0 to 2999, making 6000 lines.
        for (int n = 0; n < 3000; ++n) {
            dense << n << "f, Drive, " << n % 97 << "\n";
            // Every 500th Output change carries a 300-frame ramp, so ramps also cross block edges.
            dense << n << "f, Output, " << -(n % 13) << (n % 500 == 0 ? ", 300f" : "") << "\n";
        }
        std::ofstream many(folder / "million.csv");
        // A million changes all at frame 0; only the last, 999999 % 100 = 99, must count, which is
        // the single line in last.csv.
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
    // Equal output means the 4096-frame block, too large for the unit's queue in one go, is handed
    // over as if in smaller steps.
    EXPECT_EQ(render("dense.csv", "4096", "large.wav"), render("dense.csv", "256", "small.wav"));
    // The million-line script must render as if only its last line existed.
    EXPECT_EQ(render("million.csv", "512", "million.wav"), render("last.csv", "512", "last.wav"));
}

TEST(Cli, ValidatePassesOursAndFailsABrokenBundle) {
    for (const char* name : {"OrvaneOne", "OrvaneTwo", "OrvaneThree"}) {
        const auto result = orvane({"validate", name});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_NE(result.out.find("checks passed"), std::string::npos);
    }
    // BROKEN_BUNDLE is a path, so the command loads a bundle by location rather than by name.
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
    std::ofstream(folder / "bad.csv") << "0.05, Drive, 40\n1.0, Drive\n";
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
        {{"render", "OrvaneOne", path("in.wav"), path("out.wav"), "--block", "0"},
         "--block must be 1 to 65536"},
        {{"render", "OrvaneOne", path("in.wav"), path("out.wav"), "--block", "2.5"},
         "--block must be a whole number"},
        {{"render", "OrvaneOne", path("in.wav"), path("out.wav"), "--loud"}, "--loud"},
        {{"preset", "load", path("in.wav")}, "Usage: orvane preset save|show"},
        {{"info", "Orv9"}, "No plug-in called"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        const auto result = orvane(c.words);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // Exactly one newline on standard error means a one-line message with nothing printed
        // before it.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(std::filesystem::exists(folder / "out.wav"));
    }
    // The four are the inputs written above: in.wav, six.wav, text.wav and bad.csv.
    EXPECT_EQ(folder.entries(), 4u) << "no temporary file may be left behind";
}

TEST(Cli, MessagesSayWhatHappened) {
    TempFolder folder;
    const auto path = [&](const char* name) {
        return (folder / name).string();
    };
    writeWav(folder / "in.wav", music(1, 1000));
    // 7999 Hz and 768000 Hz lie just outside the 8000 to 384000 Hz the unit is expected to report.
    writeWav(folder / "low.wav", music(1, 1000), 7999);
    writeWav(folder / "high.wav", music(1, 1000), 768000);
    {
        const std::string whole = slurp(folder / "in.wav");
        // Dropping 400 bytes takes 100 mono frames of four bytes off the 1000, leaving the 900 the
        // message names.
        std::ofstream(folder / "cut.wav", std::ios::binary) << whole.substr(0, whole.size() - 400);
    }
    const std::map<std::string, std::string> scripts{
        {"huge.csv", "0.01, Drive, 40\n0, Drive, 1e39\n"},
        {"clamped.csv", "0.01, Drive, 1e38\n0.02, Drive, -2e38\n0.03, Drive, 50\n"},
        {"bom.csv", "\xEF\xBB\xBF"
                    "0, Drive, 40\n"},
        {"far.csv", "0, Drive, 40\n1e300f, Drive, 40\n"},
        {"ramp.csv", "0, Drive, 40, 1e20f\n"},
        {"name.csv", "0, Drive, 40\n0, Bass, 1\n"},
    };
    for (const auto& [name, text] : scripts) {
        std::ofstream(folder / name) << text;
    }
    // Builds the words of a render of the named input into the named output, with extra options
    // after.
    const auto render = [&](const char* input, const char* output, std::vector<std::string> more) {
        std::vector<std::string> words{"render", "OrvaneOne", path(input), path(output)};
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    const struct {
        std::vector<std::string> words;
        int exitCode;
        std::string says;     // on standard error
        const char* never;    // nor this, where given
        // trap '' XFSZ ignores the signal a file-size limit would send, so ulimit -f 1 makes the
        // write fail with an error the command can report instead of ending the process.
        std::string before{}; // shell text ahead of the command
    } cases[] = {
        {render("in.wav", "out.wav", {"--set", "Low Cut=0.5"}), 0,
         "Low Cut takes only certain values from 0 to 1; Velmor: OrvaneOne set 0.5 to 1.",
         "outside"},
        {render("in.wav", "out.wav", {"--set", "Drive=1e-50"}), 0, "", "not a number"},
        {render("in.wav", "out.wav", {"--set", "Drive=1e39"}), 1,
         "'1e39' is beyond the largest value a parameter can take (3.4e38) for Drive.", nullptr},
        {render("in.wav", "out.wav", {"--automation", path("huge.csv")}), 1,
         "huge.csv:2: '1e39' is beyond the largest value", "refused"},
        {render("in.wav", "out.wav", {"--automation", path("clamped.csv")}), 0,
         "clamped.csv:1: 1e38 is outside Drive's range, 0 to 100; Velmor: OrvaneOne clamps it (and "
         "1 "
         "more values of Drive later in the file).",
         "clamped.csv:3"},
        {render("in.wav", "out.wav", {"--automation", path("bom.csv")}), 0, "", "not a time"},
        {render("in.wav", "out.wav", {"--automation", path("far.csv")}), 1,
         "far.csv:2: that time is past the end of the render (6292 frames with the plug-in's "
         "tail), so the change would never be heard.",
         nullptr},
        {render("in.wav", "out.wav", {"--automation", path("ramp.csv")}), 1,
         "ramp.csv:1: that ramp is longer than the whole render", nullptr},
        {render("in.wav", "out.wav", {"--automation", path("name.csv")}), 1,
         "name.csv:2: Velmor: OrvaneOne has no parameter called 'Bass'", nullptr},
        {render("cut.wav", "out.wav", {}), 0,
         "'" + path("cut.wav") + "' holds less audio than its header says; the 900 frames it " +
             "holds are rendered.",
         "cut short"},
        {render("low.wav", "out.wav", {}), 1,
         "Velmor: OrvaneOne does not take audio at 7999 Hz: it takes 8000 to 384000 Hz.", "status"},
        {render("high.wav", "out.wav", {}), 1,
         "Velmor: OrvaneOne does not take audio at 768000 Hz: it takes 8000 to 384000 Hz.",
         "status"},
        {render("in.wav", "out.flac", {}), 1,
         "Cannot write '" + path("out.flac") + "': File too large.", "decoder",
         "trap '' XFSZ; ulimit -f 1; "},
        {render("in.wav", "out.wav", {}), 1,
         "Cannot write '" + path("out.wav") + "': File too large.", nullptr,
         "trap '' XFSZ; ulimit -f 1; "},
        {{"preset", "save", "OrvaneOne", path("nowhere/p.aupreset")},
         1,
         "No such file or directory",
         nullptr},
        {{"preset", "save"}, 1, "Usage: orvane preset save [OPTIONS] PLUGIN FILE", "orvane save"},
        {{"help", "nonexistent"}, 2, "unknown command 'nonexistent'", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.back());
        // The shell prefix, where given, applies only to this run of the command.
        const auto result = orvane(c.words, c.before);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        if (c.never != nullptr) {
            EXPECT_EQ(result.err.find(c.never), std::string::npos) << result.err;
        }
    }
    // The FLAC render that hit the size limit must not leave a partial file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.flac"));
}

TEST(Cli, ABundleNamedByPathIsUsedOverAnInstalledOne) {
    // A copy of an installed bundle, told apart by its name.
    TempFolder folder;
    const auto copy = folder / "copy" / "OrvaneOne.component";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy(BUNDLE_DIR "/OrvaneOne.component", copy,
                          std::filesystem::copy_options::recursive);
    std::string info = slurp(copy / "Contents" / "Info.plist");
    const auto name = info.find(": OrvaneOne<");
    ASSERT_NE(name, std::string::npos) << info;
    // Eleven characters is the length of ": OrvaneOne"; the "<" after them is kept, so the plist
    // stays well formed.
    info.replace(name, 11, ": OrvaneOne Copy");
    std::ofstream(copy / "Contents" / "Info.plist") << info;
    writeWav(folder / "in.wav", music(1, 1000));

    const auto described = orvane({"info", copy.string()});
    EXPECT_EQ(described.exitCode, 0) << described.err;
    // rfind with a start of 0 checks that the output begins with the copy's name.
    EXPECT_EQ(described.out.rfind("Velmor: OrvaneOne Copy\n", 0), 0u) << described.out;
    const auto rendered = orvane(
        {"render", copy.string(), (folder / "in.wav").string(), (folder / "out.wav").string()});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    // Naming the unit rather than a path still finds the installed bundle, not the copy.
    EXPECT_EQ(orvane({"info", "OrvaneOne"}).out.rfind("Velmor: OrvaneOne\n", 0), 0u);

    // The installed folder is listed first on the search path, so the copy in the later folder is
    // the one shadowed.
    const auto listed = orvane({"list"}, "AUDIO_COMPONENT_PATH='" BUNDLE_DIR ":" +
                                             copy.parent_path().string() + "' ");
    EXPECT_NE(listed.out.find(copy.string() + "  (shadowed by " BUNDLE_DIR "/OrvaneOne.component)"),
              std::string::npos)
        << listed.out;
    // Shadowing is reported in the listing on standard output, not as a warning on standard error.
    EXPECT_EQ(listed.err.find("shadowed"), std::string::npos) << listed.err;
}

} // namespace
} // namespace orvane::test
