#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The codes the three deliverables share, whichever variant a target is built for: what hosts
// match them by and the one property of their own they publish.
namespace orvane {

constexpr std::uint32_t fourCharCode(std::string_view code) {
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

inline std::string fourCharText(std::uint32_t code) {
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

inline constexpr std::uint32_t componentType = fourCharCode("aufx");
inline constexpr std::uint32_t manufacturerCode = fourCharCode("Velm");

// Read-only, global scope, element 0: the VU level (0 VU = -18 dBFS RMS) and the gain
// reduction in dB, two native floats. The editor polls it; a host may read it after a render.
inline constexpr std::uint32_t meterProperty = fourCharCode("VOvc");
static_assert(meterProperty == 1448048227);

} // namespace orvane
