#pragma once

#include "AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

struct sf_private_tag; // libsndfile's SNDFILE

namespace orvane::host {

// Reads a mono or stereo audio file (anything libsndfile reads: WAV, AIFF, FLAC...) block by
// block as 32-bit float, one buffer per channel.
class AudioReader {
public:
    // Throws Failure, naming the file, when it is missing, unreadable, not audio, or has
    // other than one or two channels.
    explicit AudioReader(const std::filesystem::path& path);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    double sampleRate() const { return rate; }
    unsigned channels() const { return channelCount; }
    std::int64_t frames() const { return frameCount; }

    // Fills up to out[c].size() frames of each channel; returns how many were read (0 at the
    // end). out holds one span per channel, all of the same size.
    std::size_t read(std::span<const std::span<float>> out);

private:
    std::filesystem::path path;
    sf_private_tag* file = nullptr;
    double rate = 0;
    unsigned channelCount = 0;
    std::int64_t frameCount = 0;
    std::unique_ptr<float[]> interleaved;
    std::size_t interleavedFrames = 0;
};

enum class SampleFormat { float32, pcm16, pcm24 };

// The container follows the output file's extension (.wav, .aif/.aiff, .flac); the sample
// format is 32-bit float unless given (FLAC, which holds no float, defaults to 24-bit).
struct OutputFormat {
    int container = 0; // libsndfile's major format
    SampleFormat sample = SampleFormat::float32;
};

// Throws Failure for an extension or a sample format name it does not know, or a pairing the
// container cannot hold.
OutputFormat outputFormatFor(const std::filesystem::path& path,
                             const std::optional<std::string>& sampleFormat);

// Writes into a temporary file beside the destination and renames it over the destination
// only on commit, so a failure never leaves a partial file or clobbers an existing one.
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
    std::filesystem::path destination;
    AtomicFile atomicFile;
    sf_private_tag* file = nullptr;
    unsigned channelCount = 0;
    std::unique_ptr<float[]> interleaved;
    std::size_t interleavedFrames = 0;
};

} // namespace orvane::host
