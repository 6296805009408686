#pragma once

#include "OutputFile.h"
#include "Streams.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct sf_private_tag; // libsndfile's SNDFILE

namespace orvane::host {

// An open descriptor that libsndfile reads and writes through, keeping the system's reason for
// the first failure, which libsndfile's own message may hide.
struct SoundDescriptor {
    int fd = -1;
    int error = 0; // errno of the first failed read, write or seek
};

// Reads a mono or stereo audio file (anything libsndfile reads: WAV, AIFF, FLAC...) block by
// block as 32-bit float, one buffer per channel, to its real end: a header that leaves the
// length unknown (as one written to a pipe does) or overstates it does not matter. Standard
// input, a pipe or a device is read as a stream (see seekableInput).
class AudioReader {
public:
    // Throws Failure, naming the file, when it is missing, unreadable, not audio, or has
    // other than one or two channels, or is a stream that gives nothing for `patience`.
    explicit AudioReader(const std::filesystem::path& path,
                         std::optional<std::chrono::seconds> patience = std::nullopt);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    double sampleRate() const { return rate; }
    unsigned channels() const { return channelCount; }
    // The frames the file holds: counted when its header leaves the length unknown; a header
    // that overstates it (a truncated FLAC) may still make this too high.
    std::int64_t frames() const { return frameCount; }
    // Whether a WAV or AIFF header promises more audio than the file holds (it was cut short
    // when copied, not written as a stream).
    bool shorterThanItsHeader() const { return cutShort; }
    std::string name() const; // for messages

    // Fills up to out[c].size() frames of each channel; returns how many were read, fewer only
    // at the end. out holds one span per channel, all of the same size.
    std::size_t read(std::span<const std::span<float>> out);
    // Starts again from the first frame.
    void rewind();

private:
    void open();

    std::filesystem::path path;
    SoundDescriptor source;
    sf_private_tag* file = nullptr;
    double rate = 0;
    unsigned channelCount = 0;
    std::int64_t frameCount = 0;
    bool cutShort = false;
    std::unique_ptr<float[]> interleaved;
    std::size_t interleavedFrames = 0;
};

enum class SampleFormat { float32, pcm16, pcm24 };

// The container follows the output file's extension (.wav, .aif/.aiff, .flac; WAV for standard
// output, and for a pipe or a device whose name has none of them); the sample format is 32-bit
// float unless given (FLAC, which holds no float, defaults to 24-bit).
struct OutputFormat {
    int container = 0; // libsndfile's major format
    SampleFormat sample = SampleFormat::float32;
};

// Throws Failure for an extension or a sample format name it does not know, or a pairing the
// container cannot hold.
OutputFormat outputFormatFor(const std::filesystem::path& path,
                             const std::optional<std::string>& sampleFormat);

// Writes through an OutputFile: the file is put in place (or sent to a stream, its header then
// holding the length) only on commit, so a failure never leaves a partial file or clobbers an
// existing one.
class AudioWriter {
public:
    // Throws Failure when the destination's folder cannot take the file.
    AudioWriter(const std::filesystem::path& destination, const OutputFormat& format,
                double sampleRate, unsigned channels);
    ~AudioWriter(); // without commit nothing is left behind
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    void write(std::span<const std::span<const float>> channels);
    void commit();

private:
    [[noreturn]] void fail(const std::string& libraryReason);

    OutputFile output;
    SoundDescriptor target;
    sf_private_tag* file = nullptr;
    unsigned channelCount = 0;
    std::unique_ptr<float[]> interleaved;
    std::size_t interleavedFrames = 0;
};

} // namespace orvane::host
