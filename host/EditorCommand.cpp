// editor: the plug-in's editor in a window while audio plays through the plug-in; every change
// and gesture is printed, and can be recorded as automation.

#include "ChangeLog.h"
#include "Commands.h"
#include "EditorView.h"
#include "Failure.h"
#include "Feed.h"
#include "GtkEditorWindow.h"
#include "Playback.h"
#include "Plugin.h"
#include "Settings.h"
#include "SoundDevice.h"

#include <gtk/gtk.h>

#include <optional>

namespace orvane::host {

void editorCommand(const EditorRequest& request, std::ostream& out, std::ostream& notes) {
    // Whether the recording can be kept is known before the session, not after it.
    std::optional<OutputFile> record;
    if (request.record) {
        record.emplace(*request.record);
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        throw Failure("Cannot open a window: no display to show it on.");
    }
    Feed feed(request.input);
    Plugin plugin(findComponent(request.plugin));
    plugin.setFormat(feed.sampleRate(), feed.channels());
    plugin.setMaximumFrames(4096);
    applySettings(plugin, request.settings, notes);
    plugin.initialize();

    const std::string& deviceName = request.device;
    std::string why;
    const std::unique_ptr<SoundDevice> device =
        SoundDevice::open(deviceName, feed.channels(), feed.sampleRate(), why);
    if (device) {
        out << "Playing to the sound device \"" << deviceName << "\"." << std::endl;
    } else {
        out << "No sound from \"" << deviceName << "\" (" << why
            << "): the audio runs through the plug-in in real time, unheard." << std::endl;
    }

    ChangeLog log(plugin, out);
    {
        GtkEditorWindow window(openEditor(plugin.unit(), plugin.name()), plugin.name());
        const Playback playback(plugin, feed, device.get());
        out << "Showing the editor of " << plugin.name() << "; close its window to stop."
            << std::endl;
        window.run();
        if (playback.deviceFailed()) {
            out << "The sound device failed while playing; the rest was not heard." << std::endl;
        }
    }
    if (record) {
        log.write(*record);
        out << "Wrote " << request.record->string() << ".\n";
    }
}

} // namespace orvane::host
