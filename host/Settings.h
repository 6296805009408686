#pragma once

#include "Plugin.h"

#include <CoreFoundation/CoreFoundation.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

// The exposed parameter whose name matches, case-insensitively; Failure naming the choices.
const ParameterDescription& findParameter(const std::vector<ParameterDescription>& parameters,
                                          const std::string& name, const std::string& plugin);

// Applies NAME=VALUE settings through the plug-in's own SetParameter. A value the plug-in
// clamps is reported on `notes`. Failure for a malformed setting, an unknown name or a
// refusal.
void applySettings(Plugin& plugin, const std::vector<std::string>& settings, std::ostream& notes);

// The plug-in's class-info state (a dictionary the caller releases).
CFPropertyListRef copyState(Plugin& plugin);

// Reads a property-list file. Failure when it cannot be read or parsed.
CFPropertyListRef readPropertyList(const std::filesystem::path& path);

// Writes an XML property list through a temporary file renamed into place.
void writePropertyList(const std::filesystem::path& path, CFPropertyListRef list);

// Restores a preset file through the plug-in's own validation; Failure with the plug-in's
// reason when it refuses, and then nothing has changed.
void restorePreset(Plugin& plugin, const std::filesystem::path& path);

} // namespace orvane::host
