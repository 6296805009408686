#include "clap/Ticker.h"

#include <sys/timerfd.h>
#include <unistd.h>

namespace orvane::clap {

std::unique_ptr<Ticker> Ticker::start(std::uint32_t milliseconds) {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    auto ticker = std::unique_ptr<Ticker>(new Ticker(fd));
    const timespec period{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000};
    const itimerspec every{period, period};
    if (timerfd_settime(fd, 0, &every, nullptr) != 0) {
        return nullptr;
    }
    return ticker;
}

Ticker::~Ticker() {
    close(fd_);
}

void Ticker::take() {
    std::uint64_t ticks = 0;
    // Non-blocking: nothing to take is no error.
    [[maybe_unused]] const ssize_t n = read(fd_, &ticks, sizeof ticks);
}

} // namespace orvane::clap
