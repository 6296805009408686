// plot: what the plug-in does with its settings, as a picture: its frequency response and its
// level curve.

#include "Commands.h"
#include "Plot.h"

namespace orvane::host {

void plotCommand(const std::string& plugin, const std::filesystem::path& picture,
                 const std::vector<std::string>& settings, std::ostream& out, std::ostream& notes) {
    plot(plugin, picture, settings, notes);
    out << "Wrote " << picture.string() << ", the response and level curve of " << plugin << ".\n";
}

} // namespace orvane::host
