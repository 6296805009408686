// orvane: renders audio through plug-ins, keeps presets, checks bundles, opens and pictures
// editors, plots responses.

#include "Commands.h"
#include "Failure.h"

#include <array>
#include <cstring>
#include <iostream>

namespace {

using namespace orvane::host;

struct Entry {
    const char* name;
    Command run;
    const char* usage;
};

constexpr std::array<Entry, 9> commands{{
    {"list", listCommand, "orvane list"},
    {"info", infoCommand, "orvane info PLUGIN"},
    {"render", renderCommand,
     "orvane render PLUGIN IN OUT [--set NAME=VALUE]... [--preset FILE] [--automation FILE]\n"
     "              [--block N] [--bypass] [--format float32|pcm24|pcm16]"},
    {"preset", presetCommand,
     "orvane preset save PLUGIN FILE [--set NAME=VALUE]...\n       orvane preset show FILE"},
    {"validate", validateCommand, "orvane validate PLUGIN"},
    {"editor", editorCommand,
     "orvane editor PLUGIN [IN] [--set NAME=VALUE]... [--record FILE] [--device NAME]"},
    {"plot", plotCommand, "orvane plot PLUGIN OUT.png [--set NAME=VALUE]..."},
    {"snapshot", snapshotCommand,
     "orvane snapshot PLUGIN OUT.png [--set NAME=VALUE]... [--scale N] [IN]"},
    {"demo", demoCommand, "orvane demo [--out FOLDER]"},
}};

void usage(std::ostream& out) {
    out << "Usage:\n";
    for (const Entry& e : commands) {
        out << "  " << e.usage << "\n";
    }
    out << "PLUGIN is a plug-in's name (OrvaneThree), its subtype code (Orv3) or its bundle's "
           "folder.\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        usage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? 2 : 0;
    }
    for (const Entry& e : commands) {
        if (std::strcmp(argv[1], e.name) == 0) {
            try {
                e.run({argv + 2, argv + argc}, std::cout, std::cerr);
                return 0;
            } catch (const Failure& failure) {
                std::cerr << "orvane: " << failure.what() << "\n";
                return 1;
            } catch (const std::exception& error) {
                std::cerr << "orvane: unexpected error: " << error.what() << "\n";
                return 1;
            }
        }
    }
    std::cerr << "orvane: unknown command '" << argv[1] << "'.\n";
    usage(std::cerr);
    return 2;
}
