// plot: what the plug-in does with its settings, as a picture: its frequency response, its
// level curve and its gain reduction.

#include "Arguments.h"
#include "Commands.h"
#include "Plot.h"
#include "Text.h"

namespace orvane::host {

void plotCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes) {
    const Arguments args(words, {"--set", "--scale"}, {});
    args.expect(2, "orvane plot PLUGIN OUT.png|OUT.svg [--set NAME=VALUE]... [--scale N]");
    PlotRequest request;
    request.plugin = args.positional[0];
    request.output = args.positional[1];
    request.settings = args.all("--set");
    request.scale = scaleOf(args.option("--scale").value_or("2"));
    plot(request, notes);
    out << "Wrote " << request.output.string()
        << ", the response, level curve and gain reduction of " << request.plugin << ".\n";
}

} // namespace orvane::host
