#include "ExpectFailure.h"
#include "TempFolder.h"
#include "host/AudioFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace orvane::host {
namespace {

using Channels = std::vector<std::vector<float>>;

Channels testSignal(unsigned channels, std::size_t frames) {
    Channels s(channels, std::vector<float>(frames));
    for (unsigned c = 0; c < channels; ++c) {
        for (std::size_t n = 0; n < frames; ++n) {
            s[c][n] = float(0.9 * std::sin(0.013 * double(n) * (c + 1) + c));
        }
    }
    return s;
}

// Writes in blocks of `block` frames, so the writer's buffer is reused and regrown.
void writeFile(const std::filesystem::path& path, const OutputFormat& format, double rate,
               const Channels& s, std::size_t block) {
    AudioWriter writer(path, format, rate, unsigned(s.size()));
    for (std::size_t at = 0; at < s[0].size(); at += block) {
        const std::size_t n = std::min(block, s[0].size() - at);
        std::vector<std::span<const float>> spans;
        for (const auto& channel : s) {
            spans.emplace_back(channel.data() + at, n);
        }
        writer.write(spans);
    }
    writer.commit();
}

Channels readFile(AudioReader& reader, std::size_t block) {
    Channels s(reader.channels());
    std::vector<std::vector<float>> buffers(reader.channels(), std::vector<float>(block));
    std::vector<std::span<float>> spans(buffers.begin(), buffers.end());
    while (const std::size_t got = reader.read(spans)) {
        for (unsigned c = 0; c < reader.channels(); ++c) {
            s[c].insert(s[c].end(), buffers[c].begin(), buffers[c].begin() + long(got));
        }
    }
    return s;
}

TEST(AudioFile, WrittenFilesReadBack) {
    struct Case {
        const char* name;
        std::optional<std::string> sampleFormat;
        unsigned channels;
        double tolerance; // the format's quantisation
    };
    const Case cases[] = {
        {"float.wav", std::nullopt, 2, 0},
        {"mono.wav", std::nullopt, 1, 0},
        {"float.aiff", std::nullopt, 2, 0},
        {"default.flac", std::nullopt, 2, 1.0 / (1 << 23)},
        {"short.wav", "pcm16", 1, 1.0 / (1 << 15)},
        {"deep.aif", "pcm24", 2, 1.0 / (1 << 23)},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Channels written = testSignal(c.channels, 5000);
        writeFile(folder / c.name, outputFormatFor(c.name, c.sampleFormat), 44100, written, 777);
        AudioReader reader(folder / c.name);
        EXPECT_EQ(reader.sampleRate(), 44100);
        EXPECT_EQ(reader.frames(), 5000);
        const Channels read = readFile(reader, 1024);
        ASSERT_EQ(read.size(), written.size());
        for (unsigned ch = 0; ch < c.channels; ++ch) {
            ASSERT_EQ(read[ch].size(), written[ch].size());
            for (std::size_t n = 0; n < written[ch].size(); ++n) {
                ASSERT_NEAR(read[ch][n], written[ch][n], c.tolerance) << "frame " << n;
            }
        }
    }
}

TEST(AudioFile, AbandonedOutputLeavesNothingAndClobbersNothing) {
    test::TempFolder folder;
    const auto destination = folder / "out.wav";
    { std::ofstream(destination) << "precious"; }
    {
        AudioWriter writer(destination, outputFormatFor(destination, std::nullopt), 48000, 2);
        const Channels s = testSignal(2, 100);
        writer.write(std::vector<std::span<const float>>{s[0], s[1]});
        // Destroyed without commit, as when rendering fails half way.
    }
    EXPECT_EQ(folder.entries(), 1u);
    std::ifstream kept(destination);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "precious");
}

TEST(AudioFile, BadInputIsRefusedWithOneSentence) {
    test::TempFolder folder;
    std::ofstream(folder / "notes.txt") << "not audio at all, just words\n";
    writeFile(folder / "six.wav", outputFormatFor("six.wav", std::nullopt), 48000,
              testSignal(6, 10), 10);
    for (const char* name : {"whole.wav", "whole.aiff"}) {
        writeFile(folder / name, outputFormatFor(name, std::nullopt), 48000, testSignal(2, 1000),
                  1000);
        std::ifstream whole(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(whole)), {});
        std::ofstream(folder / (std::string("cut-") + name), std::ios::binary)
            << bytes.substr(0, bytes.size() - 100);
    }

    struct Case {
        const char* what;
        std::function<void()> attempt;
        const char* says;
    };
    const Case cases[] = {
        {"missing input", [&] { AudioReader(folder / "nothing.wav"); }, "does not exist"},
        {"a folder", [&] { AudioReader{folder.path}; }, "is a folder"},
        {"not audio", [&] { AudioReader(folder / "notes.txt"); }, "as audio"},
        {"six channels", [&] { AudioReader(folder / "six.wav"); }, "has 6 channels"},
        {"WAV cut short", [&] { AudioReader(folder / "cut-whole.wav"); }, "is cut short"},
        {"AIFF cut short", [&] { AudioReader(folder / "cut-whole.aiff"); }, "is cut short"},
        {"unknown extension", [] { outputFormatFor("out.mp3", std::nullopt); }, ".wav, .aiff"},
        {"float FLAC", [] { outputFormatFor("out.flac", "float32"); }, "FLAC cannot"},
        {"unknown format", [] { outputFormatFor("out.wav", "pcm12"); }, "Unknown sample format"},
        {"no such folder",
         [&] { AudioWriter(folder / "no" / "out.wav", OutputFormat{}, 48000, 2); },
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::expectFailure(c.attempt, c.says);
    }
}

} // namespace
} // namespace orvane::host
