#include "Render.h"

#include "AudioFile.h"
#include "AutomationScript.h"
#include "Failure.h"
#include "Plugin.h"
#include "Progress.h"
#include "Settings.h"
#include "Status.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>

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

std::vector<Change> resolve(const std::filesystem::path& path, Plugin& plugin, double rate) {
    std::ifstream in(path);
    if (!in) {
        std::error_code error;
        throw Failure(
            "'" + path.string() + "'" +
            (std::filesystem::exists(path, error) ? " cannot be read." : " does not exist."));
    }
    const auto points = parseAutomation(in, path.string());
    const auto parameters = plugin.parameters();
    std::vector<Change> changes;
    for (const AutomationPoint& p : points) {
        const ParameterDescription& d = findParameter(parameters, p.parameter, plugin.name());
        const std::uint64_t length = p.ramp ? p.ramp->frames(rate) : 0;
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            throw Failure(path.string() + ":" + std::to_string(p.line) +
                          ": that ramp is too long.");
        }
        changes.push_back({p.at.frames(rate), d.id, 0, p.value, std::uint32_t(length)});
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.frame < b.frame; });
    // A ramp glides from the value the script left the parameter at.
    std::map<AudioUnitParameterID, float> held;
    for (Change& c : changes) {
        if (held.count(c.id) == 0) {
            AudioUnitGetParameter(plugin.unit(), c.id, kAudioUnitScope_Global, 0, &held[c.id]);
        }
        c.from = held[c.id];
        held[c.id] = c.to;
    }
    return changes;
}

void schedule(Plugin& plugin, const std::vector<Change>& changes, std::size_t& next,
              std::uint64_t position, std::uint32_t frames) {
    std::vector<AudioUnitParameterEvent> events;
    for (; next < changes.size() && changes[next].frame < position + frames; ++next) {
        const Change& c = changes[next];
        AudioUnitParameterEvent e{};
        e.parameter = c.id;
        const auto offset = std::uint32_t(c.frame - position);
        if (c.rampFrames == 0) {
            e.eventType = kParameterEvent_Immediate;
            e.eventValues.immediate = {offset, c.to};
        } else {
            e.eventType = kParameterEvent_Ramped;
            e.eventValues.ramp = {SInt32(offset), c.rampFrames, c.from, c.to};
        }
        events.push_back(e);
    }
    if (events.empty()) {
        return;
    }
    const OSStatus s =
        AudioUnitScheduleParameters(plugin.unit(), events.data(), UInt32(events.size()));
    if (s != noErr) {
        throw Failure(plugin.name() + " refused the automation at frame " +
                      std::to_string(position) + ": " + statusText(s) + ".");
    }
}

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

RenderResult render(const RenderRequest& request, std::ostream& notes) {
    if (request.block == 0 || request.block > 65536) {
        throw Failure("The block size must be 1 to 65536 frames.");
    }
    AudioReader reader(request.input);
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
        AudioUnitSetProperty(plugin.unit(), kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global,
                             0, &on, sizeof on);
    }
    const std::vector<Change> changes =
        request.automation ? resolve(*request.automation, plugin, reader.sampleRate())
                           : std::vector<Change>{};
    plugin.initialize();

    AudioWriter writer(request.output, format, reader.sampleRate(), channels);
    const auto inputFrames = std::uint64_t(std::max<std::int64_t>(reader.frames(), 0));
    const auto total =
        inputFrames + std::uint64_t(std::ceil(tailSeconds(plugin) * reader.sampleRate()));
    Progress progress(stderr, total, double(total) > 5 * reader.sampleRate());
    std::vector<std::vector<float>> in(channels, std::vector<float>(request.block));
    std::vector<std::vector<float>> out(channels, std::vector<float>(request.block));
    std::size_t nextChange = 0;
    FlushDenormals flush;
    for (std::uint64_t position = 0; position < total;) {
        const auto frames = std::uint32_t(std::min<std::uint64_t>(request.block, total - position));
        std::vector<std::span<float>> into;
        for (auto& channel : in) {
            std::fill(channel.begin(), channel.end(), 0.0f);
            into.emplace_back(channel.data(), frames);
        }
        reader.read(into); // past the end, the zeros stay: the tail renders from silence
        schedule(plugin, changes, nextChange, position, frames);
        std::array<const float*, 2> from{in[0].data(), in[channels - 1].data()};
        std::array<float*, 2> to{out[0].data(), out[channels - 1].data()};
        if (const OSStatus s = plugin.render(from.data(), to.data(), frames); s != noErr) {
            throw Failure(plugin.name() + " failed to render at frame " + std::to_string(position) +
                          ": " + statusText(s) + ".");
        }
        std::vector<std::span<const float>> written;
        for (auto& channel : out) {
            written.emplace_back(channel.data(), frames);
        }
        writer.write(written);
        position += frames;
        progress.advance(position);
    }
    writer.commit();
    return {total, plugin.meters()};
}

} // namespace orvane::host
