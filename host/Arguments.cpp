/*
 * Sorts a command's words in one left-to-right pass into positional words, a multimap of option
 * values and a set of flags; the accessors only read what the constructor stored.
 */
#include "Arguments.h"

#include "Failure.h"

namespace orvane::host {

Arguments::Arguments(const std::vector<std::string>& words,
                     const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flagOptions) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A lone "--" and any word not starting with "--", such as "-x", count as positional.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            positional.push_back(word);
            continue;
        }
        const auto equals = word.find('=');
        const std::string name = word.substr(0, equals);
        // A flag written as "--name=value" falls through to the value check, so it fails as
        // unknown unless that name also takes a value.
        if (flagOptions.count(name) != 0 && equals == std::string::npos) {
            flags.insert(name);
        } else if (valueOptions.count(name) != 0) {
            if (equals != std::string::npos) {
                options.emplace(name, word.substr(equals + 1));
            } else if (i + 1 < words.size()) {
                // The next word becomes the value even when it starts with "--", and it is skipped
                // as a word.
                options.emplace(name, words[++i]);
            } else {
                throw Failure(name + " needs a value.");
            }
        } else {
            throw Failure("Unknown option " + name + ".");
        }
    }
}

std::optional<std::string> Arguments::option(const std::string& name) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> Arguments::all(const std::string& name) const {
    std::vector<std::string> values;
    const auto [first, last] = options.equal_range(name);
    for (auto it = first; it != last; ++it) {
        values.push_back(it->second);
    }
    return values;
}

void Arguments::expect(std::size_t count, const std::string& usage) const {
    if (positional.size() != count) {
        throw Failure("Usage: " + usage);
    }
}

} // namespace orvane::host
