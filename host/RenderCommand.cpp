#include "Arguments.h"
#include "Commands.h"
#include "Failure.h"
#include "Render.h"

#include <charconv>
#include <iomanip>

namespace orvane::host {

void renderCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes) {
    const Arguments args(words, {"--set", "--preset", "--automation", "--block", "--format"},
                         {"--bypass"});
    args.expect(3, "orvane render PLUGIN IN OUT [options]");
    RenderRequest request;
    request.plugin = args.positional[0];
    request.input = args.positional[1];
    request.output = args.positional[2];
    request.settings = args.all("--set");
    request.preset = args.option("--preset");
    request.automation = args.option("--automation");
    request.bypass = args.flag("--bypass");
    request.sampleFormat = args.option("--format");
    if (const auto block = args.option("--block")) {
        const auto [end, error] =
            std::from_chars(block->data(), block->data() + block->size(), request.block);
        if (error != std::errc() || end != block->data() + block->size()) {
            throw Failure("--block takes a whole number of frames, not '" + *block + "'.");
        }
    }
    const RenderResult result = render(request, notes);
    out << "Wrote " << request.output.string() << ": " << result.frames << " frames.\n";
    if (result.meters) {
        out << std::fixed << std::setprecision(1) << "Meters: level " << (*result.meters)[0]
            << " VU, gain reduction " << (*result.meters)[1] << " dB.\n";
    }
}

} // namespace orvane::host
