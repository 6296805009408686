#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace orvane::host {

// "-" as an input or output names standard input or output.
bool isStandardStream(const std::filesystem::path& path);

// Whether the output goes where standard output goes: "-", or a name of the same pipe, device
// or file (/dev/stdout), so the command's report must take standard error.
bool isStandardOutput(const std::filesystem::path& path);

// Whether a path is read or written as a stream, as "-" is: anything there but a file or a
// folder, such as a named pipe, a process substitution's /dev/fd/N or a device.
bool isStream(const std::filesystem::path& path);

// A descriptor that seeks on the input ("-" for standard input): the file itself, or for a
// stream an unnamed temporary copy of all it gives to its end, so input of any length is read
// in bounded memory. A stream is waited for as long as it takes, or with `patience` given up
// when it gives nothing for that long. Once the copy holds a stream's first 64 KB,
// `checkStart` is shown it (a descriptor on the copy) and may throw Failure, so that a stream
// that never ends with what it should start with (/dev/zero) is not copied until the disk is
// full. Failure, naming the input, when it is missing, a folder or cannot be read.
int seekableInput(const std::filesystem::path& path, std::optional<std::chrono::seconds> patience,
                  const std::function<void(int descriptor)>& checkStart);

} // namespace orvane::host
