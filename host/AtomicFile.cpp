#include "AtomicFile.h"

#include "Failure.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvane::host {

AtomicFile::AtomicFile(const std::filesystem::path& file) : destination(file) {
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : ".";
    std::string name = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
    fd = mkstemp(name.data());
    if (fd < 0) {
        throw Failure("Cannot write '" + destination.string() + "': " + std::strerror(errno) + ".");
    }
    temporary = name;
    // mkstemp makes the file private; the result gets the mode a plain create would give.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

AtomicFile::~AtomicFile() {
    discard();
}

int AtomicFile::takeDescriptor() {
    const int taken = fd;
    fd = -1;
    return taken;
}

void AtomicFile::discard() {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
    if (pending) {
        pending = false;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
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
    pending = false;
}

} // namespace orvane::host
