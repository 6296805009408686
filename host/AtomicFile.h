#pragma once

#include <filesystem>

namespace orvane::host {

// A file written under a unique temporary name beside its destination and renamed over it on
// commit, so a failure never leaves a partial file or clobbers an existing one. Without a
// commit the temporary file is removed, on SIGINT, SIGTERM and SIGHUP too. A destination that
// is a symbolic link has its target replaced, and an existing file keeps its mode.
class AtomicFile {
public:
    // Throws Failure when the destination's folder cannot take the file.
    explicit AtomicFile(const std::filesystem::path& destination);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The open descriptor of the temporary file, closed by commit or discard.
    int descriptor() const { return fd; }

    // Closes the file and renames; Failure (and the temporary file removed) when that fails.
    void commit();
    void discard();

private:
    std::filesystem::path destination; // the file replaced: a link's target
    std::filesystem::path temporary;
    int fd = -1;
    int slot = -1; // in the list the signal handler removes
};

} // namespace orvane::host
