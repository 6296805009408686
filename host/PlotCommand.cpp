// plot: what the plug-in does with its settings, as a picture: its frequency response, its
// level curve and its gain reduction.

#include "Commands.h"
#include "Plot.h"

namespace orvane::host {

void plotCommand(const PlotRequest& request, std::ostream& out, std::ostream& notes) {
    plot(request, notes);
    out << "Wrote " << request.output.string()
        << ", the response, level curve and gain reduction of " << request.plugin << ".\n";
}

} // namespace orvane::host
