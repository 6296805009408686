#include "OutputFile.h"

#include "Streams.h"
#include "TemporaryFiles.h"
#include "host/Failure.h"
#include "host/Words.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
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

// A name beside the destination that no file has yet, as mkstemp makes them.
std::filesystem::path freshName(const std::filesystem::path& destination) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 pick{std::random_device{}()};
    std::string suffix(6, ' ');
    for (char& c : suffix) {
        c = letters[std::uniform_int_distribution<std::size_t>(0, sizeof letters - 2)(pick)];
    }
    return destination.parent_path() / ("." + destination.filename().string() + "." + suffix);
}

bool sendAll(int from, int to) {
    lseek(from, 0, SEEK_SET);
    char chunk[1 << 16];
    for (ssize_t got; (got = ::read(from, chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, chunk + done, std::size_t(got - done));
            if (put < 0 && errno != EINTR) {
                return false;
            }
            done += std::max<ssize_t>(put, 0);
        }
    }
    return true;
}

} // namespace

OutputFile::OutputFile(const std::filesystem::path& file)
    : given(file), destination(followLinks(file)) {
    if (isStandardStream(file)) {
        stream = STDOUT_FILENO;
        fd = unnamedTemporary();
        return;
    }
    struct stat existing {};
    const bool exists = stat(destination.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        throw Failure("Cannot write " + name() + ": it is a folder.");
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // Opened now, as a shell's redirection would, so that one that cannot be written
        // fails before any work is done; a pipe waits here for its reader.
        stream = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        if (stream < 0) {
            fail(std::strerror(errno));
        }
        fd = unnamedTemporary();
        return;
    }
    if (destination.filename().empty()) {
        fail("it names no file");
    }
    const std::filesystem::path folder =
        destination.has_parent_path() ? destination.parent_path() : ".";
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a fresh name, made with O_EXCL, so neither a
        // file nor a link already there is touched, removed on the signals that end a run.
        std::string name = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            temporary = name;
            try {
                slot = rememberTemporary(temporary);
            } catch (...) {
                discard();
                throw;
            }
        }
    }
    if (fd < 0) {
        fail(std::strerror(errno));
    }
    // The result gets the mode of the file it replaces, or the one a plain create would give.
    if (exists) {
        fchmod(fd, existing.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
}

OutputFile::~OutputFile() {
    discard();
}

std::string OutputFile::name() const {
    return isStandardStream(given) ? "standard output" : quoted(given);
}

void OutputFile::fail(const std::string& reason) {
    discard();
    throw Failure("Cannot write " + name() + ": " + reason + ".");
}

void OutputFile::discard() {
    if (fd >= 0) {
        close(std::exchange(fd, -1));
    }
    if (stream > STDERR_FILENO) {
        close(stream);
    }
    stream = -1;
    if (!temporary.empty()) {
        unlink(temporary.c_str());
        temporary.clear();
    }
    forgetTemporary(std::exchange(slot, -1));
}

void OutputFile::write(std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno != EINTR) {
            fail(std::strerror(errno));
        }
        done += std::size_t(std::max<ssize_t>(put, 0));
    }
}

// Gives the unnamed file a fresh name beside the destination: a link cannot replace a name, so
// the rename that follows is what replaces the destination, in one step.
std::filesystem::path OutputFile::linkedBeside() const {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name = freshName(destination);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return name;
        }
        if (errno == ENOENT &&
            linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) { // no /proc
            return name;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

void OutputFile::commit() {
    if (stream >= 0) {
        if (!sendAll(fd, stream) || (stream > STDERR_FILENO && close(std::exchange(stream, -1)))) {
            fail(std::strerror(errno));
        }
        discard();
        return;
    }
    if (temporary.empty()) {
        temporary = linkedBeside();
        if (temporary.empty()) {
            fail(std::strerror(errno));
        }
        try {
            slot = rememberTemporary(temporary);
        } catch (...) {
            discard();
            throw;
        }
    }
    if (close(std::exchange(fd, -1)) != 0 || rename(temporary.c_str(), destination.c_str()) != 0) {
        fail(std::strerror(errno));
    }
    temporary.clear();
    forgetTemporary(std::exchange(slot, -1));
}

} // namespace orvane::host
