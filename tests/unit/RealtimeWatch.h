#pragma once

#include <string>
#include <vector>

namespace orvane::test {

// While one lives, counts the calls its thread makes to the heap allocation functions, the
// pthread lock and wait functions and the system calls a render road could reach. They are
// replaced for the whole test binary and, since the binary exports them, for every bundle it
// loads; each replacement counts and then hands over to the C library's own.
class RealtimeWatch {
public:
    RealtimeWatch();
    ~RealtimeWatch();
    RealtimeWatch(const RealtimeWatch&) = delete;
    RealtimeWatch& operator=(const RealtimeWatch&) = delete;

    // "name x count" for each watched function called so far, none when nothing was.
    std::vector<std::string> calls() const;
};

} // namespace orvane::test
