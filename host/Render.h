#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

// The most frames one render call may take.
inline constexpr std::uint32_t maximumBlock = 65536;

struct RenderRequest {
    std::string plugin;                // a name, a subtype code or a bundle folder
    std::filesystem::path input;       // "-" for standard input
    std::filesystem::path output;      // "-" for standard output (a WAV)
    std::vector<std::string> settings; // NAME=VALUE, applied after the preset
    std::optional<std::filesystem::path> preset;
    std::optional<std::filesystem::path> automation;
    std::uint32_t block = 512;
    bool bypass = false;
    std::optional<std::string> sampleFormat;
    // How long an input that is a stream may give nothing before the render gives up on it;
    // without one it is waited for, as standard input is.
    std::optional<std::chrono::seconds> patience;
};

struct RenderResult {
    std::uint64_t frames = 0;                   // written, the tail included
    std::optional<std::array<float, 2>> meters; // VU level and gain reduction, where offered
};

// Told how far a render has come: frames done of the frames expected, the tail included.
using ProgressReport = std::function<void(std::uint64_t done, std::uint64_t expected)>;

// Reads the input to its end, renders it and the plug-in's tail through the plug-in with the
// settings from the first sample on, and writes the output only once all of it has rendered.
// Notes (clamped values) go to `notes`; the progress goes to `report`, or without one to a
// progress bar on the terminal for long files. Throws Failure with one sentence for anything
// it cannot do.
RenderResult render(const RenderRequest& request, std::ostream& notes,
                    const ProgressReport& report = {});

} // namespace orvane::host
