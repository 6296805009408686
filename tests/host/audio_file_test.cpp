/*
 * Round-trip tests for AudioWriter and AudioReader across WAV, AIFF and FLAC in float and integer
 * sample formats. A synthetic signal is written in odd-sized blocks, read back in other blocks and
 * compared sample by sample within each format's quantisation step. Finished files are then
 * patched as a pipe writer would leave them, or cut short, to check that the reader trusts the
 * audio present over the header. The remaining tests check that a writer destroyed without commit
 * leaves the destination untouched, and that each bad input is refused with a Failure carrying a
 * known phrase.
 */
#include "ExpectFailure.h"
#include "TempFolder.h"
#include "host/files/AudioFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace orvane::host {
namespace {

using Channels = std::vector<std::vector<float>>;

// Each channel is a sine whose rate grows with c + 1 and whose phase is shifted by c, so no two
// channels are equal and every sample stays within ±0.9; channel 1 at frame 0 is 0.9 · sin(1) ≈
// 0.757.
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
        // The last block is shorter: 5000 frames in blocks of 777 make six full blocks (4662
        // frames) and one of 338.
        const std::size_t n = std::min(block, s[0].size() - at);
        std::vector<std::span<const float>> spans;
        for (const auto& channel : s) {
            spans.emplace_back(channel.data() + at, n);
        }
        writer.write(spans);
    }
    // Without commit the destination stays as it was, as the abandoned-output test below checks.
    writer.commit();
}

Channels readFile(AudioReader& reader, std::size_t block) {
    Channels s(reader.channels());
    std::vector<std::vector<float>> buffers(reader.channels(), std::vector<float>(block));
    std::vector<std::span<float>> spans(buffers.begin(), buffers.end());
    // read returns how many frames it filled and zero at the end; only those frames are appended,
    // so 5000 frames read 1024 at a time give four full reads and a final 904.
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
        // Zero asks for bit-exact floats; 1 / 2^15 and 1 / 2^23 are one step of 16-bit and 24-bit
        // integer samples, and default FLAC is held to the 24-bit step.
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
        // 777 divides neither 5000 nor 1024, so the writer's and the reader's block edges never
        // line up.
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

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sets the 32-bit field at `at`, in the byte order the container uses.
void setField(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian) {
    // Big-endian puts the top byte first: 0x01020304 becomes bytes 01 02 03 04, little-endian 04
    // 03 02 01.
    for (std::size_t k = 0; k < 4; ++k) {
        bytes[at + k] = char(value >> (bigEndian ? 24 - 8 * k : 8 * k));
    }
}

// The same file as a program writing to a pipe leaves it: it could not go back to fill in the
// length, so the header holds a stand-in (0xFFFFFFFF for WAV, 0 for AIFF and FLAC).
std::string asStreamed(std::string bytes, const std::string& container) {
    if (container == "wav") {
        // The RIFF size sits at offset 4 and the data chunk's size in the four bytes after its
        // tag.
        setField(bytes, 4, 0xFFFFFFFF, false);
        setField(bytes, bytes.find("data") + 4, 0xFFFFFFFF, false);
    } else if (container == "aiff") {
        setField(bytes, 4, 0, true);
        // After the COMM tag come its 4-byte size and 2-byte channel count, so the frame count
        // starts 10 bytes in.
        setField(bytes, bytes.find("COMM") + 10, 0, true); // the frame count
        setField(bytes, bytes.find("SSND") + 4, 0, true);
    } else {
        // STREAMINFO's 36-bit sample count ends its 22nd byte; the MD5 of the audio follows.
        const std::size_t info = 8;
        // STREAMINFO starts after the four-byte marker and the four-byte block header; the low
        // nibble of its byte 13 holds the top 4 bits of the count, and bytes 14 to 17 hold the
        // rest.
        bytes[info + 13] = char(bytes[info + 13] & 0xF0);
        setField(bytes, info + 14, 0, true);
        std::fill(bytes.begin() + info + 18, bytes.begin() + info + 34, '\0');
    }
    return bytes;
}

TEST(AudioFile, StreamedAndCutShortFilesAreReadToTheirEnd) {
    const struct {
        const char* container;
        bool cut;          // the last quarter of the bytes gone
        double tolerance;  // pcm16
        std::size_t holds; // frames written
    } cases[] = {
        {"wav", false, 0, 5000},
        {"aiff", false, 1.0 / (1 << 15), 5000},
        {"flac", false, 1.0 / (1 << 15), 5000},
        {"wav", true, 0, 5000},
    };
    test::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.container) + (c.cut ? " cut" : " streamed") + " " +
                     std::to_string(c.holds));
        const std::string name = std::string("whole.") + c.container;
        const Channels written = testSignal(2, c.holds);
        // Only cases with a non-zero tolerance ask for pcm16; the WAV cases keep the default float
        // samples, which the frame arithmetic below relies on.
        writeFile(folder / name,
                  outputFormatFor(name, c.tolerance > 0 ? "pcm16" : std::optional<std::string>()),
                  44100, written, 5000);
        std::string bytes = bytesOf(folder / name);
        // A cut file keeps its true header but loses the tail; a streamed one keeps every byte but
        // loses its lengths.
        bytes = c.cut ? bytes.substr(0, bytes.size() * 3 / 4) : asStreamed(bytes, c.container);
        const auto changed = folder / (std::string("changed.") + c.container);
        std::ofstream(changed, std::ios::binary) << bytes;
        // Two float samples a frame after the data chunk's header.
        const std::size_t holds = c.cut ? (bytes.size() - bytes.find("data") - 8) / 8 : c.holds;

        AudioReader reader(changed);
        // The reader must count the frames actually present, whether the header holds no length or
        // a length too large.
        EXPECT_EQ(reader.frames(), std::int64_t(holds));
        // Only the cut file is reported as shorter than its header; a header without lengths is
        // not.
        EXPECT_EQ(reader.shorterThanItsHeader(), c.cut);
        const Channels read = readFile(reader, 1024);
        for (unsigned ch = 0; ch < 2; ++ch) {
            ASSERT_EQ(read[ch].size(), holds);
            for (std::size_t n = 0; n < holds; ++n) {
                ASSERT_NEAR(read[ch][n], written[ch][n], c.tolerance) << "frame " << n;
            }
        }
    }
}

