// orvane: renders audio through plug-ins, keeps presets, checks bundles, opens and pictures
// editors, plots responses. This file holds the command line: each command's words, options,
// help and checks, on CLI11; the commands themselves get their words parsed.

#include "Commands.h"
#include "Failure.h"
#include "orvane/Product.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace orvane::host;

constexpr const char* pluginHelp = "A name (OrvaneThree, any case), a subtype (Orv3) or a bundle";
constexpr const char* setHelp = "Sets a parameter (name in any case) before the first sample";

// A number option's check: a whole number from `low` to `high`, or any number in that range
// when not `whole`. The refusal reads as a sentence after the option's name.
CLI::Validator numberFrom(double low, double high, bool whole) {
    const std::string range = std::to_string(int(low)) + " to " + std::to_string(int(high));
    // The range goes in the option's help text; the check's own description would repeat it.
    return CLI::Validator(
        [=](const std::string& text) -> std::string {
            double value = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() ||
                (whole && value != double(static_cast<long long>(value)))) {
                return std::string("must be ") + (whole ? "a whole number" : "a number") +
                       ", not '" + text + "'.";
            }
            if (!(value >= low && value <= high)) {
                return "must be " + range + ".";
            }
            return {};
        },
        "");
}

// `sub`'s usage in one line: its name, [OPTIONS] when it has any and its positional words.
std::string usageOf(const CLI::App& sub) {
    std::string usage = sub.get_name();
    for (const CLI::App* parent = sub.get_parent(); parent != nullptr;
         parent = parent->get_parent()) {
        usage = parent->get_name() + " " + usage;
    }
    std::string positionals;
    bool options = false;
    for (const CLI::Option* o : sub.get_options()) {
        if (o->get_positional()) {
            const std::string name = o->get_name();
            positionals += " " + (o->get_required() ? name : "[" + name + "]");
        } else if (o->get_name() != "--help") {
            options = true;
        }
    }
    for (const CLI::App* nested : sub.get_subcommands({})) {
        positionals += (positionals.empty() ? " " : "|") + nested->get_name();
    }
    return usage + (options ? " [OPTIONS]" : "") + positionals;
}

// Every command, with the call it makes once its words are parsed.
struct CommandLine {
    CLI::App app{"Renders audio through component plug-ins, keeps their presets, checks them,\n"
                 "pictures and opens their editors.",
                 "orvane"};
    std::function<void()> run;

    RenderRequest render;
    std::vector<std::filesystem::path> renderFiles;
    std::optional<std::filesystem::path> outFolder;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    SnapshotRequest snapshot;
    PlotRequest plotting;
    EditorRequest editor;
    std::string plugin;
    std::string file;
    std::vector<std::string> settings;
    std::string folder = "orvane-demo";

    CommandLine() {
        app.set_version_flag("--version", std::string("orvane ") + orvane::product::version,
                             "Prints the version and exits");
        app.require_subcommand(1);
        app.footer("The plug-ins are found in AUDIO_COMPONENT_PATH (colon-separated), then "
                   "~/.audio-components,\n/usr/local/lib/audio-components and "
                   "/usr/lib/audio-components. 'orvane COMMAND --help' tells more.");
        app.get_formatter()->column_width(28);

        command("list", "Lists every plug-in found: codes, name, version, bundle", {"orvane list"})
            ->callback([this] {
                run = [] {
                    listCommand(std::cout, std::cerr);
                };
            });

        CLI::App* info =
            command("info", "Parameters, channel layouts, latency, tail and preset of a plug-in",
                    {"orvane info OrvaneThree"});
        info->add_option("PLUGIN", plugin, pluginHelp)->required()->type_name("");
        info->callback([this] {
            run = [this] {
                infoCommand(plugin, std::cout);
            };
        });

        addRender();
        addPreset();

        CLI::App* validate =
            command("validate", "Checks a plug-in as a host would; exits 1 when a check fails",
                    {"orvane validate OrvaneThree"});
        validate->add_option("PLUGIN", plugin, pluginHelp)->required()->type_name("");
        validate->callback([this] {
            run = [this] {
                validateCommand(plugin, std::cout);
            };
        });

        addSnapshot();

        addPlot();
        addEditor();

        CLI::App* demo =
            command("demo", "The demo signal through each plug-in, with pictures and plots",
                    {"orvane demo --out FOLDER"});
        demo->add_option("--out", folder, "The folder to write into")
            ->type_name("FOLDER")
            ->capture_default_str();
        demo->callback([this] {
            run = [this] {
                demoCommand(folder, std::cout, std::cerr);
            };
        });
    }

