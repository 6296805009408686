#pragma once

#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace orvane::test {

struct CliResult {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the orvane executable with the given words, as a person at a shell would; `before` is
// shell text ahead of the command (a variable, a limit).
inline CliResult orvane(const std::vector<std::string>& words, const std::string& before = "") {
    const TempFolder capture;
    std::string command = before + "'" ORVANE_EXECUTABLE "'";
    for (const std::string& w : words) {
        std::string quoted;
        for (char c : w) {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        command += " '" + quoted + "'";
    }
    command += " >'" + (capture / "out").string() + "' 2>'" + (capture / "err").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(capture / "out"),
            slurp(capture / "err")};
}

} // namespace orvane::test
