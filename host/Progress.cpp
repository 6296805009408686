/*
 * Draws a 40-column bar and a percentage on one line, using a carriage return to redraw in place.
 * It draws only when asked to and when the stream is a terminal, and redraws only when the whole
 * percentage changes. Once anything has been drawn, the destructor erases the line.
 */
#include "Progress.h"

#include <algorithm>
#include <unistd.h>

namespace orvane::host {

Progress::Progress(std::FILE* out, std::uint64_t all, bool worthShowing)
    : stream(out), total(std::max<std::uint64_t>(all, 1)),
      shown(worthShowing && isatty(fileno(out))) {}

Progress::~Progress() {
    if (shown && lastPercent >= 0) {
        std::fputs("\r\033[K", stream); // leave the line clean for what follows
    }
}

void Progress::advance(std::uint64_t done) {
    if (!shown) {
        return;
    }
    // total is at least 1, so empty work divides by 1, and any done value beyond total shows 100%.
    const int percent = int(std::min<std::uint64_t>(done, total) * 100 / total);
    if (percent == lastPercent) {
        return;
    }
    lastPercent = percent;
    constexpr int width = 40;
    const int filled = percent * width / 100;
    std::fprintf(stream, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 width - filled, "", percent);
    std::fflush(stream);
}

} // namespace orvane::host
