// demo: the built-in demo signal through each of the three plug-ins with musical settings, and
// for each one a picture of its editor showing it and a plot of what the settings do; a page
// shows them all, with players for the sound.

#include "Commands.h"
#include "DemoPage.h"
#include "DemoSignal.h"
#include "Failure.h"
#include "Plot.h"
#include "Render.h"
#include "Snapshot.h"
#include "files/AudioFile.h"
#include "numbers/NumberText.h"

#include <array>

namespace orvane::host {

namespace {

struct Take {
    const char* plugin;
    std::vector<std::string> settings;
};

// Output makes up part of what Drive and Level take, with the peaks kept below full scale.
const std::array<Take, 3> takes{{
    {"OrvaneOne", {"Drive=35", "Tone=30", "Level=45", "Output=4", "Low Cut=1"}},
    {"OrvaneTwo", {"Drive=50", "Bass=3", "Treble=2.5", "Level=60", "Output=3", "Low Cut=1"}},
    {"OrvaneThree",
     {"Drive=40", "Bass=2", "Mid Frequency=2400", "Mid Gain=2.5", "Treble=1.5", "Level=55",
      "Output=3", "Low Cut=1"}},
}};

void writeDemo(const std::filesystem::path& path) {
    const StereoSignal s = demoSignal();
    AudioWriter writer(path, outputFormatFor(path, std::nullopt), s.sampleRate, 2);
    writer.write(std::vector<std::span<const float>>{s.left, s.right});
    writer.commit();
}

} // namespace

void demoCommand(const std::filesystem::path& folder, std::ostream& out, std::ostream& notes) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw Failure("Cannot make the folder '" + folder.string() + "': " + error.message() + ".");
    }
    const std::filesystem::path input = folder / "demo-input.wav";
    writeDemo(input);
    out << "Wrote " << input.string() << " (the dry demo signal).\n";
    std::vector<DemoTake> page;
    for (const Take& take : takes) {
        RenderRequest request;
        request.plugin = take.plugin;
        request.input = input;
        request.output = folder / (std::string(take.plugin) + ".wav");
        request.settings = take.settings;
        const RenderResult result = render(request, notes);
        out << "Wrote " << request.output.string() << " through " << take.plugin;
        if (result.meters) {
            out << " (level " << numbertext::general((*result.meters)[0], 6) << " VU, reduction "
                << numbertext::general((*result.meters)[1], 6) << " dB after its tail)";
        }
        out << ".\n";
        SnapshotRequest picture;
        picture.plugin = take.plugin;
        picture.output = folder / (std::string(take.plugin) + "-editor.png");
        picture.settings = take.settings;
        picture.scale = 2;
        picture.input = input;
        // The page gives the meters as read when the picture is taken: the render's last
        // reading comes after the tail, when the level has fallen back.
        const auto shown = snapshot(picture, notes);
        out << "Wrote " << picture.output.string() << ", its editor at the end of the demo.\n";
        PlotRequest chart;
        chart.plugin = take.plugin;
        chart.output = folder / (std::string(take.plugin) + "-plot.png");
        chart.settings = take.settings;
        plot(chart, notes);
        out << "Wrote " << chart.output.string()
            << ", its response, level curve and gain reduction.\n";
        page.push_back({take.plugin, take.settings, request.output.filename().string(),
                        picture.output.filename().string(), chart.output.filename().string(),
                        shown});
    }
    writeDemoPage(folder, input.filename().string(), page);
    out << "Wrote " << (folder / "index.html").string()
        << ", a page with all of it: open it in a browser.\n";
}

} // namespace orvane::host
