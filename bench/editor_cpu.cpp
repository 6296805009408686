// What an open editor costs its host, beside the audio it shows: OrvaneThree (the panel with the
// most knobs) from the built CLAP module, its editor embedded in a host's X window and driven by
// the host's timer at the period it asks for and by the descriptors it has the host watch, while an
// audio thread plays the strip in real time, blocks of 256 at 48 kHz. Per scale, in a process of
// its own so that each opening is a process's first, as a host's first editor is:
//   opening   create, set_scale, set_parent and show through the first timer call, which draws
//             the first frame: wall and CPU time, and how far the resident memory grew
//   at rest   silence, measured after the meters have settled: nothing on the panel changes
//   moving    noise whose loudness jumps every 300 ms: the needle and the lamp move
// The editor's figure is the CPU time of the host's thread inside the plug-in's timer and
// descriptor callbacks per second of wall time; the audio's, the audio thread's inside process
// per second of audio. Without a usable DISPLAY it starts an Xvfb of its own.
// Run from the build folder: bench/editor_cpu [seconds per case, default 4]
#include "RealtimeAudio.h"
#include "tests/VariantUnderTest.h"
#include "tests/lv2ui/VirtualDisplay.h"
#include "tests/support/XServer.h"
#include "variants/Identity.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>

namespace {

using namespace orvane;
using Clock = std::chrono::steady_clock;

constexpr double rate = 48000;
// Long enough for the needle and the lamp to come to rest, or into their swing.
constexpr double settleSeconds = 3;

// What each case may cost the host's thread at most, ms of CPU per second.
struct Targets {
    double scale;
    double atRest;
    double moving;
};
constexpr Targets targets[] = {{1, 1, 10}, {2, 1, 20}};

struct Case {
    double editorMsPerSecond;
    double timerCallsPerSecond;
    double fdCallsPerSecond;
    double audioMsPerSecond;
};

struct ScaleResult {
    bool ok;
    double openWallMs;
    double openCpuMs;
    double memoryMiB;
    Case atRest;
    Case moving;
};

long residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The host's main loop on its thread: the plug-in's timer at the period it last asked for (the
// editor runs one), and between ticks each descriptor it had the host watch as soon as it is
// readable.
class HostLoop {
public:
    explicit HostLoop(test::ClapInstance& plugin)
        : plugin_(plugin),
          timers_(plugin.extension<clap_plugin_timer_support_t>(clapExtTimerSupport)),
          fds_(plugin.extension<clap_plugin_posix_fd_support_t>(clapExtPosixFdSupport)) {}

    struct Cost {
        std::int64_t cpuNanoseconds = 0;
        int timerCalls = 0;
        int fdCalls = 0;
    };

    // Every timer once, as at a tick.
    void tick() {
        for (const clap_id id : std::vector<clap_id>(plugin_.host().timers)) {
            timed([&] { timers_->on_timer(plugin_.plugin(), id); });
            ++cost_.timerCalls;
        }
    }

    // The loop for `seconds`; what the plug-in's callbacks cost meanwhile.
    Cost run(double seconds) {
        cost_ = {};
        const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(seconds));
        auto next = Clock::now() + period();
        for (auto now = Clock::now(); now < end; now = Clock::now()) {
            if (now >= next) {
                tick();
                next += period();
                // A host that fell behind skips the ticks it missed.
                if (next < Clock::now()) {
                    next = Clock::now() + period();
                }
                continue;
            }
            std::vector<pollfd> watched;
            for (const int fd : plugin_.host().fds) {
                watched.push_back({fd, POLLIN, 0});
            }
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(std::min(next, end) - now);
            if (poll(watched.data(), watched.size(), int(wait.count())) <= 0) {
                continue;
            }
            for (const pollfd& p : watched) {
                if ((p.revents & POLLIN) != 0) {
                    timed([&] { fds_->on_fd(plugin_.plugin(), p.fd, clapPosixFdRead); });
                    ++cost_.fdCalls;
                }
            }
        }
        return cost_;
    }

    // The period the plug-in last asked its timer for.
    std::chrono::milliseconds period() const {
        const std::vector<std::uint32_t>& asked = plugin_.host().timerPeriods;
        return std::chrono::milliseconds(asked.empty() ? 16 : asked.back());
    }

private:
    template <class F>
    void timed(F&& call) {
        const std::int64_t before = bench::threadCpuNanoseconds();
        call();
        cost_.cpuNanoseconds += bench::threadCpuNanoseconds() - before;
    }

    test::ClapInstance& plugin_;
    const clap_plugin_timer_support_t* timers_;
    const clap_plugin_posix_fd_support_t* fds_;
    Cost cost_;
};

// One case: the signal played for the settling time, then measured for `seconds`.
Case measure(HostLoop& host, bench::RealtimeAudio& audio, bool music, double seconds) {
    audio.playMusic(music);
    host.run(settleSeconds);
    const auto audioBefore = audio.totals();
    const auto start = Clock::now();
    const HostLoop::Cost cost = host.run(seconds);
    const double wall = since(start);
    const auto audioAfter = audio.totals();
    const double audioSeconds = double(audioAfter.frames - audioBefore.frames) / rate;
    return {double(cost.cpuNanoseconds) / 1e6 / wall, cost.timerCalls / wall, cost.fdCalls / wall,
            double(audioAfter.cpuNanoseconds - audioBefore.cpuNanoseconds) / 1e6 / audioSeconds};
}

ScaleResult measureScale(double scale, double seconds) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return {};
    }
    const Window parent = test::openHostWindow(display);
    ScaleResult r{};
    {
        setenv("CLAP_PATH", ORVANE_CLAP_DIR, 0);
        const test::ClapModule module(test::ClapModule::builtModule());
        test::ClapInstance plugin(module, clapIdOf(variant, 2));
        const ParameterVector values = bench::strip();
        std::vector<test::ParamEvent> events;
        for (const std::uint32_t id : variant.exposed) {
            events.push_back({0, id, values[id]});
        }
        plugin.flush(events);
        plugin.activate(rate, bench::RealtimeAudio::blockFrames);
        bench::RealtimeAudio audio(plugin, rate);
        HostLoop host(plugin);

        const auto* gui = plugin.extension<clap_plugin_gui_t>(clapExtGui);
        const clap_plugin_t* p = plugin.plugin();
        clap_window_t window{clapWindowApiX11, {}};
        window.x11 = parent;
        const long residentBefore = residentBytes();
        const std::int64_t cpuBefore = bench::threadCpuNanoseconds();
        const auto start = Clock::now();
        r.ok = gui->create(p, clapWindowApiX11, false) && gui->set_scale(p, scale) &&
               gui->set_parent(p, &window) && gui->show(p);
        host.tick();
        r.openWallMs = since(start) * 1e3;
        r.openCpuMs = double(bench::threadCpuNanoseconds() - cpuBefore) / 1e6;
        r.memoryMiB = double(residentBytes() - residentBefore) / (1 << 20);

        if (r.ok) {
            r.atRest = measure(host, audio, false, seconds);
            r.moving = measure(host, audio, true, seconds);
            gui->hide(p);
        }
        gui->destroy(p);
    }
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
    return r;
}

