#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

struct PlotRequest {
    std::string plugin;
    std::filesystem::path output;      // .svg for a vector picture, anything else for a PNG
    std::vector<std::string> settings; // NAME=VALUE
    double scale = 2;                  // pixels per point of a PNG, 1 to 4
};

// Measures the plug-in with the settings and writes its magnitude response, level curve and
// gain reduction as a picture. Failure with one sentence for anything it cannot do; then no
// file is written.
void plot(const PlotRequest& request, std::ostream& notes);

} // namespace orvane::host
