#pragma once

#include <filesystem>

namespace orvane::host {

// A file written under a unique temporary name beside its destination and renamed over it on
// commit, so a failure never leaves a partial file or clobbers an existing one. Without a
// commit the temporary file is removed.
class AtomicFile {
public:
    // Throws Failure when the destination's folder cannot take the file.
    explicit AtomicFile(const std::filesystem::path& destination);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The open descriptor of the temporary file; after takeDescriptor() its new owner closes it.
    int descriptor() const { return fd; }
    int takeDescriptor();

    // Closes what is still open and renames; Failure (and the temporary file removed) when
    // that fails.
    void commit();
    void discard();

private:
    std::filesystem::path destination;
    std::filesystem::path temporary;
    int fd = -1;
    bool pending = true;
};

} // namespace orvane::host