    CLI::App* command(const std::string& name, const std::string& description,
                      std::initializer_list<const char*> examples, CLI::App* parent = nullptr) {
        CLI::App* sub = (parent != nullptr ? parent : &app)->add_subcommand(name, description);
        std::string footer = "Example";
        footer += examples.size() > 1 ? "s:" : ":";
        for (const char* e : examples) {
            footer += std::string("\n  ") + e;
        }
        sub->footer(footer);
        return sub;
    }

    static void addSettings(CLI::App& sub, std::vector<std::string>& into) {
        sub.add_option("--set", into, setHelp)->type_name("NAME=VALUE")->allow_extra_args(false);
    }

    // A picture's pixels per point.
    static void addScale(CLI::App& sub, double& into, const std::string& help) {
        sub.add_option("--scale", into, help)
            ->check(numberFrom(1, 4, false))
            ->type_name("N")
            ->capture_default_str();
    }

    void addRender() {
        CLI::App* sub = command(
            "render", "Renders an audio file through a plug-in, its tail included",
            {"orvane render OrvaneThree in.wav out.wav --set Drive=40 --set \"mid frequency=2400\"",
             "orvane render Orv1 in.flac out.flac --preset warm.aupreset --automation moves.csv "
             "--block 256",
             "ffmpeg -i in.mp3 -f wav - | orvane render OrvaneTwo - - --set Bass=3 | aplay",
             "orvane render OrvaneOne *.wav --out-dir rendered --jobs 2"});
        sub->add_option("PLUGIN", render.plugin, pluginHelp)->required()->type_name("");
        sub->add_option("FILES", renderFiles,
                        "IN OUT: the WAV, AIFF or FLAC to read and the file to write, '-' for "
                        "standard input or output (a WAV); with --out-dir, any number of IN")
            ->required()
            ->type_name("");
        sub->add_option_function<std::string>(
               "--out-dir", [this](const std::string& d) { outFolder = d; },
               "Writes each IN into DIR under its own name")
            ->type_name("DIR");
        sub->add_option("--jobs", jobs,
                        "Files rendered at once with --out-dir, 1 to 256; the core count unless "
                        "given")
            ->check(numberFrom(1, 256, true))
            ->type_name("N");
        addSettings(*sub, render.settings);
        sub->add_option_function<std::string>(
               "--preset", [this](const std::string& p) { render.preset = p; },
               "An .aupreset to apply before the settings")
            ->type_name("FILE");
        sub->add_option_function<std::string>(
               "--automation", [this](const std::string& p) { render.automation = p; },
               "Changes a line: time, parameter, value[, ramp]")
            ->type_name("FILE");
        sub->add_option("--block", render.block,
                        "Frames per render call, 1 to " + std::to_string(maximumBlock))
            ->check(numberFrom(1, maximumBlock, true))
            ->type_name("N")
            ->capture_default_str();
        sub->add_flag("--bypass", render.bypass, "Renders with the plug-in bypassed");
        sub->add_option_function<std::string>(
               "--format", [this](const std::string& f) { render.sampleFormat = f; },
               "float32 (.wav, .aiff), pcm24 (.flac) or pcm16")
            ->type_name("FORMAT");
        sub->callback([this] {
            if (!outFolder && renderFiles.size() != 2) {
                throw CLI::ValidationError(
                    "render takes IN and OUT, or any number of IN with --out-dir DIR");
            }
            run = [this] {
                renderCommand(render, renderFiles, outFolder, jobs, std::cout, std::cerr);
            };
        });
    }

    void addPreset() {
        CLI::App* preset = app.add_subcommand("preset", "Saves or shows an .aupreset");
        preset->require_subcommand(1);
        CLI::App* save = command(
            "save", "Saves a plug-in's state, with the settings applied, as an .aupreset",
            {"orvane preset save OrvaneTwo warm.aupreset --set Bass=3 --set Level=60"}, preset);
        save->add_option("PLUGIN", plugin, pluginHelp)->required()->type_name("");
        save->add_option("FILE", file, "The .aupreset to write")->required()->type_name("");
        addSettings(*save, settings);
        save->callback([this] {
            run = [this] {
                presetSaveCommand(plugin, file, settings, std::cout, std::cerr);
            };
        });
        CLI::App* show = command("show", "Shows what an .aupreset holds",
                                 {"orvane preset show warm.aupreset"}, preset);
        show->add_option("FILE", file, "The .aupreset to read")->required()->type_name("");
        show->callback([this] {
            run = [this] {
                presetShowCommand(file, std::cout);
            };
        });
    }

