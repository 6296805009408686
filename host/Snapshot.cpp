/*
 * Renders audio through a plug-in whose editor is open in an offscreen window, then saves a
 * picture of the editor. The plug-in gets its format, slice size and settings before it is
 * initialised. The audio is fed one slice at a time, and the window is advanced by each slice's
 * duration, so the editor polls as if playing live.
 */
#include "Snapshot.h"

#include "EditorView.h"
#include "Failure.h"
#include "Feed.h"
#include "Plugin.h"
#include "Settings.h"
#include "files/OutputFile.h"

#include "platform/ui/OffscreenWindow.h"

#include <cmath>

namespace orvane::host {

namespace {
// The editor's poll rate: audio is fed in slices of this length between polls.
constexpr double pollsPerSecond = 30;
} // namespace

std::optional<std::array<float, 2>> snapshot(const SnapshotRequest& request, std::ostream& notes) {
    // Written as a negation, so NaN is refused along with values outside 1 to 4.
    if (!(request.scale >= 1 && request.scale <= 4)) {
        throw Failure("The scale must be 1 to 4.");
    }
    OutputFile picture(request.output);
    Feed feed(request.input);
    Plugin plugin(findComponent(request.plugin));
    const unsigned channels = feed.channels();
    // One poll's worth of frames, rounded up: 44100 Hz gives 1470 and 48000 Hz gives 1600.
    const auto slice = std::uint32_t(std::ceil(feed.sampleRate() / pollsPerSecond));
    plugin.setFormat(feed.sampleRate(), channels);
    plugin.setMaximumFrames(slice);
    // Settings are applied before initialize, so the first rendered sample already uses them.
    applySettings(plugin, request.settings, notes);
    plugin.initialize();

    ui::OffscreenWindow window(openEditor(plugin.unit(), plugin.name()));
    std::vector<std::vector<float>> in(channels, std::vector<float>(slice));
    std::vector<std::vector<float>> out(channels, std::vector<float>(slice));
    for (;;) {
        std::vector<std::span<float>> into(in.begin(), in.end());
        const auto frames = std::uint32_t(feed.read(into));
        if (frames == 0) {
            break;
        }
        // With one channel, both pointers refer to buffer 0, so mono uses the same buffers as
        // stereo.
        std::array<const float*, 2> from{in[0].data(), in[channels - 1].data()};
        std::array<float*, 2> to{out[0].data(), out[channels - 1].data()};
        if (const OSStatus s = plugin.render(from.data(), to.data(), frames); s != noErr) {
            throw Failure(plugin.name() + " failed to render.");
        }
        // For example, 1470 frames at 44100 Hz advance the window by 1/30 of a second.
        window.advance(frames / feed.sampleRate());
    }
    if (!window.render(request.scale)->writePng(picture.descriptor())) {
        throw Failure("Cannot write " + picture.name() + ".");
    }
    // The picture is committed only after the PNG is written.
    picture.commit();
    return plugin.meters();
}

} // namespace orvane::host
