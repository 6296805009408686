#include "Render.h"

#include "AutomationScript.h"
#include "Failure.h"
#include "Plugin.h"
#include "Progress.h"
#include "Settings.h"
#include "Status.h"
#include "files/AudioFile.h"
#include "variants/Codes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

#if defined(__SSE__)
#include <pmmintrin.h>
#include <xmmintrin.h>
#endif

namespace orvane::host {

namespace {

// Subnormal numbers are flushed to zero while rendering, as audio hosts do on their render
// threads: decaying states then cost nothing.
class FlushDenormals {
public:
#if defined(__SSE__)
    FlushDenormals() : saved(_mm_getcsr()) {
        _mm_setcsr(saved | 0x8040);
    } // FTZ | DAZ
    ~FlushDenormals() {
        _mm_setcsr(saved);
    }

private:
    unsigned saved;
#endif
};

// One change of the script, resolved against the plug-in: where it lands and what it does.
struct Change {
    std::uint64_t frame;
    AudioUnitParameterID id;
    float from; // where a ramp starts
    float to;
    std::uint32_t rampFrames; // 0 for an immediate change
};

// Reads the script into the changes it makes, in frame order, failing on a line that could
// never act on this render (`reach` frames). Of the changes to one parameter at one frame the
// plug-in keeps the last, so only that one is kept: however long the script, no more changes
// are held than can act, and a frame never holds more changes than there are parameters.
std::vector<Change> resolve(const std::filesystem::path& path, Plugin& plugin, double rate,
                            std::uint64_t reach, std::ostream& notes) {
    std::ifstream in(path);
    if (!in) {
        std::error_code error;
        throw Failure(
            "'" + path.string() + "'" +
            (std::filesystem::exists(path, error) ? " cannot be read." : " does not exist."));
    }
    const auto parameters = plugin.parameters();
    struct Last {
        float to;
        std::uint32_t rampFrames;
        std::optional<float> from; // the value an earlier change at the same frame set
    };
    std::map<std::pair<std::uint64_t, AudioUnitParameterID>, Last> last;
    struct Clamped {
        std::uint64_t line;
        std::string value;
        std::size_t more = 0;
    };
    std::map<AudioUnitParameterID, Clamped> clamped; // the first line for each parameter
    const std::string reachText = std::to_string(reach) + " frames with the plug-in's tail";
    parseAutomation(in, path.string(), [&](const AutomationPoint& p) {
        const std::string where = path.string() + ":" + std::to_string(p.line) + ": ";
        const ParameterDescription* d = nullptr;
        try {
            d = &findParameter(parameters, p.parameter, plugin.name());
        } catch (const Failure& failure) {
            throw Failure(where + failure.what());
        }
        const double frame = p.at.frames(rate);
        if (!(frame < double(reach))) {
            throw Failure(where + "that time is past the end of the render (" + reachText +
                          "), so the change would never be heard.");
        }
        const double length = p.ramp ? p.ramp->frames(rate) : 0;
        if (length > double(reach)) {
            throw Failure(where + "that ramp is longer than the whole render (" + reachText + ").");
        }
        if (length > double(std::numeric_limits<std::uint32_t>::max())) {
            throw Failure(where + "that ramp is too long.");
        }
        if (p.value < d->info.minValue || p.value > d->info.maxValue) {
            if (const auto [at, first] = clamped.try_emplace(d->id, Clamped{p.line, p.valueText});
                !first) {
                ++at->second.more;
            }
        }
        const Last change{p.value, std::uint32_t(length), std::nullopt};
        if (const auto [at, first] = last.try_emplace({std::uint64_t(frame), d->id}, change);
            !first) {
            at->second = {change.to, change.rampFrames, at->second.to};
        }
    });
    for (const auto& [clampedId, c] : clamped) {
        const std::uint32_t id = clampedId; // clang 14 cannot capture a structured binding
        const auto d = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const ParameterDescription& p) { return p.id == id; });
        notes << path.string() << ":" << c.line << ": " << c.value << " is outside " << d->name
              << "'s range, " << d->info.minValue << " to " << d->info.maxValue << "; "
              << plugin.name() << " clamps it"
              << (c.more > 0 ? " (and " + std::to_string(c.more) + " more values of " + d->name +
                                   " later in the file)"
                             : std::string())
              << ".\n";
    }
    // A ramp glides from the value the script left the parameter at.
    std::vector<Change> changes;
    std::map<AudioUnitParameterID, float> held;
    for (const auto& [key, c] : last) {
        const auto [frame, id] = key;
        if (held.count(id) == 0) {
            AudioUnitGetParameter(plugin.unit(), id, kAudioUnitScope_Global, 0, &held[id]);
        }
        changes.push_back({frame, id, c.from.value_or(held[id]), c.to, c.rampFrames});
        held[id] = c.to;
    }
    return changes;
}

