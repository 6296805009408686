#pragma once
// WAV files written byte by byte, so that a test can make any header it likes: rates no
// library would write, and files cut short.
#include <cstdint>
#include <string>

namespace orvane::test {

// A 16-bit PCM WAV file's bytes: a quiet sine on every channel.
inline std::string wavBytes(std::uint32_t rate, std::uint16_t channels, std::uint32_t frames) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += char((value >> (8 * i)) & 0xFF);
        }
    };
    const std::uint32_t data = frames * channels * 2;
    bytes += "RIFF";
    put(36 + data, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    bytes += "data";
    put(data, 4);
    for (std::uint32_t n = 0; n < frames * channels; ++n) {
        put(std::uint32_t(std::int16_t((n % 40) * 100 - 2000)) & 0xFFFF, 2);
    }
    return bytes;
}

} // namespace orvane::test
