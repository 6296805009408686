#pragma once

// What the tests of Debian's hosts and tools on the bundles share: running a command as a shell
// would, a scratch folder, the two plug-ins of the variant and a test signal written to a file.
#include "../support/SoundFile.h"
#include "Reference.h"
#include "lv2/Ports.h"
#include "tests/lv2/ThisBundle.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace orvane::test {

struct Outcome {
    int status;
    std::string out;
};

inline std::string quote(const std::string& word) {
    std::string q = "'";
    for (const char c : word) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

inline Outcome run(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& w : words) {
        command += quote(w) + " ";
    }
    command += "2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "orvane-lv2-XXXXXX").string();
        path = mkdtemp(name.data());
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct Flavour {
    std::string uri;
    int channels;
};

inline const Flavour flavours[] = {{lv2::pluginUri(), 2}, {lv2::monoPluginUri(), 1}};

// The signal on the first channel, and -0.5 times it on the second, so that swapped channels
// show.
inline void writeWav(const std::string& path, const std::vector<float>& signal, int channels,
                     int rate = 48000) {
    SF_INFO format{};
    format.samplerate = rate;
    format.channels = channels;
    format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
    ASSERT_NE(file, nullptr);
    std::vector<float> interleaved;
    for (const float s : signal) {
        for (int c = 0; c < channels; ++c) {
            interleaved.push_back(c == 0 ? s : -0.5f * s);
        }
    }
    sf_writef_float(file, interleaved.data(), sf_count_t(signal.size()));
    sf_close(file);
}

// The settings every variant differs by, as `orvane render` takes them (`--set` words) and as an
// LV2 host takes them (each control port's value, in port order).
struct MovedControls {
    std::vector<std::string> unit, ports;
};

inline MovedControls movedControls() {
    MovedControls moved;
    for (std::uint32_t port = 0; port < lv2::controlPortCount; ++port) {
        const std::uint32_t id = variant.exposed[port];
        const std::string value = std::to_string(settings()[id]);
        moved.unit.insert(moved.unit.end(),
                          {"--set", std::string(definitions[id].name) + "=" + value});
        moved.ports.push_back(value);
    }
    return moved;
}

// What `orvane render` writes for the file `in` (interleaved, the tail included), which must be
// longer than the input's `samples`; empty after a failure.
inline std::vector<float> unitRender(const Folder& folder, const std::string& in,
                                     const std::vector<std::string>& settings,
                                     std::size_t samples) {
    std::vector<std::string> words = {ORVANE_EXECUTABLE, "render", ORVANE_BUNDLE, in,
                                      folder / "unit.wav"};
    words.insert(words.end(), settings.begin(), settings.end());
    const Outcome rendered = run(words);
    EXPECT_EQ(rendered.status, 0) << rendered.out;
    int channels = 0;
    auto expected = readSoundFile(folder / "unit.wav", channels);
    EXPECT_GT(expected.size(), samples);
    return rendered.status == 0 && expected.size() > samples ? expected : std::vector<float>{};
}

// What a host wrote to `out` holds `channelCount` channels, at least the input's `samples` (exactly
// them for a host that stops with the input), and over them the bits of `expected`.
inline void expectTheUnitsBits(const std::string& out, int channelCount,
                               const std::vector<float>& expected, std::size_t samples,
                               bool stopsWithTheInput) {
    int channels = 0;
    const auto got = readSoundFile(out, channels);
    ASSERT_EQ(channels, channelCount);
    if (stopsWithTheInput) {
        ASSERT_EQ(got.size(), samples);
    } else {
        ASSERT_GE(got.size(), samples);
    }
    std::size_t differing = 0;
    for (std::size_t k = 0; k < samples; ++k) {
        differing += got[k] != expected[k] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

} // namespace orvane::test
