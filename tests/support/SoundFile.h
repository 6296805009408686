#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

namespace orvane::test {

// The interleaved samples of a sound file and its channel count; none when it cannot be read.
// The test links sndfile.
inline std::vector<float> readSoundFile(const std::string& path, int& channels) {
    SF_INFO format{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &format);
    if (file == nullptr) {
        return {};
    }
    channels = format.channels;
    std::vector<float> samples(std::size_t(format.frames * format.channels));
    sf_readf_float(file, samples.data(), format.frames);
    sf_close(file);
    return samples;
}

// Writes one vector a channel, all of one length, as a 32-bit float WAV; whether it was written.
inline bool writeSoundFile(const std::string& path, const std::vector<std::vector<float>>& channels,
                           int rate) {
    SF_INFO format{};
    format.samplerate = rate;
    format.channels = int(channels.size());
    format.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &format);
    if (file == nullptr) {
        return false;
    }
    std::vector<float> interleaved;
    for (std::size_t n = 0; n < channels[0].size(); ++n) {
        for (const auto& channel : channels) {
            interleaved.push_back(channel[n]);
        }
    }
    const sf_count_t frames = sf_count_t(channels[0].size());
    const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

} // namespace orvane::test
