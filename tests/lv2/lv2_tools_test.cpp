// The bundles through Debian's own LV2 tools: lv2ls and lv2info read their Turtle files, and
// lv2apply renders a file through each plug-in as `orvane render` does through the unit. A copy
// of the bundle outside the build tree links nothing of the build, lv2_validate accepts its
// Turtle, and ecasound renders through it what the unit renders.
#include "../support/SoundFile.h"
#include "Reference.h"
#include "ToolRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::test {
namespace {

// "Port N:" blocks of lv2info's listing: field name to value, by port index.
std::map<int, std::map<std::string, std::string>> ports(const std::string& listing) {
    std::map<int, std::map<std::string, std::string>> found;
    std::istringstream in(listing);
    int current = -1;
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos) {
            continue;
        }
        line = line.substr(start);
        if (line.rfind("Port ", 0) == 0) {
            current = std::stoi(line.substr(5));
        } else if (const auto colon = line.find(':'); current >= 0 && colon != std::string::npos) {
            const auto value = line.find_first_not_of(" \t", colon + 1);
            found[current][line.substr(0, colon)] =
                value == std::string::npos ? "" : line.substr(value);
        }
    }
    return found;
}

TEST(Lv2Tools, Lv2lsFindsBothPlugins) {
    const Outcome listed = run({LV2LS});
    ASSERT_EQ(listed.status, 0) << listed.out;
    for (const Flavour& f : flavours) {
        EXPECT_NE(listed.out.find(f.uri + "\n"), std::string::npos) << f.uri;
    }
}

TEST(Lv2Tools, Lv2infoListsEveryPortAsTheTablesSay) {
    for (const Flavour& f : flavours) {
        SCOPED_TRACE(f.uri);
        const Outcome info = run({LV2INFO, f.uri});
        ASSERT_EQ(info.status, 0) << info.out;
        EXPECT_NE(info.out.find("Has latency:       no"), std::string::npos);
        EXPECT_NE(info.out.find(std::string(factoryPresetName)), std::string::npos);
        EXPECT_NE(info.out.find(lv2::uiUri()), std::string::npos);
        const auto listed = ports(info.out);
        const auto channels = std::uint32_t(f.channels);
        ASSERT_EQ(listed.size(), lv2::portCount(channels));
        for (std::uint32_t p = 0; p < lv2::portCount(channels); ++p) {
            SCOPED_TRACE("port " + std::to_string(p));
            const auto& port = listed.at(int(p));
            EXPECT_EQ(port.at("Symbol"), lv2::portSymbol(p, channels));
            if (p < lv2::controlPortCount) {
                const Definition& d = definitions[variant.exposed[p]];
                EXPECT_EQ(port.at("Name"), d.name);
                EXPECT_EQ(std::stof(port.at("Minimum")), d.minimum);
                EXPECT_EQ(std::stof(port.at("Maximum")), d.maximum);
                EXPECT_EQ(std::stof(port.at("Default")), d.defaultValue);
            }
        }
        EXPECT_EQ(listed.at(int(lv2::enabledPort)).at("Designation"),
                  "http://lv2plug.in/ns/lv2core#enabled");
        // A host that shows the meters before the plug-in runs shows them at rest.
        EXPECT_EQ(std::stof(listed.at(int(lv2::vuPort)).at("Default")), metersAtRest.level);
        EXPECT_EQ(std::stof(listed.at(int(lv2::gainReductionPort)).at("Default")),
                  metersAtRest.reduction);
    }
}

// lv2apply runs the plug-in one frame at a time and sets its ports before the first; `orvane
// render` renders blocks through the unit with the same settings applied before the first
// sample, then the tail. The engine gives the same bits however a signal is split, so the
// frames both hold must agree to float rounding.
TEST(Lv2Tools, Lv2applyRendersWhatTheUnitRenders) {
    const Folder folder;
    const auto signal = testSignal(6000, 0.7f);
    for (const Flavour& f : flavours) {
        SCOPED_TRACE(f.uri);
        const std::string in = folder / ("in" + std::to_string(f.channels) + ".wav");
        writeWav(in, signal, f.channels);
        std::vector<std::string> unit = {ORVANE_EXECUTABLE, "render", ORVANE_BUNDLE, in,
                                         folder / "unit.wav"};
        std::vector<std::string> apply = {LV2APPLY, "-i", in, "-o", folder / "lv2.wav"};
        for (const std::uint32_t id : variant.exposed) {
            const std::string value = std::to_string(settings()[id]);
            unit.insert(unit.end(), {"--set", std::string(definitions[id].name) + "=" + value});
            apply.insert(apply.end(),
                         {"-c", lv2::portSymbol(std::uint32_t(lv2::controlPortOf(id)), 1), value});
        }
        apply.push_back(f.uri);
        const Outcome rendered = run(unit);
        ASSERT_EQ(rendered.status, 0) << rendered.out;
        const Outcome applied = run(apply);
        ASSERT_EQ(applied.status, 0) << applied.out;

        int unitChannels = 0;
        int lv2Channels = 0;
        const auto expected = readSoundFile(folder / "unit.wav", unitChannels);
        const auto got = readSoundFile(folder / "lv2.wav", lv2Channels);
        ASSERT_EQ(unitChannels, f.channels);
        ASSERT_EQ(lv2Channels, f.channels);
        ASSERT_EQ(got.size(), signal.size() * std::size_t(f.channels));
        ASSERT_GT(expected.size(), got.size()); // the unit's file goes on with the tail
        float largest = 0;
        float difference = 0;
        for (std::size_t k = 0; k < got.size(); ++k) {
            largest = std::max(largest, std::fabs(expected[k]));
            difference = std::max(difference, std::fabs(got[k] - expected[k]));
        }
        EXPECT_GT(largest, 0.05f);
        EXPECT_LE(difference, 1e-6f);
    }
}

