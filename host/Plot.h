#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

// Measures the plug-in with the settings (NAME=VALUE) and writes its magnitude response and
// level curve as a PNG at 2x. Failure with one sentence for anything it cannot do; then no file
// is written.
void plot(const std::string& plugin, const std::filesystem::path& output,
          const std::vector<std::string>& settings, std::ostream& notes);

} // namespace orvane::host
