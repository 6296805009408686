#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane::test {

// Named pipes on both ends of orvane, that never leave a test waiting for ever: what was read
// or written by then is what the test sees.

// Collects all that is written into a named pipe until the writer closes it or `stop()`.
class PipeReader {
public:
    explicit PipeReader(const std::filesystem::path& pipe) {
        mkfifo(pipe.c_str(), 0600);
        // Opened at once, so a writer's open does not wait; no end is seen before a writer.
        fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        thread = std::thread([this] {
            char chunk[1 << 16];
            for (;;) {
                pollfd ready{fd, POLLIN, 0};
                if (poll(&ready, 1, 50) == 0) {
                    if (stopped) {
                        return;
                    }
                    continue;
                }
                const ssize_t got = read(fd, chunk, sizeof chunk);
                if (got > 0) {
                    bytes.append(chunk, std::size_t(got));
                } else if (got == 0 || errno != EAGAIN) {
                    return;
                }
            }
        });
    }
    ~PipeReader() { stop(); }
    // Waits for what the writer still sends, then takes the bytes.
    const std::string& stop() {
        stopped = true;
        if (thread.joinable()) {
            thread.join();
            close(fd);
        }
        return bytes;
    }

private:
    int fd = -1;
    std::atomic<bool> stopped = false;
    std::string bytes;
    std::thread thread;
};

// Writes `bytes` into a named pipe once a reader opens it, within a minute.
class PipeWriter {
public:
    PipeWriter(const std::filesystem::path& pipe, std::string data) : bytes(std::move(data)) {
        mkfifo(pipe.c_str(), 0600);
        std::signal(SIGPIPE, SIG_IGN); // a reader that gives up is told by write's error
        thread = std::thread([this, pipe] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            int fd = -1;
            while ((fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (fd < 0) {
                return;
            }
            fcntl(fd, F_SETFL, 0);
            for (std::size_t done = 0; done < bytes.size();) {
                const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
                if (put <= 0) {
                    break;
                }
                done += std::size_t(put);
            }
            close(fd);
        });
    }
    ~PipeWriter() { thread.join(); }

private:
    std::string bytes;
    std::thread thread;
};

} // namespace orvane::test
