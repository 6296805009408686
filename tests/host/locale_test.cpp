// orvane under a decimal-comma locale: every command that writes or reads numbers as text (an
// automation file and settings with decimals, presets saved and shown, an SVG plot, a plug-in's
// description) gives what it gives in the C locale, to the byte, and its numbers keep the point.
#include "Audio.h"
#include "Cli.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <regex>

namespace orvane::test {
namespace {

struct Step {
    const char* name;
    std::vector<std::string> words;
    const char* output; // a file it writes in the working folder, or nullptr
};

std::string samples(const std::filesystem::path& wav) {
    std::string bytes;
    for (const std::vector<float>& channel : readWav(wav)) {
        bytes.append(reinterpret_cast<const char*>(channel.data()), channel.size() * sizeof(float));
    }
    return bytes;
}

// What a step printed and wrote, run in `folder` with `environment` ahead of it.
std::vector<std::string> outcomes(const std::vector<Step>& steps,
                                  const std::filesystem::path& folder,
                                  const std::string& environment) {
    std::filesystem::create_directory(folder);
    writeWav(folder / "in.wav", music(2, 22050));
    std::ofstream(folder / "moves.csv") << "# time, parameter, value\n"
                                           "0.0500, Drive, 37.5\n"
                                           "0.1250, Output, -3.25\n"
                                           "0.2, Drive, 61.75\n";
    std::vector<std::string> results;
    for (const Step& s : steps) {
        const CliResult r = orvane(s.words, "cd '" + folder.string() + "' && " + environment);
        EXPECT_EQ(r.exitCode, 0) << s.name << ": " << r.err;
        results.push_back(r.out + r.err);
        if (s.output != nullptr) {
            // A WAV file's peak chunk holds the time it was written: its samples are what count.
            const std::filesystem::path file = folder / s.output;
            results.push_back(file.extension() == ".wav" ? samples(file) : slurp(file));
            EXPECT_FALSE(results.back().empty()) << s.name;
        }
    }
    return results;
}

TEST(CommaLocale, CommandsWriteAndReadNumbersAsInTheCLocale) {
    const std::vector<Step> steps{
        {"render with automation and settings",
         {"render", "OrvaneThree", "in.wav", "out.wav", "--automation", "moves.csv", "--set",
          "Bass=2.5", "--set", "Mid Frequency=1250.5"},
         "out.wav"},
        {"preset save",
         {"preset", "save", "OrvaneTwo", "warm.aupreset", "--set", "Level=60.5", "--set",
          "Bass=-3.5"},
         "warm.aupreset"},
        {"preset show", {"preset", "show", "warm.aupreset"}, nullptr},
        {"render with the preset",
         {"render", "OrvaneTwo", "in.wav", "warm.wav", "--preset", "warm.aupreset"},
         "warm.wav"},
        {"plot", {"plot", "OrvaneThree", "plot.svg", "--set", "Bass=4.5"}, "plot.svg"},
        {"info", {"info", "OrvaneOne"}, nullptr},
    };
    const TempFolder folder;
    const auto inC = outcomes(steps, folder / "c", "LC_ALL=C ");
    const auto inComma = outcomes(steps, folder / "comma", commaLocaleShell());
    ASSERT_EQ(inC.size(), inComma.size());
    const std::regex commaDecimal(R"([0-9],[0-9])");
    std::size_t at = 0;
    for (const Step& s : steps) {
        for (int k = 0; k < (s.output != nullptr ? 2 : 1); ++k, ++at) {
            SCOPED_TRACE(std::string(s.name) + (k == 0 ? ", what it printed" : ", its file"));
            EXPECT_TRUE(inComma[at] == inC[at]) << inComma[at].substr(0, 2000);
            if (k == 0 || std::string(s.output).ends_with(".svg")) {
                EXPECT_FALSE(std::regex_search(inComma[at], commaDecimal)) << inComma[at];
            }
        }
    }
}

} // namespace
} // namespace orvane::test
