#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

struct SnapshotRequest {
    std::string plugin; // a name, a subtype code or a bundle folder
    std::filesystem::path output;
    std::vector<std::string> settings;          // NAME=VALUE
    double scale = 1;                           // pixels per point
    std::optional<std::filesystem::path> input; // the demo signal when none
};

// Opens the plug-in's editor in an offscreen window, renders the input through the plug-in
// while the editor polls it as it would in real time, and writes the whole editor as a PNG.
// Returns the meters (VU level and gain reduction) as the plug-in read them when the picture was
// taken, at the end of the input, where it offers them. Failure with one sentence for anything
// it cannot do; then no file is written. Main thread.
std::optional<std::array<float, 2>> snapshot(const SnapshotRequest& request, std::ostream& notes);

} // namespace orvane::host
