#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

// The most frames one render call may take.
inline constexpr std::uint32_t maximumBlock = 65536;

struct RenderRequest {
    std::string plugin; // a name, a subtype code or a bundle folder
    std::filesystem::path input;
    std::filesystem::path output;
    std::vector<std::string> settings; // NAME=VALUE, applied after the preset
    std::optional<std::filesystem::path> preset;
    std::optional<std::filesystem::path> automation;
    std::uint32_t block = 512;
    bool bypass = false;
    std::optional<std::string> sampleFormat;
};

struct RenderResult {
    std::uint64_t frames = 0;                   // written, the tail included
    std::optional<std::array<float, 2>> meters; // VU level and gain reduction, where offered
};

// Reads the input, renders it and the plug-in's tail through the plug-in with the settings
// from the first sample on, and writes the output only once all of it has rendered. Notes
// (clamped values) go to `notes`, a progress bar to the terminal for long files. Throws
// Failure with one sentence for anything it cannot do.
RenderResult render(const RenderRequest& request, std::ostream& notes);

} // namespace orvane::host