constexpr auto none = std::string::npos;

std::size_t lines(const std::string& text) {
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

// Copied anywhere, a bundle needs nothing of the build: no search path into it, none of our
// libraries, each module handing out its one entry point alone.
TEST(Lv2Bundle, ACopyNeedsOnlyTheSystemsLibraries) {
    struct Module {
        std::string file;
        std::string entry;
    };
    const Module modules[] = {{lv2::bundleName() + ".so", "lv2_descriptor"},
                              {lv2::bundleName() + "-ui.so", "lv2ui_descriptor"}};
    for (const Module& m : modules) {
        SCOPED_TRACE(m.file);
        const std::string path = std::string(ORVANE_LV2_COPY) + "/" + m.file;
        const Outcome dynamic = run({READELF, "--dynamic", path});
        ASSERT_EQ(dynamic.status, 0) << dynamic.out;
        EXPECT_EQ(dynamic.out.find("PATH"), none) << dynamic.out; // RPATH or RUNPATH
        EXPECT_EQ(dynamic.out.find("orvane"), none) << dynamic.out;
        const Outcome linked = run({"ldd", path});
        ASSERT_EQ(linked.status, 0) << linked.out;
        EXPECT_EQ(linked.out.find("not found"), none) << linked.out;
        EXPECT_EQ(linked.out.find("orvane"), none) << linked.out;
        const Outcome symbols = run({"nm", "--dynamic", "--defined-only", path});
        ASSERT_EQ(symbols.status, 0) << symbols.out;
        EXPECT_EQ(lines(symbols.out), 1u) << symbols.out;
        EXPECT_NE(symbols.out.find(" " + m.entry + "\n"), none) << symbols.out;
    }
}

TEST(Lv2Bundle, Lv2validateFindsNoError) {
    std::vector<std::string> command{LV2_VALIDATE};
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_LV2_COPY)) {
        if (entry.path().extension() == ".ttl") {
            command.push_back(entry.path().string());
        }
    }
    ASSERT_EQ(command.size(), 5u); // the manifest, the plug-ins, their presets and their editor
    const Outcome validated = run(command);
    EXPECT_EQ(validated.status, 0) << validated.out;
    EXPECT_NE(validated.out.find("Found 0 errors"), none) << validated.out;
}

// ecasound sets every control it is not given to 0, the meter outputs and `enabled` among them,
// so each is given in port order, `enabled` 1. It stops with the input, without the tail; over
// the input's length it gives the bits the unit gives, at every rate and block size.
TEST(Lv2Hosts, EcasoundRendersWhatTheUnitRendersFromACopiedBundle) {
    const Folder folder;
    const auto signal = testSignal(6000, 0.7f);
    const MovedControls moved = movedControls();
    std::string controls;
    for (const std::string& value : moved.ports) {
        controls += "," + value;
    }
    controls += ",0,0,1"; // VU level, gain reduction, enabled
    for (const int rate : {44100, 48000, 96000}) {
        for (const Flavour& f : flavours) {
            SCOPED_TRACE(f.uri + " at " + std::to_string(rate) + " Hz");
            const std::string in = folder / "in.wav";
            writeWav(in, signal, f.channels, rate);
            const std::size_t samples = signal.size() * std::size_t(f.channels);
            const auto expected = unitRender(folder, in, moved.unit, samples);
            ASSERT_FALSE(expected.empty());

            for (const int block : {64, 256, 1024}) {
                SCOPED_TRACE("block " + std::to_string(block));
                // ecasound would update an output file that is there, keeping its format.
                const std::string out = folder / "ecasound.wav";
                std::filesystem::remove(out);
                const Outcome played =
                    run({"env", "LV2_PATH=" ORVANE_LV2_COPY_DIR, ECASOUND, "-q",
                         "-b:" + std::to_string(block),
                         "-f:f32_le," + std::to_string(f.channels) + "," + std::to_string(rate),
                         "-i", in, "-o", out, "-elv2:" + f.uri + controls});
                ASSERT_EQ(played.status, 0) << played.out;
                expectTheUnitsBits(out, f.channels, expected, samples, false);
            }
        }
    }
}

} // namespace
} // namespace orvane::test
