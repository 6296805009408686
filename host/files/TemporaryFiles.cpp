#include "TemporaryFiles.h"

#include "host/Failure.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace orvane::host {

namespace {

// Whoever exchanges a path out first owns it: forgetTemporary frees it, the handler unlinks
// it and lets it be (the process is ending).
std::array<std::atomic<char*>, 1024> listed{};

constexpr std::array<int, 4> endings{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void removeTemporaries(int signal) {
    for (auto& place : listed) {
        if (char* path = place.exchange(nullptr)) {
            unlink(path);
        }
    }
    std::signal(signal, SIG_DFL);
    raise(signal);
}

void installHandler() {
    struct sigaction action {};
    action.sa_handler = removeTemporaries;
    sigemptyset(&action.sa_mask);
    for (int s : endings) {
        sigaddset(&action.sa_mask, s);
    }
    for (int s : endings) {
        struct sigaction previous {};
        // A signal the caller ignores (nohup) stays ignored.
        if (sigaction(s, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            sigaction(s, &action, nullptr);
        }
    }
}

} // namespace

int unnamedTemporary() {
    const std::string folder = std::filesystem::temp_directory_path().string();
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string name = folder + "/orvane-XXXXXX";
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            unlink(name.c_str());
        }
    }
    if (fd < 0) {
        throw Failure(std::string("Cannot make a temporary file: ") + std::strerror(errno) + ".");
    }
    return fd;
}

int rememberTemporary(const std::filesystem::path& path) {
    static std::once_flag installed;
    std::call_once(installed, installHandler);
    const std::string text = path.string();
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    for (std::size_t place = 0; place < listed.size(); ++place) {
        char* empty = nullptr;
        if (listed[place].compare_exchange_strong(empty, copy)) {
            return int(place);
        }
    }
    delete[] copy;
    throw Failure("Too many files are being written at once.");
}

void forgetTemporary(int place) {
    if (place >= 0) {
        delete[] listed[std::size_t(place)].exchange(nullptr);
    }
}

} // namespace orvane::host
