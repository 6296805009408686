#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane::host {

// One plug-in's part of the demo, by the names of its files in the demo's folder.
struct DemoTake {
    std::string plugin;
    std::vector<std::string> settings; // NAME=VALUE
    std::string audio, editor, plot;
    // VU level and gain reduction when the editor picture was taken, at the end of the input.
    std::optional<std::array<float, 2>> meters;
};

// Writes `index.html` into the folder: for each take its settings, its editor picture, its plot
// and players for the dry input and its processed file side by side. The page names only files
// in the folder, by relative links, so the folder can be moved or served as it is.
void writeDemoPage(const std::filesystem::path& folder, const std::string& dry,
                   const std::vector<DemoTake>& takes);

} // namespace orvane::host
