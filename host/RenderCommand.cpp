#include "Commands.h"
#include "Render.h"

#include <iomanip>

namespace orvane::host {

void renderCommand(const RenderRequest& request, std::ostream& out, std::ostream& notes) {
    const RenderResult result = render(request, notes);
    out << "Wrote " << request.output.string() << ": " << result.frames << " frames.\n";
    if (result.meters) {
        out << std::fixed << std::setprecision(1) << "Meters: level " << (*result.meters)[0]
            << " VU, gain reduction " << (*result.meters)[1] << " dB.\n";
    }
}

} // namespace orvane::host
