#include "Streams.h"

#include "TemporaryFiles.h"
#include "host/Failure.h"
#include "host/Words.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::host {

namespace {

std::string nameOf(const std::filesystem::path& path) {
    return isStandardStream(path) ? "standard input" : quoted(path);
}

void writeAll(int fd, const char* bytes, std::size_t size, const std::filesystem::path& from) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, bytes + done, size - done);
        if (put < 0 && errno != EINTR) {
            throw Failure("Cannot keep " + nameOf(from) +
                          " in a temporary file: " + std::strerror(errno) + ".");
        }
        done += std::size_t(std::max<ssize_t>(put, 0));
    }
}

// Copies the stream to its end into an unnamed temporary file. The descriptor may be
// non-blocking (a named pipe is opened so, not to wait for a writer at open): poll waits.
int copyOfStream(int stream, const std::filesystem::path& from,
                 std::optional<std::chrono::seconds> patience,
                 const std::function<void(int)>& checkStart) {
    constexpr std::size_t start = 1 << 16;
    std::size_t held = 0;
    const int copy = unnamedTemporary();
    const int wait = patience ? int(std::chrono::milliseconds(*patience).count()) : -1;
    char chunk[1 << 16];
    try {
        for (;;) {
            pollfd ready{stream, POLLIN, 0};
            const int polled = poll(&ready, 1, wait);
            if (polled == 0) {
                throw Failure(nameOf(from) + " gave nothing for " +
                              std::to_string(patience->count()) +
                              " seconds, so it was given up: nothing is writing to it.");
            }
            const ssize_t got = polled < 0 ? -1 : ::read(stream, chunk, sizeof chunk);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
                continue;
            }
            if (got < 0) {
                throw Failure("Cannot read " + nameOf(from) + ": " + std::strerror(errno) + ".");
            }
            if (got == 0) {
                break;
            }
            writeAll(copy, chunk, std::size_t(got), from);
            if (held < start && held + std::size_t(got) >= start) {
                checkStart(copy);
            }
            held += std::size_t(got);
        }
    } catch (...) {
        close(copy);
        throw;
    }
    lseek(copy, 0, SEEK_SET);
    return copy;
}

} // namespace

bool isStandardStream(const std::filesystem::path& path) {
    return path == "-";
}

bool isStandardOutput(const std::filesystem::path& path) {
    struct stat named {};
    struct stat out {};
    return isStandardStream(path) ||
           (stat(path.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
            named.st_dev == out.st_dev && named.st_ino == out.st_ino);
}

bool isStream(const std::filesystem::path& path) {
    struct stat s {};
    return isStandardStream(path) ||
           (stat(path.c_str(), &s) == 0 && !S_ISREG(s.st_mode) && !S_ISDIR(s.st_mode));
}

int seekableInput(const std::filesystem::path& path, std::optional<std::chrono::seconds> patience,
                  const std::function<void(int)>& checkStart) {
    struct stat s {};
    if (isStandardStream(path)) {
        if (isatty(STDIN_FILENO)) {
            throw Failure("Standard input is a terminal: pipe audio into it, or name a file.");
        }
        if (fstat(STDIN_FILENO, &s) == 0 && S_ISREG(s.st_mode)) {
            return dup(STDIN_FILENO);
        }
        return copyOfStream(STDIN_FILENO, path, patience, checkStart);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        throw Failure(error == ENOENT
                          ? quoted(path) + " does not exist."
                          : "Cannot read " + quoted(path) + ": " + std::strerror(error) + ".");
    }
    fstat(fd, &s);
    if (S_ISDIR(s.st_mode)) {
        close(fd);
        throw Failure(quoted(path) + " is a folder, not an audio file.");
    }
    if (S_ISREG(s.st_mode)) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    try {
        const int copy = copyOfStream(fd, path, patience, checkStart);
        close(fd);
        return copy;
    } catch (...) {
        close(fd);
        throw;
    }
}

} // namespace orvane::host
