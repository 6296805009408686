/*
 * Reads and writes audio files through libsndfile, with all its I/O routed through a
 * SoundDescriptor holding a file descriptor. The I/O callbacks record the first errno in that
 * descriptor, and errors are reported with it in preference to libsndfile's own text. AudioReader
 * opens the stream and refuses more than two channels. When the header gives no length, it reads
 * the stream through to count frames and then reopens it. read and write convert between
 * libsndfile's interleaved frames and per-channel spans in a scratch buffer that only grows.
 * AudioWriter finishes the file only in commit, and commits its output after the close succeeds.
 */
#include "AudioFile.h"

#include "host/Failure.h"
#include "host/Words.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvane::host {

namespace {

// float32 breaks out of the switch to share the final return, so any value outside the three cases
// also becomes 32-bit float.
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

// libsndfile's calls on a SoundDescriptor.
SoundDescriptor& descriptor(void* user) {
    return *static_cast<SoundDescriptor*>(user);
}

// Only the first errno is kept. Later failures do not overwrite it, so the reported reason is the
// earliest one.
sf_count_t noted(SoundDescriptor& d, sf_count_t result) {
    if (result < 0 && d.error == 0) {
        d.error = errno;
    }
    return result;
}

SF_VIRTUAL_IO descriptorIo{
    [](void* user) -> sf_count_t {
        struct stat s {};
        // The length comes from fstat; the result is -1 when fstat fails.
        return fstat(descriptor(user).fd, &s) == 0 ? sf_count_t(s.st_size) : -1;
    },
    [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        return noted(descriptor(user), lseek(descriptor(user).fd, offset, whence));
    },
    [](void* out, sf_count_t count, void* user) -> sf_count_t {
        SoundDescriptor& d = descriptor(user);
        sf_count_t done = 0;
        while (done < count) {
            const ssize_t got =
                ::read(d.fd, static_cast<char*>(out) + done, std::size_t(count - done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                noted(d, got);
                break;
            }
            done += got;
        }
        return done;
    },
    [](const void* from, sf_count_t count, void* user) -> sf_count_t {
        SoundDescriptor& d = descriptor(user);
        sf_count_t done = 0;
        while (done < count) {
            const ssize_t put =
                ::write(d.fd, static_cast<const char*>(from) + done, std::size_t(count - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                noted(d, put);
                break;
            }
            done += put;
        }
        return done;
    },
    [](void* user) -> sf_count_t {
        return noted(descriptor(user), lseek(descriptor(user).fd, 0, SEEK_CUR));
    },
};

// An errno from the descriptor takes precedence over libsndfile's text, because it names the
// underlying system failure.
std::string reason(const SoundDescriptor& d, const std::string& libraryReason) {
    return d.error != 0 ? std::strerror(d.error) : libraryReason;
}

// Whether a WAV or AIFF header promises more audio than the file holds. libsndfile reads such
// a file as if it ended there and only notes the shortfall in its log, as "data : 192000
// (should be 95978)" for WAV or " SSND : ..." for AIFF. A size of 0 or 0xFFFFFFFF is no
// promise: it is what a program writing to a pipe leaves, unable to go back and fill it in.
bool promisesMore(SNDFILE* file) {
    // The log buffer is 8192 bytes, zero-filled, so the text is terminated when shorter than the
    // buffer.
    std::string log(8192, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), int(log.size()));
    for (const std::string chunk : {"\ndata : ", "\n SSND : "}) {
        const auto at = log.find(chunk);
        if (at == std::string::npos) {
            continue;
        }
        const std::string line = log.substr(at + chunk.size(), log.find('\n', at + 1) - at);
        // A line beginning "0 " or "4294967295 " is a placeholder size. Any other line with
        // "(should be" is a real shortfall.
        if (line.find("(should be") != std::string::npos && line.rfind("0 ", 0) != 0 &&
            line.rfind("4294967295 ", 0) != 0) {
            return true;
        }
    }
    return false;
}

// Refuses a stream whose first bytes are of no format libsndfile knows, instead of keeping all
// of it first; the descriptor is left where it was.
void checkStart(const std::string& name, int fd) {
    // Saves the current offset so it can be restored after the probe, which reads from offset 0.
    const off_t end = lseek(fd, 0, SEEK_CUR);
    lseek(fd, 0, SEEK_SET);
    // A separate record, so errors during this probe never mark the reader's own source.
    SoundDescriptor start{fd, 0};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&descriptorIo, SFM_READ, &info, &start);
    // sf_error(nullptr) reports the last open failure. Only an unrecognised format is refused
    // here; other errors are left for the real open to report.
    const int error = file == nullptr ? sf_error(nullptr) : SF_ERR_NO_ERROR;
    sf_close(file);
    lseek(fd, end, SEEK_SET);
    if (error == SF_ERR_UNRECOGNISED_FORMAT) {
        throw Failure("Cannot read " + name + " as audio: " + sf_error_number(error));
    }
}

} // namespace

