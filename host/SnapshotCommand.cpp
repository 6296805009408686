// snapshot: the plug-in's editor, showing the audio it has just played, as a picture.

#include "Arguments.h"
#include "Commands.h"
#include "Failure.h"
#include "Snapshot.h"
#include "Text.h"

namespace orvane::host {

void snapshotCommand(const std::vector<std::string>& words, std::ostream& out,
                     std::ostream& notes) {
    // "--set" and "--scale" are options that take a value; "--set" may be given more than once.
    const Arguments args(words, {"--set", "--scale"}, {});
    const std::string usage =
        "orvane snapshot PLUGIN OUT.png [--set NAME=VALUE]... [--scale N] [IN]";
    // With three positional words, the third is the input. Any other count is checked by expect
    // against two.
    if (args.positional.size() != 3) {
        args.expect(2, usage);
    }
    SnapshotRequest request;
    request.plugin = args.positional[0];
    request.output = args.positional[1];
    request.settings = args.all("--set");
    // Without "--scale", the text "1" is parsed, giving one pixel per point.
    request.scale = scaleOf(args.option("--scale").value_or("1"));
    if (args.positional.size() == 3) {
        request.input = args.positional[2];
    }
    snapshot(request, notes);
    // Without an input, the message names the demo signal that snapshot uses in its place.
    out << "Wrote " << request.output.string() << ", the editor of " << request.plugin << " after "
        << (request.input ? request.input->string() : "the demo signal") << ".\n";
}

} // namespace orvane::host
