#pragma once

#include "host/files/AudioFile.h"

#include <cmath>
#include <filesystem>
#include <span>
#include <vector>

namespace orvane::test {

// Music-like test signals, and audio files written and read whole, one buffer a channel.
using Channels = std::vector<std::vector<float>>;

inline Channels music(unsigned channels, std::size_t frames) {
    Channels s(channels, std::vector<float>(frames));
    for (unsigned c = 0; c < channels; ++c) {
        for (std::size_t n = 0; n < frames; ++n) {
            const double t = double(n) / 44100;
            s[c][n] =
                float(0.4 * std::sin(2 * M_PI * (110 + 40 * c) * t) +
                      0.2 * std::sin(2 * M_PI * 3100 * t) * std::exp(-8 * std::fmod(t, 0.25)));
        }
    }
    return s;
}

inline void writeWav(const std::filesystem::path& path, const Channels& s, double rate = 44100) {
    host::AudioWriter writer(path, host::outputFormatFor(path, std::nullopt), rate,
                             unsigned(s.size()));
    writer.write(std::vector<std::span<const float>>(s.begin(), s.end()));
    writer.commit();
}

inline Channels readWav(const std::filesystem::path& path) {
    host::AudioReader reader(path);
    Channels s(reader.channels(), std::vector<float>(std::size_t(reader.frames())));
    std::vector<std::span<float>> spans(s.begin(), s.end());
    reader.read(spans);
    return s;
}

} // namespace orvane::test
