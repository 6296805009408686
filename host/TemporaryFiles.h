#pragma once

#include <filesystem>

namespace orvane::host {

// The temporary files being written, removed when SIGINT, SIGTERM or SIGHUP ends the process;
// the signal is then raised again with its default action, so the exit status tells of it.
// The handler only unlinks paths copied here beforehand, which is safe inside it.

// Lists `path` (installing the handler the first time); returns its place for forget().
int rememberTemporary(const std::filesystem::path& path);
// Takes the path off the list once it is renamed or removed.
void forgetTemporary(int place);

} // namespace orvane::host