    void addSnapshot() {
        CLI::App* sub =
            command("snapshot", "Plays audio through a plug-in and pictures its editor",
                    {"orvane snapshot OrvaneThree editor.png --set Level=70 --scale 2 in.wav"});
        sub->add_option("PLUGIN", snapshot.plugin, pluginHelp)->required()->type_name("");
        sub->add_option("OUT", snapshot.output, "The PNG to write")->required()->type_name("");
        sub->add_option_function<std::string>(
               "IN", [this](const std::string& p) { snapshot.input = p; },
               "The audio to play first; the demo signal when none")
            ->type_name("");
        addSettings(*sub, snapshot.settings);
        addScale(*sub, snapshot.scale, "Pixels per point, 1 to 4");
        sub->callback([this] {
            run = [this] {
                snapshotCommand(snapshot, std::cout, std::cerr);
            };
        });
    }

    void addPlot() {
        CLI::App* sub =
            command("plot", "Plots a plug-in's frequency response, level curve and gain reduction",
                    {"orvane plot OrvaneTwo plot.png --set Bass=4 --set \"Low Cut=1\"",
                     "orvane plot OrvaneThree plot.svg --set Level=60"});
        sub->add_option("PLUGIN", plotting.plugin, pluginHelp)->required()->type_name("");
        sub->add_option("OUT", plotting.output, "The picture to write: .svg, or else a PNG")
            ->required()
            ->type_name("");
        addSettings(*sub, plotting.settings);
        addScale(*sub, plotting.scale, "Pixels per point of a PNG, 1 to 4");
        sub->callback([this] {
            run = [this] {
                plotCommand(plotting, std::cout, std::cerr);
            };
        });
    }

    void addEditor() {
        CLI::App* sub =
            command("editor", "Opens a plug-in's editor while audio plays through it",
                    {"orvane editor OrvaneThree in.wav --record moves.csv --device default"});
        sub->add_option("PLUGIN", editor.plugin, pluginHelp)->required()->type_name("");
        sub->add_option_function<std::string>(
               "IN", [this](const std::string& p) { editor.input = p; },
               "The audio to play in a loop; the demo signal when none")
            ->type_name("");
        addSettings(*sub, editor.settings);
        sub->add_option_function<std::string>(
               "--record", [this](const std::string& p) { editor.record = p; },
               "Writes the changes made in the window as an automation file")
            ->type_name("FILE");
        sub->add_option("--device", editor.device, "The ALSA device to play to")
            ->type_name("NAME")
            ->capture_default_str();
        sub->callback([this] {
            run = [this] {
                editorCommand(editor, std::cout, std::cerr);
            };
        });
    }

    // The command being parsed: the deepest one given.
    const CLI::App* given() const {
        const CLI::App* at = &app;
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (const CLI::App* sub : at->get_subcommands({})) {
                if (sub->count() > 0) {
                    at = sub;
                    deeper = true;
                    break;
                }
            }
        }
        return at;
    }
};

bool isCommand(const CLI::App& app, const std::string& word) {
    for (const CLI::App* sub : app.get_subcommands({})) {
        if (sub->get_name() == word) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc < 2) {
        std::cerr << line.app.help();
        return 2;
    }
    if (first == "help") {
        if (argc == 2) {
            std::cout << line.app.help();
        } else if (isCommand(line.app, argv[2])) {
            std::cout << line.app.get_subcommand(argv[2])->help("orvane");
        } else {
            std::cerr << "orvane: unknown command '" << argv[2] << "'.\n" << line.app.help();
            return 2;
        }
        return 0;
    }
    if (first.empty() || (first[0] != '-' && !isCommand(line.app, first))) {
        std::cerr << "orvane: unknown command '" << first << "'.\n" << line.app.help();
        return 2;
    }
    try {
        line.app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return line.app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return line.app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return line.app.exit(e);
    } catch (const CLI::ParseError& e) {
        const CLI::App* command = line.given();
        if (command == &line.app) {
            std::cerr << "orvane: " << e.what() << "\n" << line.app.help();
            return 2;
        }
        std::string sentence = e.what();
        // A check's refusal comes as "--scale: must be 1 to 4."; it reads as one sentence.
        if (const auto colon = sentence.find(": ");
            dynamic_cast<const CLI::ValidationError*>(&e) != nullptr &&
            colon != std::string::npos) {
            sentence.erase(colon, 1);
        }
        if (!sentence.empty() && sentence.back() != '.') {
            sentence += ".";
        }
        std::cerr << "orvane: " << sentence << " Usage: " << usageOf(*command) << " (see --help)\n";
        return 1;
    }
    try {
        line.run();
        return 0;
    } catch (const Failure& failure) {
        std::cerr << "orvane: " << failure.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "orvane: unexpected error: " << error.what() << "\n";
        return 1;
    }
}