// Each scale in a child process, its result sent back through a pipe.
std::optional<ScaleResult> measureScaleAlone(double scale, double seconds) {
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const ScaleResult r = measureScale(scale, seconds);
        const bool sent = write(channel[1], &r, sizeof r) == sizeof r;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    ScaleResult r{};
    const bool received = child > 0 && read(channel[0], &r, sizeof r) == sizeof r;
    close(channel[0]);
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
    return received && r.ok ? std::optional(r) : std::nullopt;
}

const char* verdict(double value, double target) {
    return value <= target ? "met" : "not met";
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 4;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: %s [seconds per case, default 4]\n", argv[0]);
        return 2;
    }
    // The display the environment names if it takes connections, or a server of our own.
    std::optional<test::VirtualDisplay> own;
    if (Display* d = XOpenDisplay(nullptr); d != nullptr) {
        XCloseDisplay(d);
    } else {
        own.emplace();
    }

    std::printf("%s's CLAP editor, host timer at the period it asks for, audio blocks of %u at "
                "%.0f Hz; %.0f s settling, then %.1f s per case\n\n",
                std::string(variant.name).c_str(), bench::RealtimeAudio::blockFrames, rate,
                settleSeconds, seconds);
    std::printf("%-6s %-8s %12s %16s %9s %7s %11s\n", "scale", "case", "editor ms/s", "target",
                "timers/s", "fds/s", "audio ms/s");
    std::vector<std::pair<double, ScaleResult>> opened;
    for (const Targets& t : targets) {
        const std::optional<ScaleResult> r = measureScaleAlone(t.scale, seconds);
        if (!r) {
            std::printf("%-6g no editor shown\n", t.scale);
            continue;
        }
        for (const auto& [name, c, target] : {std::tuple{"at rest", r->atRest, t.atRest},
                                              std::tuple{"moving", r->moving, t.moving}}) {
            char goal[32];
            std::snprintf(goal, sizeof goal, "<= %g: %s", target,
                          verdict(c.editorMsPerSecond, target));
            std::printf("%-6g %-8s %12.2f %16s %9.1f %7.1f %11.2f\n", t.scale, name,
                        c.editorMsPerSecond, goal, c.timerCallsPerSecond, c.fdCallsPerSecond,
                        c.audioMsPerSecond);
        }
        opened.emplace_back(t.scale, *r);
    }
    std::printf("\n%-6s %13s %12s %14s\n", "scale", "open wall ms", "open CPU ms", "memory MiB");
    for (const auto& [scale, r] : opened) {
        std::printf("%-6g %13.1f %12.1f %14.1f\n", scale, r.openWallMs, r.openCpuMs, r.memoryMiB);
    }
    return 0;
}