TEST(AudioFile, AbandonedOutputLeavesNothingAndClobbersNothing) {
    test::TempFolder folder;
    // Existing text put there first, to show that an unfinished render does not overwrite it.
    const auto destination = folder / "out.wav";
    { std::ofstream(destination) << "precious"; }
    {
        AudioWriter writer(destination, outputFormatFor(destination, std::nullopt), 48000, 2);
        const Channels s = testSignal(2, 100);
        writer.write(std::vector<std::span<const float>>{s[0], s[1]});
        // Destroyed without commit, as when rendering fails half way.
    }
    // A single entry means no temporary or partial file remains beside the destination.
    EXPECT_EQ(folder.entries(), 1u);
    std::ifstream kept(destination);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "precious");
}

TEST(AudioFile, BadInputIsRefusedWithOneSentence) {
    test::TempFolder folder;
    std::ofstream(folder / "notes.txt") << "not audio at all, just words\n";
    // The writer takes six channels, so the file exists for the reader to refuse.
    writeFile(folder / "six.wav", outputFormatFor("six.wav", std::nullopt), 48000,
              testSignal(6, 10), 10);

    struct Case {
        const char* what;
        std::function<void()> attempt;
        const char* says;
    };
    // Each attempt is meant to throw; the phrase only has to appear somewhere in the message.
    const Case cases[] = {
        {"missing input", [&] { AudioReader(folder / "nothing.wav"); }, "does not exist"},
        {"a folder", [&] { AudioReader{folder.path}; }, "is a folder"},
        {"not audio", [&] { AudioReader(folder / "notes.txt"); }, "as audio"},
        {"six channels", [&] { AudioReader(folder / "six.wav"); }, "has 6 channels"},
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
