#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// The modes a run loop runs in: the default one, and event tracking while a mouse button is held
// (a drag, a menu). A timer added in the common modes fires in both.
enum class RunLoopMode { defaultMode, eventTracking, common };

// A timer that calls its callback once, or again every interval, until invalidated. The run loop
// it is added to keeps it alive until then. Main thread only.
class Timer {
public:
    using Callback = std::function<void(Timer&)>;

    // First due one interval after now on the main run loop's clock.
    static std::shared_ptr<Timer> make(double interval, bool repeats, Callback callback);

    Timer(double fireDate, double interval, bool repeats, Callback callback);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Never fires again; the run loop lets go of it.
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    double fireDate() const { return fireDate_; }

private:
    friend class RunLoop;
    // Calls the callback; a repeating timer becomes due again at the first whole interval after
    // `now` (late fires are not made up), a one-shot one is invalidated.
    void fire(double now);

    double fireDate_;
    double interval_;
    bool repeats_;
    bool valid_ = true;
    Callback callback_;
};

// The main thread's timers, on a clock in seconds that whoever owns the thread advances: a
// toolkit's timeout source, or a manual clock in tests. Main thread only.
class RunLoop {
public:
    static RunLoop& main();

    void addTimer(std::shared_ptr<Timer> timer, RunLoopMode mode);

    double now() const { return now_; }
    // Fires, in order of their fire dates, the timers of `mode` due up to `time`, then stands at
    // `time`. The clock never runs backwards.
    void runUntil(double time, RunLoopMode mode);
    // When the next timer of `mode` is due.
    std::optional<double> nextFireDate(RunLoopMode mode) const;
    // The valid timers scheduled, in any mode.
    std::size_t timerCount() const;

private:
    struct Entry {
        std::shared_ptr<Timer> timer;
        RunLoopMode mode;
    };
    static bool runsIn(RunLoopMode added, RunLoopMode running);
    void dropInvalid();

    double now_ = 0;
    std::vector<Entry> timers_;
};

} // namespace ui
