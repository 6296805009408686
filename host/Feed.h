#pragma once

#include "DemoSignal.h"
#include "files/AudioFile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace orvane::host {

// What a live plug-in is fed: an audio file, or the demo signal when none is given.
class Feed {
public:
    // Failure, naming the file, when it cannot be read.
    explicit Feed(const std::optional<std::filesystem::path>& input);

    double sampleRate() const;
    unsigned channels() const;
    // Fills up to out[c].size() frames of each channel; returns how many (0 at the end).
    std::size_t read(std::span<const std::span<float>> out);
    // Starts again from the beginning.
    void rewind();

private:
    std::unique_ptr<AudioReader> file;
    StereoSignal demo;
    std::size_t position = 0;
};

} // namespace orvane::host
