#pragma once

#include "Plot.h"
#include "Render.h"
#include "Snapshot.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The orvane commands, each with its words already parsed: its report on `out`, notes and
// warnings on `notes`, Failure for anything it cannot do.
namespace orvane::host {

void listCommand(std::ostream& out, std::ostream& notes);
void infoCommand(const std::string& which, std::ostream& out);
// Renders IN to OUT (`files`), or with `folder` each of `files` into it, `jobs` at a time. With
// OUT on standard output the report goes to `notes`.
void renderCommand(RenderRequest request, const std::vector<std::filesystem::path>& files,
                   const std::optional<std::filesystem::path>& folder, unsigned jobs,
                   std::ostream& out, std::ostream& notes);
void presetSaveCommand(const std::string& plugin, const std::filesystem::path& file,
                       const std::vector<std::string>& settings, std::ostream& out,
                       std::ostream& notes);
void presetShowCommand(const std::filesystem::path& file, std::ostream& out);
void validateCommand(const std::string& which, std::ostream& out);
void snapshotCommand(const SnapshotRequest& request, std::ostream& out, std::ostream& notes);
void plotCommand(const PlotRequest& request, std::ostream& out, std::ostream& notes);

struct EditorRequest {
    std::string plugin;
    std::optional<std::filesystem::path> input; // the demo signal when none
    std::vector<std::string> settings;          // NAME=VALUE
    std::optional<std::filesystem::path> record;
    std::string device = "default"; // an ALSA device name
};
void editorCommand(const EditorRequest& request, std::ostream& out, std::ostream& notes);

void demoCommand(const std::filesystem::path& folder, std::ostream& out, std::ostream& notes);

} // namespace orvane::host
