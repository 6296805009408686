#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvane::host {

// A command's words after its name: positional words, options that take a value (which may
// repeat, like --set) and flags. Throws Failure for an option the command does not know, or
// one without its value.
struct Arguments {
    std::vector<std::string> positional;
    std::multimap<std::string, std::string> options;
    std::set<std::string> flags;

    Arguments(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flagOptions);

    std::optional<std::string> option(const std::string& name) const;
    std::vector<std::string> all(const std::string& name) const;
    bool flag(const std::string& name) const { return flags.count(name) != 0; }
    // The positional words, exactly `count` of them, or a Failure showing `usage`.
    void expect(std::size_t count, const std::string& usage) const;
};

} // namespace orvane::host
