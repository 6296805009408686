#pragma once

#include "platform/gfx/Geometry.h"

#include <optional>

namespace ui {

// Counts the presses of a multiple click for toolkits that report each press alone: a press soon
// enough after the previous one and near enough to it carries the count on, any other starts
// again at 1. Main thread only.
class ClickCounter {
public:
    // How far apart two presses of one multiple click may be, in seconds and in points along
    // each axis.
    ClickCounter(double interval, double distance) : interval_(interval), distance_(distance) {}

    // The click count of a press at a time (seconds, any steady clock) and a point.
    int press(double time, gfx::Point where);

private:
    struct Press {
        double time;
        gfx::Point where;
    };

    double interval_;
    double distance_;
    std::optional<Press> last_;
    int count_ = 0;
};

} // namespace ui
