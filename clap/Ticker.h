#pragma once

#include <cstdint>
#include <memory>

namespace orvane::clap {

// A descriptor that becomes readable once a period, for a host that watches descriptors but
// offers no timers: the editor's periodic wakeup through the host's own loop.
class Ticker {
public:
    // Null when the system gives no timer descriptor.
    static std::unique_ptr<Ticker> start(std::uint32_t milliseconds);
    ~Ticker();
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;

    int fd() const { return fd_; }
    // Takes the ticks that came, so that the descriptor is quiet until the next.
    void take();

private:
    explicit Ticker(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace orvane::clap
