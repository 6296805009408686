// plot: what the plug-in does with its settings, as a picture: its frequency response and its
// level curve.

#include "Arguments.h"
#include "Commands.h"
#include "Plot.h"

namespace orvane::host {

void plotCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes) {
    const Arguments args(words, {"--set"}, {});
    args.expect(2, "orvane plot PLUGIN OUT.png [--set NAME=VALUE]...");
    plot(args.positional[0], args.positional[1], args.all("--set"), notes);
    out << "Wrote " << args.positional[1] << ", the response and level curve of "
        << args.positional[0] << ".\n";
}

} // namespace orvane::host
