// The unit under a host's full load: stereo audio at 48 kHz rendered as fast as the machine
// allows while other threads automate, schedule, reset, restore states and toggle bypass, and
// the same load made twice from one thread, which must give the same bits. ORVANE_SOAK_SECONDS
// sets how much audio each renders (a minute by default; the README gives the hour). The
// sanitizer builds run them under LeakSanitizer and ThreadSanitizer.
#include "tests/unit/UnitRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace orvane::test {
namespace {

using namespace parameter;
using Random = std::mt19937_64;

constexpr double rate = 48000;
constexpr UInt32 largestBlock = 4096;

std::uint64_t soakFrames() {
    const char* text = std::getenv("ORVANE_SOAK_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 60;
    return std::uint64_t(std::max(seconds, 1.0) * rate);
}

// The loudest sample the strip may give for input within ±1: its input guard's ±64 through
// the largest output trim.
const float outputBound = 64 * std::pow(10.0f, definitions[output].maximum / 20);

bool metersInRange(const std::array<float, 2>& m) {
    const float loudest = 20 * std::log10(outputBound) + 18;
    const bool level = m[0] == -100 || (m[0] >= -102 && m[0] <= loudest);
    return level && std::isfinite(m[1]) && m[1] >= 0;
}

float uniform(Random& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Any value of the parameter's range, and some beyond it that the unit must clamp.
float anyValue(Random& random, AudioUnitParameterID id) {
    const Definition& d = definitions[id];
    const float margin = (d.maximum - d.minimum) / 4;
    return uniform(random, d.minimum - margin, d.maximum + margin);
}

AudioUnitParameterID anyExposed(Random& random) {
    return variant.exposed[random() % variant.exposed.size()];
}

// A batch of immediate and ramped events such as a host sends before a render call.
std::vector<AudioUnitParameterEvent> anyEvents(Random& random) {
    std::vector<AudioUnitParameterEvent> events(1 + random() % 12);
    for (AudioUnitParameterEvent& e : events) {
        e = {};
        e.parameter = anyExposed(random);
        if (random() % 2 == 0) {
            e.eventType = kParameterEvent_Immediate;
            e.eventValues.immediate = {UInt32(random() % 6000), anyValue(random, e.parameter)};
        } else {
            e.eventType = kParameterEvent_Ramped;
            e.eventValues.ramp = {SInt32(random() % 8000) - 4000, UInt32(random() % 6000),
                                  anyValue(random, e.parameter), anyValue(random, e.parameter)};
        }
    }
    return events;
}

// Music-like input within ±1: two sines and noise, with stretches of silence.
void fill(Random& random, std::uint64_t start, std::array<std::vector<float>, 2>& input,
          UInt32 frames) {
    const bool silent = (start / 96000) % 7 == 3;
    for (unsigned c = 0; c < 2; ++c) {
        for (UInt32 n = 0; n < frames; ++n) {
            const double t = double(start + n) / rate;
            input[c][n] = silent ? 0.0f
                                 : float(0.4 * std::sin(2 * M_PI * (110 + 55 * c) * t) +
                                         0.2 * std::sin(2 * M_PI * 3150 * t)) +
                                       uniform(random, -0.3f, 0.3f);
        }
    }
}

bool outputInRange(const std::array<std::vector<float>, 2>& out, UInt32 frames) {
    for (const auto& channel : out) {
        for (UInt32 n = 0; n < frames; ++n) {
            if (!(std::fabs(channel[n]) <= outputBound)) {
                return false;
            }
        }
    }
    return true;
}

OSStatus setBypass(AudioUnit unit, bool on) {
    const UInt32 value = on ? 1 : 0;
    return AudioUnitSetProperty(unit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0,
                                &value, sizeof value);
}

// Remembers the first thing a host thread saw go wrong; the test reports it at the end.
class Problems {
public:
    void check(bool ok, const std::string& what) {
        if (!ok) {
            std::lock_guard lock(mutex);
            if (first.empty()) {
                first = what;
            }
            ++count;
        }
    }
    void expectNone() { EXPECT_EQ(count, 0) << "first: " << first; }

private:
    std::mutex mutex;
    std::string first;
    long count = 0;
};

TEST(Soak, RendersWhileHostThreadsAutomateResetRestoreAndBypass) {
    UnitRig rig;
    const AudioUnit unit = rig.unit();
    Random driver(4);
    for (AudioUnitParameterID id : variant.exposed) {
        rig.set(id, anyValue(driver, id));
    }
    CFPropertyListRef busy = rig.save();
    UnitRig fresh;
    CFPropertyListRef clean = fresh.save();

    std::atomic<bool> stop{false};
    Problems problems;

    std::thread setter([&] {
        Random random(1);
        while (!stop.load()) {
            const AudioUnitParameterID id = anyExposed(random);
            const UInt32 offset = random() % 3 == 0 ? UInt32(random() % 6000) : 0;
            const bool finite = random() % 50 != 0;
            const float value =
                finite ? anyValue(random, id) : std::numeric_limits<float>::quiet_NaN();
            const OSStatus s = rig.set(id, value, offset);
            problems.check(finite ? s == noErr || (offset > 0 && s == -10863) : s == -66743,
                           "SetParameter gave " + std::to_string(s));
            const float stored = rig.get(id);
            problems.check(stored >= definitions[id].minimum && stored <= definitions[id].maximum,
                           std::string(definitions[id].name) + " read " + std::to_string(stored));
        }
    });
    std::thread scheduler([&] {
        Random random(2);
        while (!stop.load()) {
            const auto events = anyEvents(random);
            const OSStatus s =
                AudioUnitScheduleParameters(unit, events.data(), UInt32(events.size()));
            problems.check(s == noErr || s == -10863,
                           "ScheduleParameters gave " + std::to_string(s));
            std::this_thread::yield();
        }
    });
    std::thread control([&] {
        Random random(3);
        while (!stop.load()) {
            switch (random() % 6) {
            case 0:
                problems.check(AudioUnitReset(unit, kAudioUnitScope_Global, 0) == noErr, "Reset");
                break;
            case 1:
                problems.check(rig.restore(random() % 2 == 0 ? busy : clean) == noErr, "restore");
                break;
            case 2: {
                // The store holds valid values at every moment, so what it saves restores.
                CFPropertyListRef now = rig.save();
                problems.check(rig.restore(now) == noErr, "restoring a state saved while running");
                CFRelease(now);
                break;
            }
            case 3:
                problems.check(setBypass(unit, random() % 2 == 0) == noErr, "bypass");
                break;
            default:
                problems.check(metersInRange(rig.meters()), "meters out of range");
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        }
    });

    std::array<std::vector<float>, 2> input{std::vector<float>(largestBlock),
                                            std::vector<float>(largestBlock)};
    auto out = input;
    const std::array<const float*, 2> in{input[0].data(), input[1].data()};
    const std::array<float*, 2> to{out[0].data(), out[1].data()};
    const std::uint64_t total = soakFrames();
    std::string failure; // on this thread; the others are stopped before it is reported
    for (std::uint64_t done = 0; done < total && failure.empty();) {
        const auto frames =
            UInt32(std::min<std::uint64_t>(1 + driver() % largestBlock, total - done));
        fill(driver, done, input, frames);
        const std::string at = " at frame " + std::to_string(done);
        if (const OSStatus s = rig.plugin.render(in.data(), to.data(), frames); s != noErr) {
            failure = "render gave " + std::to_string(s) + at;
        } else if (!outputInRange(out, frames)) {
            failure = "output beyond ±" + std::to_string(outputBound) + at;
        } else if (!metersInRange(rig.meters())) {
            failure = "meters out of range" + at;
        }
        done += frames;
    }
    stop = true;
    setter.join();
    scheduler.join();
    control.join();
    EXPECT_EQ(failure, "");
    problems.expectNone();
    for (AudioUnitParameterID id : variant.exposed) {
        EXPECT_GE(rig.get(id), definitions[id].minimum);
        EXPECT_LE(rig.get(id), definitions[id].maximum);
    }
    CFRelease(busy);
    CFRelease(clean);
}

// The same input with the same host calls between the same render calls, on two instances:
// the same bits, all the way.
TEST(Soak, SameInputAndScheduleRenderTheSameBitsTwice) {
    std::array<UnitRig, 2> rigs;
    Random random(5);
    for (AudioUnitParameterID id : variant.exposed) {
        rigs[0].set(id, anyValue(random, id));
    }
    CFPropertyListRef busy = rigs[0].save();
    CFPropertyListRef clean = rigs[1].save();
    rigs[0].restore(clean);

    std::array<std::vector<float>, 2> input{std::vector<float>(largestBlock),
                                            std::vector<float>(largestBlock)};
    std::array<std::array<std::vector<float>, 2>, 2> out{input, input};
    const std::array<const float*, 2> in{input[0].data(), input[1].data()};
    const std::uint64_t total = soakFrames();
    for (std::uint64_t done = 0; done < total && !HasFailure();) {
        const auto frames =
            UInt32(std::min<std::uint64_t>(1 + random() % largestBlock, total - done));
        fill(random, done, input, frames);
        // One host call, the same for both, before each render call.
        const auto choice = random() % 8;
        const AudioUnitParameterID id = anyExposed(random);
        const float value = anyValue(random, id);
        const auto offset = UInt32(random() % 6000);
        const auto events = anyEvents(random);
        for (UnitRig& rig : rigs) {
            switch (choice) {
            case 0:
                rig.set(id, value);
                break;
            case 1:
                rig.set(id, value, offset);
                break;
            case 2:
                AudioUnitScheduleParameters(rig.unit(), events.data(), UInt32(events.size()));
                break;
            case 3:
                AudioUnitReset(rig.unit(), kAudioUnitScope_Global, 0);
                break;
            case 4:
                rig.restore(offset % 2 == 0 ? busy : clean);
                break;
            case 5:
                setBypass(rig.unit(), offset % 2 == 0);
                break;
            default:
                break;
            }
        }
        for (std::size_t r = 0; r < rigs.size(); ++r) {
            const std::array<float*, 2> to{out[r][0].data(), out[r][1].data()};
            ASSERT_EQ(rigs[r].plugin.render(in.data(), to.data(), frames), noErr);
        }
        for (unsigned c = 0; c < 2; ++c) {
            ASSERT_EQ(std::memcmp(out[0][c].data(), out[1][c].data(), frames * sizeof(float)), 0)
                << "channel " << c << " differs in the block at frame " << done;
        }
        ASSERT_TRUE(outputInRange(out[0], frames)) << "at frame " << done;
        ASSERT_EQ(rigs[0].meters(), rigs[1].meters()) << "at frame " << done;
        ASSERT_TRUE(metersInRange(rigs[0].meters())) << "at frame " << done;
        done += frames;
    }
    CFRelease(busy);
    CFRelease(clean);
}

// Reset is allowed on any host thread at any time: under ThreadSanitizer nothing it touches may
// race with the render call it interrupts.
TEST(Soak, ResetsOnAHostThreadDuringRenderCalls) {
    UnitRig rig;
    std::atomic<bool> stop{false};
    std::thread resetter([&] {
        while (!stop.load()) {
            AudioUnitReset(rig.unit(), kAudioUnitScope_Global, 0);
        }
    });
    const Signal input = sine(440, 0.5, 48000);
    const Signal out = rig.render(input, 64);
    stop = true;
    resetter.join();
    EXPECT_EQ(rig.status, noErr);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return std::isfinite(x); }));
}

} // namespace
} // namespace orvane::test
