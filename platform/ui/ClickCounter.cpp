/*
 * Derives each press's click count from the time and position of the press before it.
 */
#include "platform/ui/ClickCounter.h"

#include <cmath>

namespace ui {

int ClickCounter::press(double time, gfx::Point where) {
    // Nearness is checked separately on each axis, so the allowed area is a square, not a circle.
    const bool again = last_ && time - last_->time <= interval_ &&
                       std::fabs(where.x - last_->where.x) <= distance_ &&
                       std::fabs(where.y - last_->where.y) <= distance_;
    count_ = again ? count_ + 1 : 1;
    last_ = Press{time, where};
    return count_;
}

} // namespace ui
