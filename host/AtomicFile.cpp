#include "AtomicFile.h"

#include "Failure.h"
#include "TemporaryFiles.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvane::host {

namespace {

// The file a path names once its symbolic links are followed, a dangling link's target
// included; the path itself when the chain does not end.
std::filesystem::path followLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    std::error_code error;
    for (int hops = 0; hops < 40; ++hops) {
        if (!std::filesystem::is_symlink(at, error)) {
            return at;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(at, error);
        if (error) {
            return at;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;
}

} // namespace

AtomicFile::AtomicFile(const std::filesystem::path& file) : destination(followLinks(file)) {
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : ".";
    std::string name = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
    fd = mkstemp(name.data());
    if (fd < 0) {
        throw Failure("Cannot write '" + file.string() + "': " + std::strerror(errno) + ".");
    }
    temporary = name;
    try {
        slot = rememberTemporary(temporary);
    } catch (...) {
        discard();
        throw;
    }
    // mkstemp makes the file private; the result gets the mode of the file it replaces, or
    // the one a plain create would give.
    struct stat existing {};
    if (stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        fchmod(fd, existing.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
    if (!temporary.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        temporary.clear();
    }
    forgetTemporary(std::exchange(slot, -1));
}

void AtomicFile::commit() {
    if (fd >= 0 && close(std::exchange(fd, -1)) != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        throw Failure("Cannot write '" + destination.string() + "': " + reason + ".");
    }
    std::error_code error;
    std::filesystem::rename(temporary, destination, error);
    if (error) {
        discard();
        throw Failure("Cannot write '" + destination.string() + "': " + error.message() + ".");
    }
    temporary.clear();
    forgetTemporary(std::exchange(slot, -1));
}

} // namespace orvane::host
