// Hostile and broken input through the orvane command, as a person would give it: each case
// gets one sentence and exit code 1, never a crash or a hang, and the output file a good
// render left stays exactly as it was.
#include "Wav.h"
#include "tests/host/Cli.h"
#include "tests/support/HostileLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace orvane::test {
namespace {

// The stream is a temporary, so it is flushed and closed at the end of this statement and the file
// is complete before the next step reads it; binary mode keeps the bytes exactly as given.
void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// An OrvaneOne preset whose parameter blob claims four thousand million entries.
std::string hostilePreset(const std::string& saved) {
    // Only the text between the first <data> and the first </data> is replaced, so the rest of the
    // saved preset, which the command wrote itself, stays as it was.
    const auto open = saved.find("<data>");
    const auto close = saved.find("</data>");
    return saved.substr(0, open) + "<data>AAAAAAAAAAD/////AAAAAH/AAAA=" + saved.substr(close);
}

TEST(BadInput, EachGetsOneSentenceAndLeavesTheOutputAlone) {
    TempFolder folder;
    const auto path = [&](const char* name) {
        return (folder / name).string();
    };
    // 4800 stereo frames at 48 kHz: a tenth of a second, 4800 * 2 * 2 = 19200 data bytes after the
    // 44-byte header.
    const std::string good = wavBytes(48000, 2, 4800);
    write(folder / "in.wav", good);
    write(folder / "empty.wav", "");
    // 30 bytes stops partway through the format chunk, well before the 44-byte header ends.
    write(folder / "cut-header.wav", good.substr(0, 30));
    // Bytes 8 to 11 hold the RIFF form type "WAVE"; overwriting them keeps the length right but
    // the form unrecognisable.
    write(folder / "corrupt.wav", std::string(good).replace(8, 4, "XXXX"));
    write(folder / "1hz.wav", wavBytes(1, 1, 100));
    write(folder / "10mhz.wav", wavBytes(10000000, 1, 1000));
    write(folder / "nan.csv", "0.05, Drive, nan\n");
    write(folder / "inf.csv", "0.05, Drive, -inf\n");
    write(folder / "deep.aupreset", hostile::nested(200000));
    write(folder / "deep-binary.aupreset", hostile::chain(100000, 1));
    write(folder / "shared.aupreset", hostile::chain(41, 2));
    write(folder / "itself.aupreset", hostile::chain(3, 1, 0));
    // 17 << 20 is 17 MiB of padding after a one-level preset, so the file is over the 16 MB limit
    // while its start still looks like a preset.
    write(folder / "huge.aupreset", hostile::nested(1) + std::string(17 << 20, ' '));
    // Both presets come from the command itself: OrvaneTwo's is offered to OrvaneOne as a foreign
    // preset, and OrvaneOne's is the base for the hostile blob. If either save fails, the
    // assertion ends the test.
    ASSERT_EQ(orvane({"preset", "save", "OrvaneTwo", path("two.aupreset")}).exitCode, 0);
    ASSERT_EQ(orvane({"preset", "save", "OrvaneOne", path("one.aupreset")}).exitCode, 0);
    write(folder / "hostile.aupreset", hostilePreset(slurp(folder / "one.aupreset")));

    // Builds the words in order: command, plug-in, input, output, then options. For example
    // render("in.wav", {"--set", "Drive=nan"}) gives render, OrvaneOne, <folder>/in.wav,
    // <folder>/out.wav, --set, Drive=nan.
    const auto render = [&](const char* input, std::vector<std::string> options = {},
                            const std::string& output = "") {
        std::vector<std::string> words{"render", "OrvaneOne", path(input),
                                       output.empty() ? path("out.wav") : output};
        words.insert(words.end(), options.begin(), options.end());
        return words;
    };
    // Each case pairs a label for the trace, the command's words, and a piece of text that must
    // appear somewhere in its error output.
    const struct {
        const char* what;
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {"empty audio file", render("empty.wav"), "as audio"},
        {"audio cut inside its header", render("cut-header.wav"), "as audio"},
        {"corrupt audio", render("corrupt.wav"), "as audio"},
        {"1 Hz", render("1hz.wav"), "does not take audio at 1 Hz: it takes 8000 to 384000 Hz"},
        {"10 MHz", render("10mhz.wav"), "does not take audio at 10000000 Hz"},
        {"NaN setting", render("in.wav", {"--set", "Drive=nan"}), "not a number"},
        {"infinite setting", render("in.wav", {"--set", "Drive=inf"}), "not a number"},
        {"NaN in automation", render("in.wav", {"--automation", path("nan.csv")}), "nan.csv:1"},
        {"infinity in automation", render("in.wav", {"--automation", path("inf.csv")}),
         "inf.csv:1"},
        {"XML preset nested 200,000 deep", render("in.wav", {"--preset", path("deep.aupreset")}),
         "nests deeper than 512 levels"},
        {"binary preset nested 100,000 deep",
         render("in.wav", {"--preset", path("deep-binary.aupreset")}),
         "nests deeper than 512 levels"},
        {"binary preset sharing one array 2^40 times",
         render("in.wav", {"--preset", path("shared.aupreset")}), "would expand past"},
        {"binary preset holding itself", render("in.wav", {"--preset", path("itself.aupreset")}),
         "contains itself"},
        {"preset larger than 16 MB", render("in.wav", {"--preset", path("huge.aupreset")}),
         "too large to be a preset"},
        {"preset that never ends", render("in.wav", {"--preset", "/dev/zero"}),
         "too large to be a preset"},
        {"bypass refused",
         {"render", BROKEN_BUNDLE, path("in.wav"), path("out.wav"), "--bypass"},
         "cannot be bypassed: that property cannot be written (status -10865)"},
        {"automation that never ends", render("in.wav", {"--automation", "/dev/zero"}),
         "/dev/zero:1: the line is longer than 1000 characters"},
        {"another plug-in's preset", render("in.wav", {"--preset", path("two.aupreset")}),
         "refused the preset"},
        {"hostile parameter blob", render("in.wav", {"--preset", path("hostile.aupreset")}),
         "refused the preset"},
        {"unwritable output", render("in.wav", {}, "/proc/orvane-out.wav"), "Cannot write"},
        {"output is a folder", render("in.wav", {}, folder.path.string()),
         "Cannot tell the output format"},
    };
    // The output is written only after setup and counted with it, so every case is checked against
    // the same earlier render and the same number of entries.
    write(folder / "out.wav", "a good render from before");
    const std::size_t entries = folder.entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = orvane(c.words);
        EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // Exactly one newline on stderr is how "one sentence" is checked: a second line or a
        // silent failure both fail here.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(slurp(folder / "out.wav"), "a good render from before");
        // A render that fails partway must not leave a temporary or partial file beside the
        // output.
        EXPECT_EQ(folder.entries(), entries) << "a file was left behind";
    }
}

} // namespace
} // namespace orvane::test
