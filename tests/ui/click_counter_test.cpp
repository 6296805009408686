#include "platform/ui/ClickCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(ClickCounter, CountsPressesCloseInTimeAndPlaceAndStartsAgainOtherwise) {
    struct Press {
        const char* what;
        double time;
        gfx::Point where;
        int count;
    };
    // 0.5 s and 5 points apart at most; times a binary fraction exactly.
    const Press presses[] = {
        {"first", 10.0, {100, 100}, 1},
        {"soon, close", 10.25, {103, 98}, 2},
        {"soon, close again", 10.5, {100, 100}, 3},
        {"exactly at the limits", 11.0, {105, 95}, 4},
        {"too late", 11.75, {105, 95}, 1},
        {"soon but too far right", 12.0, {111, 95}, 1},
        {"soon but too far down", 12.25, {111, 101}, 1},
        {"soon and close", 12.5, {112, 102}, 2},
    };
    ui::ClickCounter counter(0.5, 5);
    for (const Press& p : presses) {
        EXPECT_EQ(counter.press(p.time, p.where), p.count) << p.what;
    }
}

TEST(ClickCounter, TheVeryFirstPressIsASingleClickWhateverTheClock) {
    ui::ClickCounter counter(0.4, 5);
    EXPECT_EQ(counter.press(0, {0, 0}), 1);
}

} // namespace