// Sends the changes that fall in [position, position + frames) and renders those frames, in
// as many pieces as the plug-in's event queue needs: when it will not take a piece's changes at
// once, the piece is cut before the change where half of them would have been sent, and the cut
// is remembered for the rest of the render.
class Scheduler {
public:
    Scheduler(Plugin& target, const std::vector<Change>& timeline)
        : plugin(target), changes(timeline) {}

    void render(const std::vector<std::vector<float>>& in, std::vector<std::vector<float>>& out,
                std::uint64_t position, std::uint32_t frames) {
        const std::uint64_t end = position + frames;
        for (std::uint64_t first = position; first < end;) {
            std::size_t last = next;
            while (last < changes.size() && changes[last].frame < end && last - next < most) {
                ++last;
            }
            std::uint64_t pieceEnd = end;
            if (last < changes.size() && changes[last].frame < end) {
                // Cut before the first change left out, keeping each frame's changes together.
                pieceEnd = changes[last].frame;
                while (last > next && changes[last - 1].frame == pieceEnd) {
                    --last;
                }
                if (pieceEnd == first) {
                    throw Failure(plugin.name() + " takes fewer changes at once than the " +
                                  std::to_string(countAt(first)) +
                                  " the automation makes at frame " + std::to_string(first) + ".");
                }
            }
            const OSStatus s = send(first, last);
            if (s == kAudioUnitErr_CannotDoInCurrentContext && last - next > 1) {
                most = (last - next) / 2;
                continue;
            }
            if (s != noErr) {
                throw Failure(plugin.name() + " refused the automation at frame " +
                              std::to_string(first) + ": " + statusText(s) + ".");
            }
            next = last;
            const auto at = std::size_t(first - position);
            const auto length = std::uint32_t(pieceEnd - first);
            const std::array<const float*, 2> from{in[0].data() + at, in.back().data() + at};
            const std::array<float*, 2> to{out[0].data() + at, out.back().data() + at};
            if (const OSStatus r = plugin.render(from.data(), to.data(), length); r != noErr) {
                throw Failure(plugin.name() + " failed to render at frame " +
                              std::to_string(first) + ": " + statusText(r) + ".");
            }
            first = pieceEnd;
        }
    }

private:
    // Schedules changes [next, last), timed from `first`.
    OSStatus send(std::uint64_t first, std::size_t last) {
        events.clear();
        for (std::size_t k = next; k < last; ++k) {
            const Change& c = changes[k];
            AudioUnitParameterEvent e{};
            e.parameter = c.id;
            const auto offset = std::uint32_t(c.frame - first);
            if (c.rampFrames == 0) {
                e.eventType = kParameterEvent_Immediate;
                e.eventValues.immediate = {offset, c.to};
            } else {
                e.eventType = kParameterEvent_Ramped;
                e.eventValues.ramp = {SInt32(offset), c.rampFrames, c.from, c.to};
            }
            events.push_back(e);
        }
        return events.empty() ? OSStatus(noErr)
                              : AudioUnitScheduleParameters(plugin.unit(), events.data(),
                                                            UInt32(events.size()));
    }

    std::size_t countAt(std::uint64_t frame) const {
        return std::size_t(std::count_if(changes.begin(), changes.end(),
                                         [&](const Change& c) { return c.frame == frame; }));
    }

