// snapshot: the plug-in's editor, showing the audio it has just played, as a picture.

#include "Commands.h"
#include "Snapshot.h"

namespace orvane::host {

void snapshotCommand(const SnapshotRequest& request, std::ostream& out, std::ostream& notes) {
    snapshot(request, notes);
    out << "Wrote " << request.output.string() << ", the editor of " << request.plugin << " after "
        << (request.input ? request.input->string() : "the demo signal") << ".\n";
}

} // namespace orvane::host
