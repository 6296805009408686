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

} // namespace orvane::test
