#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvane::host {

// One orvane command: its words after the command's name in, its report on `out`, notes and
// warnings on `notes`. Failure for anything it cannot do.
using Command = void (*)(const std::vector<std::string>& words, std::ostream& out,
                         std::ostream& notes);

void listCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void infoCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void renderCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void presetCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void demoCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void editorCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void plotCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void snapshotCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);
void validateCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& notes);

} // namespace orvane::host
