#pragma once

#include <filesystem>

namespace orvane::host {

// A scratch file in the temporary folder that has no name, so nothing of it outlives the
// process however that ends; open for reading and writing. Failure when none can be made.
int unnamedTemporary();

// The named temporary files being written, removed when SIGINT, SIGTERM, SIGHUP or SIGQUIT ends
// the process; the signal is then raised again with its default action, so the exit status
// tells of it. The handler only unlinks paths copied here beforehand, which is safe inside it.

// Lists `path` (installing the handler the first time); returns its place for forget().
int rememberTemporary(const std::filesystem::path& path);
// Takes the path off the list once it is renamed or removed.
void forgetTemporary(int place);

} // namespace orvane::host
