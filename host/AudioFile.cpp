/*
 * Reads mono or stereo audio through libsndfile into one buffer per channel, and writes such
 * buffers back out through an AtomicFile, interleaving through a scratch buffer that only grows.
 * AudioReader rejects missing paths, folders, truncated files and other channel counts when it is
 * built. outputFormatFor turns an extension and an optional sample-format word into a container
 * and subtype, which AudioWriter checks with libsndfile before encoding into the temporary file.
 */
#include "AudioFile.h"

#include "Failure.h"
#include "Words.h"

#include <sndfile.h>

#include <algorithm>
#include <string>
#include <utility>

namespace orvane::host {

namespace {

// float32 breaks out to the shared return, so it and any value the switch does not name give
// 32-bit float.
int subtypeOf(SampleFormat sample) {
    switch (sample) {
    case SampleFormat::pcm16:
        return SF_FORMAT_PCM_16;
    case SampleFormat::pcm24:
        return SF_FORMAT_PCM_24;
    case SampleFormat::float32:
        break;
    }
    return SF_FORMAT_FLOAT;
}

// Whether the samples stop before the header says they do. libsndfile reads such a file as if
// it ended there and only notes the shortfall in its log, as "data : 192000 (should be 95978)"
// for WAV or " SSND : ..." for AIFF.
bool cutShort(SNDFILE* file) {
    std::string log(8192, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), int(log.size()));
    for (const std::string chunk : {"\ndata : ", "\n SSND : "}) {
        const auto at = log.find(chunk);
        // Only the line that starts at the matched label is searched: the substring runs to the
        // next newline, or to the end of the buffer when there is none.
        if (at != std::string::npos &&
            log.substr(at, log.find('\n', at + 1) - at).find("(should be") != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

AudioReader::AudioReader(const std::filesystem::path& source) : path(source) {
    std::error_code error;
    // With an error code, a path that cannot be checked reads as not existing instead of throwing
    // a filesystem error.
    if (!std::filesystem::exists(path, error)) {
        throw Failure(quoted(path) + " does not exist.");
    }
    if (std::filesystem::is_directory(path, error)) {
        throw Failure(quoted(path) + " is a folder, not an audio file.");
    }
    SF_INFO info{};
    this->file = sf_open(path.c_str(), SFM_READ, &info);
    if (this->file == nullptr) {
        throw Failure("Cannot read " + quoted(path) + " as audio: " + sf_strerror(nullptr));
    }
    // Each rejection after a successful open closes the handle here, as the destructor does not
    // run when a constructor throws.
    if (cutShort(this->file)) {
        sf_close(this->file);
        throw Failure(quoted(path) + " is cut short: it holds less audio than its header says.");
    }
    if (info.channels < 1 || info.channels > 2) {
        sf_close(this->file);
        throw Failure(quoted(path) + " has " + std::to_string(info.channels) +
                      " channels; only mono and stereo files are supported.");
    }
    rate = info.samplerate;
    channelCount = static_cast<unsigned>(info.channels);
    frameCount = info.frames;
}

AudioReader::~AudioReader() {
    sf_close(file);
}

// The frame count comes from the first span, and every channel's span must hold that many. Fewer
// frames come back near the end of the file, and zero for an empty span list.
std::size_t AudioReader::read(std::span<const std::span<float>> out) {
    const std::size_t frames = out.empty() ? 0 : out[0].size();
    if (frames > interleavedFrames) {
        interleaved = std::make_unique<float[]>(frames * channelCount);
        interleavedFrames = frames;
    }
    const sf_count_t got = sf_readf_float(file, interleaved.get(), sf_count_t(frames));
    if (got < 0 || sf_error(file) != SF_ERR_NO_ERROR) {
        throw Failure("Cannot read " + quoted(path) + ": " + sf_strerror(file));
    }
    // Only frames actually read are spread out: frame n of channel c sits at n * channelCount + c,
    // so frame 3's right sample in stereo is at index 7.
    for (std::size_t n = 0; n < std::size_t(got); ++n) {
        for (unsigned c = 0; c < channelCount; ++c) {
            out[c][n] = interleaved[n * channelCount + c];
        }
    }
    return std::size_t(got);
}

OutputFormat outputFormatFor(const std::filesystem::path& path,
                             const std::optional<std::string>& sampleFormat) {
    OutputFormat format;
    const std::string ext = lower(path.extension().string());
    if (ext == ".wav") {
        format.container = SF_FORMAT_WAV;
    } else if (ext == ".aif" || ext == ".aiff") {
        format.container = SF_FORMAT_AIFF;
    } else if (ext == ".flac") {
        format.container = SF_FORMAT_FLAC;
        format.sample = SampleFormat::pcm24;
    } else {
        throw Failure("Cannot tell the output format from " + quoted(path) +
                      ": name it .wav, .aiff or .flac.");
    }
    if (sampleFormat) {
        if (*sampleFormat == "float32") {
            format.sample = SampleFormat::float32;
        } else if (*sampleFormat == "pcm24") {
            format.sample = SampleFormat::pcm24;
        } else if (*sampleFormat == "pcm16") {
            format.sample = SampleFormat::pcm16;
        } else {
            throw Failure("Unknown sample format '" + *sampleFormat +
                          "': use float32, pcm24 or pcm16.");
        }
    }
    // Checked after the sample word is applied: a .flac name with no word gets pcm24, while
    // float32 fails here.
    if (format.container == SF_FORMAT_FLAC && format.sample == SampleFormat::float32) {
        throw Failure("FLAC cannot hold 32-bit float samples: use --format pcm24 or pcm16.");
    }
    return format;
}

// atomicFile makes the temporary file before anything is encoded; if a check below throws, its
// destructor removes that file.
AudioWriter::AudioWriter(const std::filesystem::path& target, const OutputFormat& format,
                         double sampleRate, unsigned channels)
    : destination(target), atomicFile(target), channelCount(channels) {
    SF_INFO info{};
    // The rate is truncated to whole hertz, so 44100.7 is written as 44100.
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = static_cast<int>(channels);
    info.format = format.container | subtypeOf(format.sample);
    if (!sf_format_check(&info)) {
        throw Failure("Cannot write " + quoted(destination) + " in that format.");
    }
    this->file = sf_open_fd(atomicFile.descriptor(), SFM_WRITE, &info, SF_TRUE);
    if (this->file == nullptr) {
        throw Failure("Cannot write " + quoted(destination) + ": " + sf_strerror(nullptr));
    }
    atomicFile.takeDescriptor(); // libsndfile closes it now
    // Out-of-range samples saturate in integer formats instead of wrapping around.
    sf_command(this->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioWriter::~AudioWriter() {
    sf_close(file);
}

void AudioWriter::write(std::span<const std::span<const float>> channels) {
    const std::size_t frames = channels.empty() ? 0 : channels[0].size();
    if (frames > interleavedFrames) {
        interleaved = std::make_unique<float[]>(frames * channelCount);
        interleavedFrames = frames;
    }
    for (std::size_t n = 0; n < frames; ++n) {
        for (unsigned c = 0; c < channelCount; ++c) {
            interleaved[n * channelCount + c] = channels[c][n];
        }
    }
    if (sf_writef_float(file, interleaved.get(), sf_count_t(frames)) != sf_count_t(frames)) {
        throw Failure("Cannot write " + quoted(destination) + ": " + sf_strerror(file));
    }
}

// The encoder is closed first so that its header and data are complete in the temporary file
// before the rename. A failed close throws before the rename, which leaves the destination
// untouched and the temporary file to be removed with atomicFile.
void AudioWriter::commit() {
    const int closed = sf_close(std::exchange(file, nullptr));
    if (closed != 0) {
        throw Failure("Cannot write " + quoted(destination) + ": " + sf_error_number(closed));
    }
    atomicFile.commit();
}

} // namespace orvane::host
