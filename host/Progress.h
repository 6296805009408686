#pragma once

#include <cstdint>
#include <cstdio>

namespace orvane::host {

// A one-line progress bar on a terminal, for work long enough to wait on; silent when the
// stream is not a terminal or the work is short.
class Progress {
public:
    Progress(std::FILE* stream, std::uint64_t total, bool worthShowing);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void advance(std::uint64_t done);

private:
    std::FILE* stream;
    std::uint64_t total;
    bool shown;
    int lastPercent = -1;
};

} // namespace orvane::host
