// editor: the plug-in's editor in a window while audio plays through the plug-in; every change
// and gesture is printed, and can be recorded as automation.

#include "Arguments.h"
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

namespace orvane::host {

void editorCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes) {
    const Arguments args(words, {"--set", "--record", "--device"}, {});
    if (args.positional.size() != 2) {
        args.expect(1, "orvane editor PLUGIN [IN] [--set NAME=VALUE]... [--record FILE] "
                       "[--device NAME]");
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        throw Failure("Cannot open a window: no display to show it on.");
    }
    Feed feed(args.positional.size() == 2 ? std::optional<std::filesystem::path>(args.positional[1])
                                          : std::nullopt);
    Plugin plugin(findComponent(args.positional[0]));
    plugin.setFormat(feed.sampleRate(), feed.channels());
    plugin.setMaximumFrames(4096);
    applySettings(plugin, args.all("--set"), notes);
    plugin.initialize();

    const std::string deviceName = args.option("--device").value_or("default");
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
    if (const auto record = args.option("--record")) {
        log.write(*record);
        out << "Wrote " << *record << ".\n";
    }
}

} // namespace orvane::host
