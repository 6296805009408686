// Debian's Qtractor finds the plug-ins: its plug-in scanner, fed the module as Qtractor feeds it
// (a TYPE:path line on its standard input), lists each plug-in with its name, its audio
// channels in and out, its parameters and its editor; the scanner's host offers no timers.
#include "../host/TempFolder.h"
#include "tests/VariantUnderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::test {
namespace {

// The scanner's fields, split at '|', or the flags of its sixth (GUI for an editor, EXT, RT...),
// split at ','.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> found;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        found.push_back(part);
    }
    return found;
}

TEST(ClapQtractor, TheScannerListsEveryPluginWithItsChannelsParametersAndEditor) {
    const TempFolder folder;
    const std::string module = ORVANE_CLAP_MODULE;
    std::ofstream(folder / "in") << "CLAP:" << module << "\n";
    const std::string command =
        "'" QTRACTOR_PLUGIN_SCAN "' <'" + (folder / "in").string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    ASSERT_EQ(pclose(pipe), 0) << out;

    std::vector<std::vector<std::string>> listed;
    std::stringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        listed.push_back(split(line, '|'));
    }
    const std::string built = ORVANE_BUILT_VARIANTS;
    ASSERT_EQ(listed.size(), 2 * built.size()) << out;
    for (std::size_t k = 0; k < listed.size(); ++k) {
        const Variant& v = variants[std::size_t(built[k / 2] - '1')];
        const bool mono = k % 2 == 1;
        const std::vector<std::string>& f = listed[k];
        SCOPED_TRACE(out);
        ASSERT_GE(f.size(), 8u);
        EXPECT_EQ(f[0], "CLAP");
        EXPECT_EQ(f[1], std::string(v.name) + (mono ? " Mono" : ""));
        EXPECT_EQ(f[2], mono ? "1:1" : "2:2");                        // audio in:out
        EXPECT_EQ(f[3], "0:0");                                       // MIDI in:out
        EXPECT_EQ(f[4], std::to_string(v.exposed.size() + 1) + ":0"); // parameters and bypass
        const std::vector<std::string> listedFlags = split(f[5], ',');
        EXPECT_EQ(std::count(listedFlags.begin(), listedFlags.end(), "GUI"), 1) << f[5];
        EXPECT_EQ(f[6], module);
        EXPECT_EQ(f[7], std::to_string(k));
    }
}

} // namespace
} // namespace orvane::test
