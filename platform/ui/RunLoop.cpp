/*
 * Keeps the main thread's timers on a clock that moves only inside runUntil. Each pass fires the
 * earliest due timer of the mode and repeats until none is due by the target. The loop owns timers
 * through shared pointers and drops invalid ones before each pass and at the end.
 */
#include "platform/ui/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// Fire dates are sums of intervals; a clock stepped by the same intervals may land a rounding
// error short of them.
constexpr double slack = 1e-9;
} // namespace

std::shared_ptr<Timer> Timer::make(double interval, bool repeats, Callback callback) {
    return std::make_shared<Timer>(RunLoop::main().now() + interval, interval, repeats,
                                   std::move(callback));
}

Timer::Timer(double fireDate, double interval, bool repeats, Callback callback)
    : fireDate_(fireDate), interval_(interval), repeats_(repeats), callback_(std::move(callback)) {}

void Timer::invalidate() {
    valid_ = false;
    callback_ = nullptr;
}

void Timer::fire(double now) {
    if (!valid_) {
        return;
    }
    // A repeating timer whose interval is not positive is invalidated like a one-shot one.
    if (repeats_ && interval_ > 0) {
        fireDate_ += interval_;
        if (fireDate_ <= now + slack) {
            // With interval 1, fire date 2 and now 4.5, the date steps to 3 and then becomes 3 +
            // floor(1.5 + 1) = 5.
            fireDate_ += interval_ * std::floor((now + slack - fireDate_) / interval_ + 1);
        }
    } else {
        valid_ = false;
    }
    // The callback may invalidate this timer and release what owns it.
    const Callback callback = callback_;
    if (!repeats_) {
        callback_ = nullptr;
    }
    if (callback) {
        callback(*this);
    }
}

RunLoop& RunLoop::main() {
    // Never destroyed, so it stays usable during static destruction.
    static RunLoop* loop = new RunLoop;
    return *loop;
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer, RunLoopMode mode) {
    if (timer && timer->isValid()) {
        timers_.push_back({std::move(timer), mode});
    }
}

bool RunLoop::runsIn(RunLoopMode added, RunLoopMode running) {
    return added == RunLoopMode::common || added == running;
}

void RunLoop::runUntil(double time, RunLoopMode mode) {
    // A target before now never moves the clock back.
    time = std::max(time, now_);
    for (;;) {
        dropInvalid();
        std::shared_ptr<Timer> due;
        for (const Entry& e : timers_) {
            if (runsIn(e.mode, mode) && e.timer->fireDate() <= time + slack &&
                (!due || e.timer->fireDate() < due->fireDate())) {
                due = e.timer;
            }
        }
        if (!due) {
            break;
        }
        // During a callback, now() reads that timer's fire date.
        now_ = std::max(now_, due->fireDate());
        // Passing the target reschedules a repeating timer past it, so it fires at most once per
        // call.
        due->fire(time);
    }
    now_ = time;
    dropInvalid();
}

std::optional<double> RunLoop::nextFireDate(RunLoopMode mode) const {
    std::optional<double> next;
    for (const Entry& e : timers_) {
        if (e.timer->isValid() && runsIn(e.mode, mode) && (!next || e.timer->fireDate() < *next)) {
            next = e.timer->fireDate();
        }
    }
    return next;
}

std::size_t RunLoop::timerCount() const {
    return std::count_if(timers_.begin(), timers_.end(),
                         [](const Entry& e) { return e.timer->isValid(); });
}

void RunLoop::dropInvalid() {
    std::erase_if(timers_, [](const Entry& e) { return !e.timer->isValid(); });
}

} // namespace ui