    Plugin& plugin;
    const std::vector<Change>& changes;
    std::size_t next = 0;
    std::size_t most = std::numeric_limits<std::size_t>::max(); // changes sent at once
    std::vector<AudioUnitParameterEvent> events;
};

double tailSeconds(const Plugin& plugin) {
    Float64 seconds = 0;
    UInt32 size = sizeof seconds;
    if (AudioUnitGetProperty(plugin.unit(), kAudioUnitProperty_TailTime, kAudioUnitScope_Global, 0,
                             &seconds, &size) != noErr ||
        !std::isfinite(seconds) || seconds < 0) {
        return 0;
    }
    return std::min(seconds, 60.0);
}

} // namespace

RenderResult render(const RenderRequest& request, std::ostream& notes,
                    const ProgressReport& report) {
    if (request.block == 0 || request.block > maximumBlock) {
        throw Failure("The block size must be 1 to " + std::to_string(maximumBlock) + " frames.");
    }
    AudioReader reader(request.input, request.patience);
    if (reader.shorterThanItsHeader()) {
        notes << reader.name() << " holds less audio than its header says; the " << reader.frames()
              << " frames it holds are rendered.\n";
    }
    const OutputFormat format = outputFormatFor(request.output, request.sampleFormat);
    Plugin plugin(findComponent(request.plugin));
    const unsigned channels = reader.channels();
    plugin.setFormat(reader.sampleRate(), channels);
    plugin.setMaximumFrames(request.block);
    if (request.preset) {
        restorePreset(plugin, *request.preset);
    }
    applySettings(plugin, request.settings, notes);
    if (request.bypass) {
        const UInt32 on = 1;
        if (const OSStatus s = AudioUnitSetProperty(plugin.unit(), kAudioUnitProperty_BypassEffect,
                                                    kAudioUnitScope_Global, 0, &on, sizeof on);
            s != noErr) {
            throw Failure(plugin.name() + " cannot be bypassed: " + statusText(s) + ".");
        }
    }
    const auto tail = std::uint64_t(std::ceil(tailSeconds(plugin) * reader.sampleRate()));
    const auto expected = std::uint64_t(std::max<std::int64_t>(reader.frames(), 0)) + tail;
    const std::vector<Change> changes =
        request.automation
            ? resolve(*request.automation, plugin, reader.sampleRate(), expected, notes)
            : std::vector<Change>{};
    plugin.initialize();

    AudioWriter writer(request.output, format, reader.sampleRate(), channels);
    std::optional<Progress> bar;
    if (!report) {
        bar.emplace(stderr, expected, double(expected) > 5 * reader.sampleRate());
    }
    std::vector<std::vector<float>> in(channels, std::vector<float>(request.block));
    std::vector<std::vector<float>> out(channels, std::vector<float>(request.block));
    Scheduler scheduler(plugin, changes);
    FlushDenormals flush;
    // The input is read to where it really ends, whatever its header said; the tail follows.
    std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
    for (std::uint64_t position = 0; position < end;) {
        auto frames = std::uint32_t(std::min<std::uint64_t>(request.block, end - position));
        if (end == std::numeric_limits<std::uint64_t>::max()) {
            std::vector<std::span<float>> into;
            for (auto& channel : in) {
                std::fill(channel.begin(), channel.end(), 0.0f);
                into.emplace_back(channel.data(), frames);
            }
            if (const std::size_t got = reader.read(into); got < frames) {
                end = position + got + tail; // the rest of the block is silence for the tail
                frames = std::uint32_t(std::min<std::uint64_t>(frames, end - position));
            }
        } else {
            for (auto& channel : in) {
                std::fill(channel.begin(), channel.end(), 0.0f);
            }
        }
        if (frames == 0) {
            break;
        }
        scheduler.render(in, out, position, frames);
        std::vector<std::span<const float>> written;
        for (auto& channel : out) {
            written.emplace_back(channel.data(), frames);
        }
        writer.write(written);
        position += frames;
        if (bar) {
            bar->advance(position);
        } else {
            report(position, std::max(expected, position));
        }
    }
    writer.commit();
    return {end, plugin.meters()};
}

} // namespace orvane::host
