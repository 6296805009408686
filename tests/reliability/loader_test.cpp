// Broken bundles on the search path beside ours: each is named in one clear sentence, and none
// keeps the good plug-ins from loading.
#include "Wav.h"
#include "tests/host/Cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace orvane::test {
namespace {

// A bundle folder whose Info.plist registers one effect with the given names and codes.
void writeBundle(const std::filesystem::path& folder, const std::string& name,
                 const std::string& subtype, const std::string& factory) {
    std::filesystem::create_directories(folder / "Contents");
    // The name appears three times, in the component name, the executable and the identifier, so
    // the executable it names matches the file binaryOf makes.
    std::ofstream(folder / "Contents/Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>AudioComponents</key>
	<array>
		<dict>
			<key>factoryFunction</key><string>)"
                                                  << factory << R"(</string>
			<key>manufacturer</key><string>Test</string>
			<key>name</key><string>Test: )"
                                                  << name << R"(</string>
			<key>subtype</key><string>)"
                                                  << subtype << R"(</string>
			<key>type</key><string>aufx</string>
			<key>version</key><integer>1</integer>
		</dict>
	</array>
	<key>CFBundleExecutable</key><string>)" << name
                                                  << R"(</string>
	<key>CFBundleIdentifier</key><string>com.example.)"
                                                  << name << R"(</string>
</dict>
</plist>
)";
}

// Creates the per-machine code folder first, so the caller can write or copy the shared object
// straight into the returned path.
std::filesystem::path binaryOf(const std::filesystem::path& folder, const std::string& name) {
    const auto machine = folder / "Contents" / (std::string(ORVANE_MACHINE) + "-linux");
    std::filesystem::create_directories(machine);
    return machine / (name + ".so");
}

class BrokenBundles : public testing::Test {
protected:
    void SetUp() override {
        const auto malformed = broken / "Malformed.component";
        std::filesystem::create_directories(malformed / "Contents");
        // An Info.plist cut off inside a key, with no code beside it: the bundle cannot even be
        // read.
        std::ofstream(malformed / "Contents/Info.plist") << "<plist><dict><key>Audio";

        // A real plug-in's code, asked for a factory it does not export.
        writeBundle(broken / "NoFactory.component", "NoFactory", "NoFa", "NoSuchFactory");
        // The file is named NoFactory.so to match the bundle's executable, so the code is found
        // and opens but the factory lookup fails.
        std::filesystem::copy_file(UNIT_BUNDLES "/OrvaneOne.component/Contents/" ORVANE_MACHINE
                                                "-linux/OrvaneOne.so",
                                   binaryOf(broken / "NoFactory.component", "NoFactory"));

        writeBundle(broken / "NotCode.component", "NotCode", "NoCo", "VelmorOrvaneFactory1");
        // A readable text file in the place of the shared object, so opening it as code fails.
        std::ofstream(binaryOf(broken / "NotCode.component", "NotCode"))
            << "This is a text file, not a shared object.\n";

        // The broken bundles come first on the colon-separated path, ahead of the real ones; the 1
        // overwrites any value already set.
        setenv("AUDIO_COMPONENT_PATH", (broken.path.string() + ":" UNIT_BUNDLES).c_str(), 1);
    }
    // Puts the search path back to the real bundles alone, so later tests in the same process do
    // not see the broken ones.
    void TearDown() override { setenv("AUDIO_COMPONENT_PATH", UNIT_BUNDLES, 1); }

    TempFolder broken;
    TempFolder work;
};

TEST_F(BrokenBundles, ListShowsTheGoodOnesAndNamesTheMalformedOne) {
    const auto result = orvane({"list"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The two bundles whose Info.plist parses are expected in the listing like the good ones;
    // their faults are expected only when they are rendered.
    for (const char* good : {"OrvaneOne", "OrvaneTwo", "OrvaneThree", "NoFactory", "NotCode"}) {
        EXPECT_NE(result.out.find(good), std::string::npos) << good << " missing:\n" << result.out;
    }
    // The malformed bundle is expected only on stderr, by its folder name, and never in the
    // listing on stdout.
    EXPECT_NE(result.err.find("Malformed.component"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("Malformed"), std::string::npos) << result.out;
}

TEST_F(BrokenBundles, RenderRefusesEachBrokenOneAndStillRendersOurs) {
    const auto source = work / "in.wav";
    std::ofstream(source, std::ios::binary) << wavBytes(48000, 2, 4800);
    const struct {
        std::string plugin;
        const char* says;
    } cases[] = {
        {"NoFactory", "NoSuchFactory"},
        {"NotCode", "NotCode"},
        {(broken / "Malformed.component").string(), "Malformed.component"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        const auto out = work / "out.wav";
        const auto result = orvane({"render", c.plugin, source.string(), out.string()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // A refused plug-in must not create any output file.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Rendered after the failures, with the broken bundles still on the path, to show they did not
    // keep a good plug-in from loading.
    const auto good =
        orvane({"render", "OrvaneOne", source.string(), (work / "good.wav").string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_TRUE(std::filesystem::exists(work / "good.wav"));
}

} // namespace
} // namespace orvane::test