AudioReader::AudioReader(const std::filesystem::path& from,
                         std::optional<std::chrono::seconds> patience)
    : path(from) {
    // The callback receives a descriptor and runs checkStart on it.
    source.fd = seekableInput(path, patience, [this](int copy) { checkStart(name(), copy); });
    try {
        open();
        cutShort = promisesMore(file);
        // SF_COUNT_MAX means the header gave no length. For example, a stream of 10000 frames is
        // read as 4096, 4096 and 1808 frames, then reopened at the start.
        if (frameCount == SF_COUNT_MAX) {
            // A header written before the length was known: count, then start again.
            std::int64_t counted = 0;
            std::vector<float> scratch(std::size_t(4096) * channelCount);
            for (sf_count_t got; (got = sf_readf_float(file, scratch.data(), 4096)) > 0;) {
                counted += got;
            }
            open();
            frameCount = counted;
        }
    } catch (...) {
        sf_close(file);
        close(source.fd);
        throw;
    }
}

void AudioReader::open() {
    if (file != nullptr) {
        // file is cleared before closing, so a throw below leaves it null rather than pointing at
        // a closed handle.
        sf_close(std::exchange(file, nullptr));
    }
    // Every open starts from byte 0, which is how both rewind and the frame count start again.
    lseek(source.fd, 0, SEEK_SET);
    SF_INFO info{};
    file = sf_open_virtual(&descriptorIo, SFM_READ, &info, &source);
    if (file == nullptr) {
        throw Failure("Cannot read " + name() +
                      " as audio: " + reason(source, sf_strerror(nullptr)));
    }
    // Only 1 or 2 channels pass this check.
    if (info.channels < 1 || info.channels > 2) {
        throw Failure(name() + " has " + std::to_string(info.channels) +
                      " channels; only mono and stereo files are supported.");
    }
    rate = info.samplerate;
    channelCount = static_cast<unsigned>(info.channels);
    frameCount = info.frames;
}

void AudioReader::rewind() {
    open();
}

AudioReader::~AudioReader() {
    sf_close(file);
    close(source.fd);
}

std::string AudioReader::name() const {
    return isStandardStream(path) ? "standard input" : quoted(path);
}

std::size_t AudioReader::read(std::span<const std::span<float>> out) {
    // The frame count is taken from the first span. There must be one span per channel, each
    // holding at least that many frames.
    const std::size_t frames = out.empty() ? 0 : out[0].size();
    // The scratch buffer only grows, so repeated reads of the same size reuse it.
    if (frames > interleavedFrames) {
        interleaved = std::make_unique<float[]>(frames * channelCount);
        interleavedFrames = frames;
    }
    const sf_count_t got = sf_readf_float(file, interleaved.get(), sf_count_t(frames));
    // A descriptor error fails the read even when libsndfile returned frames.
    if (got < 0 || source.error != 0) {
        throw Failure("Cannot read " + name() + ": " + reason(source, sf_strerror(file)) + ".");
    }
    // Deinterleaves: in stereo, sample n of channel c sits at index 2n + c.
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
    // The extension is matched case-insensitively, so .WAV counts as .wav.
    const std::string ext = lower(path.extension().string());
    if (ext == ".wav") {
        format.container = SF_FORMAT_WAV;
    } else if (ext == ".aif" || ext == ".aiff") {
        format.container = SF_FORMAT_AIFF;
    } else if (ext == ".flac") {
        format.container = SF_FORMAT_FLAC;
        // FLAC defaults to 24-bit integer samples, since it cannot hold float.
        format.sample = SampleFormat::pcm24;
    } else if (isStream(path)) {
        // A stream without a recognised extension is written as WAV.
        format.container = SF_FORMAT_WAV;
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
    // This check comes after the requested sample format is applied, so float32 asked for with
    // .flac is refused with a hint.
    if (format.container == SF_FORMAT_FLAC && format.sample == SampleFormat::float32) {
        throw Failure("FLAC cannot hold 32-bit float samples: use --format pcm24 or pcm16.");
    }
    return format;
}

AudioWriter::AudioWriter(const std::filesystem::path& to, const OutputFormat& format,
                         double sampleRate, unsigned channels)
    : output(to), channelCount(channels) {
    SF_INFO info{};
    // The cast truncates, so a rate of 44100.9 becomes 44100.
    info.samplerate = static_cast<int>(sampleRate);
    info.channels = static_cast<int>(channels);
    info.format = format.container | subtypeOf(format.sample);
    target.fd = output.descriptor();
    // Combinations libsndfile cannot write are refused before any byte reaches the output.
    if (!sf_format_check(&info)) {
        throw Failure("Cannot write " + output.name() + " in that format.");
    }
    file = sf_open_virtual(&descriptorIo, SFM_WRITE, &info, &target);
    if (file == nullptr) {
        // fail throws, so construction stops here.
        fail(sf_strerror(nullptr));
    }
    // Out-of-range samples saturate in integer formats instead of wrapping around.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioWriter::~AudioWriter() {
    // This path never calls output.commit(); only commit does.
    sf_close(file);
}

void AudioWriter::fail(const std::string& libraryReason) {
    throw Failure("Cannot write " + output.name() + ": " + reason(target, libraryReason) + ".");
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
    // A short frame count and a recorded errno each fail the write.
    if (sf_writef_float(file, interleaved.get(), sf_count_t(frames)) != sf_count_t(frames) ||
        target.error != 0) {
        fail(sf_strerror(file));
    }
}

void AudioWriter::commit() {
    // file is nulled as it is closed, so the destructor does not close it a second time. Closing
    // finishes the file.
    const int closed = sf_close(std::exchange(file, nullptr));
    if (closed != 0 || target.error != 0) {
        fail(sf_error_number(closed));
    }
    // output is committed only after the sound file has closed with no error.
    output.commit();
}

} // namespace orvane::host
